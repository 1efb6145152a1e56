#pragma once
// The hot-seat set-up: the campaigns made for two players with the selected one's description,
// a box for allied human players and a box for the optional rules, started on the campaign map.
// The slot selection page (hot-seat mode) pushes it for an empty slot after setting the current
// slot, a new game (no loading) and game mode 3 in the game-mode settings; the multiplayer flag
// is the chooser's. A click on another row selects it and shows its description; a click on the
// selected row starts its campaign. The two nations and the difficulty are chosen on the map.
#include "core/RefPtr.h"
#include "frontend/CampaignLaunch.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"
#include "ui/ListItem.h"

#include <memory>

class MenuCheckbox;
class MenuList;
class MenuWidgetGroup;
class SpriteGroup;

class MultiCampaignScreen : public IGameState, public IListItemCollection {
public:
    // The listed campaigns, in list order.
    static constexpr u32 Campaigns[] = {10, 11, 12, 13, 14};

    MultiCampaignScreen();
    ~MultiCampaignScreen() override;
    MultiCampaignScreen(const MultiCampaignScreen&) = delete;
    MultiCampaignScreen& operator=(const MultiCampaignScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override { launch_.Update(HotSeatMode); }
    std::vector<ListItem*>& GetItems() override { return rows_; }

    // The rows' callback: the description becomes the selected campaign's.
    void ShowCampaignDescription();
    // The list's callback: a new game of the selected campaign with the two options, stored in
    // the current slot, then "Loading..." and the map.
    void StartCampaign(ListItem* row);

    MenuList* List() const { return list_.get(); }
    MenuCheckbox* AllianceBox() const { return allianceBox_.get(); }
    MenuCheckbox* SecondBox() const { return secondBox_.get(); }
    MenuWidgetGroup* Widgets() const { return widgets_.get(); }
    SpriteGroup* Background() const { return background_.get(); }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Description() const { return description_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }
    CampaignLaunch::State LaunchState() const { return launch_.Current(); }

private:
    static constexpr u32 HotSeatMode = 3;

    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    CampaignLaunch launch_;
    std::unique_ptr<SpriteGroup> background_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> description_;
    std::vector<ListItem*> rows_; // owned, from Load to Unload
    std::unique_ptr<MenuCheckbox> allianceBox_;
    std::unique_ptr<MenuCheckbox> secondBox_;
    std::unique_ptr<MenuList> list_;
    std::unique_ptr<MenuWidgetGroup> widgets_;
};
