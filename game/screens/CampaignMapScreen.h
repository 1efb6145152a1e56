#pragma once
// The campaign map screen as far as the campaign model needs it yet: it loads a campaign from its
// map files into the hex map, players, cities, armies and objectives, runs the queue of campaign
// actions and the turn flow from player to player and round to round, records the end of the
// campaign, and, once given its graphics, shows the hex map view with the relation markers and
// the selection frame. Its modes and panels come with the map's own screens.
#include "campaign/CampaignIds.h"
#include "campaign/CampaignMapRecords.h"
#include "core/Types.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ostrel {
class FilesystemManager;
}
class ArmyCommandsImpl;
class CampaignAction;
class CampaignInteractionsLogicsManager;
class CampaignMapScreenController;
class City;
class CampaignNode;
class CampaignObjectives;
class HexMap;
class HexMarkerOverlay;
class MapBackground;
class MapScroller;
class Player;

class CampaignMapScreen {
public:
    struct CampaignEnd {
        bool victory;
        NationId nation;
        bool timeUp;
        bool operator==(const CampaignEnd&) const = default;
    };

    explicit CampaignMapScreen(std::string dataName = {}, bool continued = false);
    virtual ~CampaignMapScreen();
    CampaignMapScreen(const CampaignMapScreen&) = delete;
    CampaignMapScreen& operator=(const CampaignMapScreen&) = delete;

    // Loading. Reads "<data name>.cmap" and "<data name>.dist" of the file system. A missing or
    // damaged file is refused (Error says which and why) and leaves no campaign behind: the
    // players, cities and armies managers are empty again.
    bool LoadCampaign(Ostrel::FilesystemManager& fileSystem);
    const std::string& Error() const { return error_; }
    const std::string& DataName() const { return dataName_; }
    bool Continued() const { return continued_; }
    // Ends the campaign: the managers are emptied and the map and objectives deleted.
    void UnloadCampaign();

    HexMap* GetHexMap() const { return hexMap_.get(); }
    MapScroller* Scroller() const { return scroller_.get(); }
    CampaignMapScreenController* Controller() const { return controller_.get(); }
    CampaignInteractionsLogicsManager* Interactions() const { return interactions_.get(); }
    ArmyCommandsImpl* Commands() const { return commands_.get(); }
    MapBackground* Background() const { return background_.get(); }
    CampaignObjectives* Objectives() const { return objectives_.get(); }
    const DefendPointList& DefendPoints() const { return defendPoints_; }
    HexMarkerOverlay* Markers() const { return markers_.get(); }

    // Drawing. BuildGraphics loads the map's atlases and gives the hexes, the armies and the
    // selection frame their sprites on the layers the caller has added (CampaignMapLayers.h), and
    // shows the current human player's markers; ReleaseGraphics undoes it. Between them
    // UpdateView places every frame what the camera sees.
    void BuildGraphics();
    void ReleaseGraphics();
    bool HasGraphics() const { return graphics_; }
    void UpdateView();
    // The selected hex: the previous one is deselected, the new one selected as a target while
    // the interactions pick an attack or action position. Null selects nothing.
    void SelectHex(CampaignNode* hex);
    CampaignNode* SelectedHex() const { return selected_; }

    // Turn flow.
    // A new campaign (not a continued one) gets the computer players' set-up here, once the humans
    // are known: each computer city's start bonus, the scripted garrisons and armies, the starting
    // relations.
    void SetHumanPlayers(Player* first, Player* second, bool noTurnStart, bool firstMoves);
    void ApplyComputerStartSetup();
    void BeginTurn(Player* player);
    Player* CurrentPlayer() const { return current_; }
    // Offers the human player the end of the turn.
    virtual void OfferEndTurn() { ++endTurnOffers_; }
    u32 EndTurnOffers() const { return endTurnOffers_; }
    // The turn ends: its finances are recorded, the autosave and the end-turn action queued.
    void RequestEndTurn();
    void AdvanceToNextPlayer();
    virtual void ShowCampaignEnd(bool victory, NationId nation, bool timeUp);
    const std::optional<CampaignEnd>& Ended() const { return ended_; }
    struct AttackMessage {
        NationId attacker;
        NationId defender;
        bool byArmy;
        City* city;
        bool cityTaken;
    };
    // A message card about an attack on a human player.
    virtual void ShowAttackMessage(NationId attacker, NationId defender, bool byArmy, City* city, bool cityTaken)
    {
        attackMessages_.push_back({attacker, defender, byArmy, city, cityTaken});
    }
    const std::vector<AttackMessage>& AttackMessages() const { return attackMessages_; }
    // Saves the game into the current slot for the player whose turn it is (the autosave and the
    // save command). A failure is kept, for the map screens to show, until the next save.
    bool SaveGame();
    const std::string& SaveFailure() const { return saveFailure_; }
    u32 AutoSaves() const { return autoSaves_; }
    void NoteAutoSave() { ++autoSaves_; }

    // The action queue; the screen owns queued actions.
    void QueueAction(std::unique_ptr<CampaignAction> action);
    bool HasQueuedActions() const { return !actions_.empty(); }
    // One frame: works on the front action; with none, a computer player's turn ends (the
    // computer players give no orders yet).
    void Update();

private:
    void ClearManagers();
    // The world picture's tiles placed for the camera.
    void PlaceBackground();
    // The markers as the player sees them, when the player is human and the map is drawn.
    void ShowMarkersFor(Player* player);
    void PatchRewrittenDistances();

    std::string dataName_;
    bool continued_;
    bool loaded_ = false;
    std::string error_;
    std::unique_ptr<CampaignObjectives> objectives_;
    std::unique_ptr<HexMap> hexMap_;
    std::unique_ptr<MapBackground> background_;
    std::unique_ptr<MapScroller> scroller_;
    std::unique_ptr<CampaignMapScreenController> controller_;
    std::unique_ptr<CampaignInteractionsLogicsManager> interactions_;
    std::unique_ptr<ArmyCommandsImpl> commands_;
    std::unique_ptr<HexMarkerOverlay> markers_;
    bool graphics_ = false;
    CampaignNode* selected_ = nullptr;
    std::vector<AttackMessage> attackMessages_;
    DefendPointList defendPoints_;
    std::deque<std::unique_ptr<CampaignAction>> actions_;
    Player* current_ = nullptr;
    std::optional<CampaignEnd> ended_;
    u32 endTurnOffers_ = 0;
    u32 autoSaves_ = 0;
    std::string saveFailure_;
};
