#pragma once
// The set-up of a new single-player campaign in the save slot chosen on the slot page: the list
// of the campaigns that can be played alone, the description of the selected one, and the start,
// which stores the campaign in the settings and pushes its map after the "Loading..." notice has
// been drawn once. The nation and the difficulty are chosen on the map.
#include "core/RefPtr.h"
#include "frontend/CampaignLaunch.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"
#include "ui/ListItem.h"

#include <array>
#include <vector>

class MenuList;
class MenuWidgetGroup;
class SpriteGroup;

class LargeCampaignScreen : public IGameState, public IListItemCollection {
public:
    // The listed campaigns, in list order.
    static constexpr std::array<u32, 11> Campaigns = {28, 2, 3, 0, 1, 4, 5, 6, 7, 8, 9};

    LargeCampaignScreen() = default;
    ~LargeCampaignScreen() override;
    LargeCampaignScreen(const LargeCampaignScreen&) = delete;
    LargeCampaignScreen& operator=(const LargeCampaignScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override;

    std::vector<ListItem*>& GetItems() override { return items_; }

    // The row callback: the description of the selected row's campaign.
    void ShowCampaignDescription();
    // The list callback (the selected row clicked again): the selected campaign is started.
    void StartCampaign(ListItem* row);

    u8 GetStartState() const { return launch_.Current(); }
    MenuList* List() const { return list_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Description() const { return description_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }

private:
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    CampaignLaunch launch_;
    SpriteGroup* background_ = nullptr;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> description_;
    std::vector<ListItem*> items_;
    MenuList* list_ = nullptr;
    MenuWidgetGroup* widgets_ = nullptr;
};
