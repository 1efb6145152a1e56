#pragma once
// The quick-campaign set-up: one of the five quick campaigns, a time limit for campaign turns and
// one for battle turns, a number of actions per turn and whether cities are managed, started on
// the campaign map as a quick campaign. The slot selection page (quick-campaign mode) pushes it
// for an empty slot after setting the current slot, a new game (no loading) and game mode 2 in
// the game-mode settings. Each limit's button opens a menu of its choices; choosing one writes it
// at once and relabels the button. The page opens showing the limits configured before.
#include "core/RefPtr.h"
#include "frontend/CampaignLaunch.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"
#include "ui/ListItem.h"

#include <array>
#include <memory>

class MenuButton;
class MenuCheckbox;
class MenuList;
class MenuWidgetGroup;
class SpriteGroup;

class QuickCampaignScreen : public IGameState, public IListItemCollection {
public:
    static constexpr u32 Campaigns[] = {16, 17, 18, 19, 20};
    enum Choice : u8 { TurnTime = 0, BattleTime = 1, Actions = 2, ChoiceCount = 3 };
    static constexpr u32 OptionCount = 4;
    // Each choice's values in menu order; 0 is no limit.
    static constexpr std::array<std::array<u16, OptionCount>, ChoiceCount> Values = {{
        {0, 60, 100, 200},
        {0, 30, 45, 60},
        {0, 3, 4, 5},
    }};

    QuickCampaignScreen();
    ~QuickCampaignScreen() override;
    QuickCampaignScreen(const QuickCampaignScreen&) = delete;
    QuickCampaignScreen& operator=(const QuickCampaignScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayersAndMenus(); }
    void Update() override { launch_.Update(QuickCampaignMode); }
    std::vector<ListItem*>& GetItems() override { return rows_; }

    // The bottom menu's start button and the list's activation: a new game of the selected
    // campaign with the chosen limits, stored in the current slot; nothing without a selected row.
    void Start();
    // Opens the choice's menu over its button.
    void OpenMenu(Choice choice);
    // Writes the choice's option (0..3) and relabels its button.
    void ChooseOption(Choice choice, u32 option);
    // The option's text: "No limit" for 0, else "60s"-style labels or the actions' texts.
    static std::u16string OptionText(Choice choice, u32 option);

    MenuList* List() const { return list_.get(); }
    MenuButton* ChoiceButton(Choice choice) const { return buttons_[choice].get(); }
    MenuCheckbox* CityManagementBox() const { return cityBox_.get(); }
    MenuWidgetGroup* Widgets() const { return widgets_.get(); }
    SpriteGroup* Background() const { return background_.get(); }
    CampaignLaunch::State LaunchState() const { return launch_.Current(); }

private:
    static constexpr u32 QuickCampaignMode = 2;
    static constexpr u32 LabelCount = 4;

    // The configured value of the choice, chosen again when it is one of the options (the
    // button then shows it); any other value keeps "No limit" on the button and the setting as it is.
    void ShowConfigured(Choice choice, u32 value);
    void AddLabels();

    std::array<Ostrel::RefPtr<Ostrel::Graphics2D::String2D>, LabelCount> labels_;
    CampaignLaunch launch_;
    std::unique_ptr<SpriteGroup> background_;
    std::vector<ListItem*> rows_; // owned, from Load to Unload
    std::unique_ptr<MenuCheckbox> cityBox_;
    std::array<std::unique_ptr<MenuButton>, ChoiceCount> buttons_;
    std::unique_ptr<MenuList> list_;
    std::unique_ptr<MenuWidgetGroup> widgets_;
};
