#pragma once
// The root menu, pushed once by the logo screen and never popped: every other front-end page is
// pushed on top of it and returns to it. Its last button ends the program.
#include "ui/IGameState.h"

namespace Ostrel {
class IGame;
}

class MenuButton;
class MenuWidgetGroup;
class SpriteGroup;

class MainMenuScreen : public IGameState {
public:
    static constexpr u32 ButtonCount = 6;
    // Button label (GameTexts::ButtonText id) and design y, in focus order.
    struct ButtonEntry {
        u32 text;
        i32 designY;
    };
    static const ButtonEntry Buttons[ButtonCount];

    MainMenuScreen() = default;
    ~MainMenuScreen() override;
    MainMenuScreen(const MainMenuScreen&) = delete;
    MainMenuScreen& operator=(const MainMenuScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override {}

    // Opens the save slots for a single-player campaign.
    void OnCampaign();
    // Pushes the tutorials page.
    void OnTutorials();
    // Pushes the multi-player chooser.
    void OnMultiplayer();
    // Push the options page (opened from the menu, with the difficulty row) and the credits.
    void OnOptions();
    void OnCredits();
    // Ends the program with exit code 0 (nothing without a game).
    void OnQuit();

    MenuButton* Button(u32 i) const { return buttons_[i]; }
    MenuWidgetGroup* Group() const { return group_; }
    SpriteGroup* Background() const { return background_; }

    // The game the quit button stops; set by the logo screen.
    Ostrel::IGame* game = nullptr;

private:
    // Where the menu button of design row y goes (world units).
    static f32 ButtonX();
    static f32 ButtonY(i32 designY);

    SpriteGroup* background_ = nullptr;
    MenuButton* buttons_[ButtonCount] = {};
    MenuWidgetGroup* group_ = nullptr;
};
