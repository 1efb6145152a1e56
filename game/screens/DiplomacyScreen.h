#pragma once
// The diplomacy screen of the player whose turn it is (the viewer): a list of every other living
// nation with its relation, the facts of the selected nation and of the viewer's own, the
// campaign minimap marking the selected nation's cities and armies, and, from a release on the
// selected row, its menu: spying (paid first, then rolled), war, peace and tribute. The relations
// and wars live in the computer players' manager; this screen reads them and calls its operations.
// With nobody else alive the list is empty and only the viewer's facts are shown.
#include "screens/SpyMission.h"
#include "shell/IGameState.h"
#include "ui/ListItem.h"

#include <memory>
#include <string>
#include <vector>

class Army;
class CampaignMinimap;
class CampaignObjectives;
class City;
class DiplomacyInfoPanel;
class List;
class Player;
class Relation;
class Sprite;
class SpriteGroup;
class TributePanel;

class DiplomacyScreen : public IGameState, public IListItemCollection {
public:
    static constexpr u16 DecorationFrame = 12;
    static constexpr u16 SelectionFrame = 25;

    DiplomacyScreen(Player* viewer, CampaignObjectives* objectives, CampaignMinimap* minimap);
    ~DiplomacyScreen() override;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override;
    void Update() override;

    std::vector<ListItem*>& GetItems() override { return rows_; }
    void RefreshRelations();
    void RefreshAll();
    void OnRowSelected(Relation* row);

    // The actions on the selected row's nation (DiplomacyScreenActions.cpp).
    void OpenActionMenu();
    void OpenSpyMenu();
    void ChooseCityToSpy();
    void ConfirmSpyAllCities();
    void ChooseArmyToSpy();
    void ConfirmSpyAllArmies();
    void SpyCity();
    void SpyAllCities();
    void SpyArmy();
    void SpyAllArmies();
    void ConfirmDeclareWar();
    void DeclareWar();
    void ProposePeace();
    void OpenTribute();

    // The selected row's nation; null with an empty list.
    Player* Target() const;
    Player* Viewer() const { return viewer_; }
    List* RelationList() const { return list_.get(); }
    DiplomacyInfoPanel* InfoPanel() const { return infoPanel_.get(); }
    TributePanel* Tribute() const { return tribute_.get(); }
    Relation* Row(std::size_t i) const;
    Sprite* Decoration() const { return decoration_.get(); }
    std::size_t RowCount() const { return rows_.size(); }
    // The texts of the message cards this screen raised, oldest first.
    const std::vector<std::u16string>& ShownMessages() const { return shownMessages_; }
    // Their message ids.
    const std::vector<u32>& ShownMessageIds() const { return shownMessageIds_; }

private:
    void ShowMessage(u32 id, const std::u16string& text);
    void ShowQuestion(u32 id, const std::u16string& text, void (DiplomacyScreen::*onOk)());
    // The paid, rolled mission; on failure the victim's relation is told.
    void RunSpyMission(SpyMission::Kind kind, PlayerIndex victim);
    void AddSpyOption(SpyMission::Kind kind, u32 text, bool allRevealed, void (DiplomacyScreen::*onChoose)());
    void AddActionOption(u32 text, bool active, void (DiplomacyScreen::*action)());
    std::u16string TargetNationName() const;
    u16 ViewerTreasury() const;

    std::unique_ptr<SpriteGroup> background_;
    std::unique_ptr<TributePanel> tribute_;
    Player* viewer_;
    City* chosenCity_ = nullptr;
    Army* chosenArmy_ = nullptr;
    std::unique_ptr<List> list_;
    std::vector<ListItem*> rows_;
    std::vector<std::unique_ptr<Relation>> ownedRows_;
    std::unique_ptr<DiplomacyInfoPanel> infoPanel_;
    CampaignObjectives* objectives_;
    CampaignMinimap* minimap_;
    std::unique_ptr<Sprite> decoration_;
    Player* markedPlayer_ = nullptr;
    std::vector<std::u16string> shownMessages_;
    std::vector<u32> shownMessageIds_;
};
