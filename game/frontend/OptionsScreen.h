#pragma once
// The options page: music and effect volumes, difficulty, how computer moves are shown on the
// campaign map, autosave and battle hints. Every change takes effect at once; leaving the page
// keeps the changes and rewrites settings.sav. Opened from the campaign map it has no difficulty
// row and keeps the campaign's turn timer paused while open.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/IGameState.h"

class MenuCheckbox;
class MenuRadioButton;
class MenuRadioGroup;
class MenuSoundSlider;
class MenuWidgetGroup;
class SpriteGroup;

class OptionsScreen : public IGameState {
public:
    static constexpr u32 RowSize = 3;

    explicit OptionsScreen(bool openedFromCampaignMap);
    ~OptionsScreen() override;
    OptionsScreen(const OptionsScreen&) = delete;
    OptionsScreen& operator=(const OptionsScreen&) = delete;

    void Load() override;
    void Unload() override;
    void Activate() override;
    void Deactivate() override;
    bool HandleInput() override;
    void Draw() override { DrawLayers(); }
    void Update() override {}

    // Widget callbacks.
    void OnMusicVolume();
    void OnEffectsVolume();
    // Difficulty 0 easy, 1 normal, 2 hard.
    void OnDifficulty(u32 difficulty);
    // The computer-moves button 0..2 (left to right) was chosen.
    void OnMovesButton(u32 button);
    void OnAutosave();
    void OnBattleHints();

    bool OpenedFromCampaignMap() const { return openedFromCampaignMap_ != 0; }
    MenuSoundSlider* MusicSlider() const { return musicSlider_; }
    MenuSoundSlider* EffectsSlider() const { return effectsSlider_; }
    // Easy, normal, hard; null when opened from the campaign map.
    MenuRadioButton* DifficultyButton(u32 i) const { return difficultyButtons_[i]; }
    // Left, middle, right.
    MenuRadioButton* MovesButton(u32 i) const { return movesButtons_[i]; }
    MenuCheckbox* AutosaveBox() const { return autosaveBox_; }
    MenuCheckbox* BattleHintsBox() const { return battleHintsBox_; }
    MenuWidgetGroup* Widgets() const { return widgets_; }
    SpriteGroup* Background() const { return background_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& DifficultyTitle() const { return difficultyTitle_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& MovesTitle() const { return movesTitle_; }

private:
    void CreateSliders();
    void CreateDifficultyRow();
    void CreateMovesRow();
    // x of the row's column 0..2 (world units).
    static f32 ColumnX(u32 column);
    // y of a row given in design pixels below the reference line (world units).
    static f32 RowY(i32 designY);
    // The moves title and buttons sit 30 design pixels higher without the difficulty row.
    i32 MovesRowShift() const;
    void BuildGraphics();
    void ShowSettings();
    void ReleaseGraphics();

    SpriteGroup* background_ = nullptr;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> difficultyTitle_;
    MenuRadioButton* difficultyButtons_[RowSize] = {};
    MenuRadioGroup* difficultyGroup_ = nullptr;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> movesTitle_;
    MenuRadioButton* movesButtons_[RowSize] = {};
    MenuRadioGroup* movesGroup_ = nullptr;
    MenuCheckbox* autosaveBox_ = nullptr;
    MenuCheckbox* battleHintsBox_ = nullptr;
    MenuSoundSlider* effectsSlider_ = nullptr;
    MenuSoundSlider* musicSlider_ = nullptr;
    MenuWidgetGroup* widgets_ = nullptr;
    u8 openedFromCampaignMap_ = 0;
};
