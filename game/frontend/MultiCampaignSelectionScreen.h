#pragma once
// The multi-player menu: a single battle between two freely composed armies, or a hot-seat
// campaign for two human players. Entering it marks the game as multiplayer.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

class MenuButton;
class MenuWidgetGroup;
class SpriteGroup;

class MultiCampaignSelectionScreen : public IGameState {
public:
    MultiCampaignSelectionScreen() = default;
    ~MultiCampaignSelectionScreen() override;
    MultiCampaignSelectionScreen(const MultiCampaignSelectionScreen&) = delete;
    MultiCampaignSelectionScreen& operator=(const MultiCampaignSelectionScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override {}

    // Pushes the single-battle set-up.
    void StartSingleBattle();
    // The hot-seat campaign opens the save slots in hot-seat mode.
    void OpenHotSeatSlots();

    MenuButton* SingleBattleButton() const { return singleBattleButton_; }
    MenuButton* HotSeatButton() const { return hotSeatButton_; }
    MenuWidgetGroup* Widgets() const { return widgets_; }
    SpriteGroup* Background() const { return background_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Title() const { return title_; }

private:
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> title_;
    SpriteGroup* background_ = nullptr;
    MenuButton* singleBattleButton_ = nullptr;
    MenuButton* hotSeatButton_ = nullptr;
    MenuWidgetGroup* widgets_ = nullptr;
};
