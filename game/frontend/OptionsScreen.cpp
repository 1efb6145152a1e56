/*
 * Runs a settings page whose widgets outlive their graphics. Load creates the sliders, radio rows
 * and boxes and registers them with one widget group; Activate gives them sprites and texts and
 * then copies the current settings into them; Deactivate takes the graphics away and has the
 * settings file written; Unload deletes the widgets. Input goes to the group, and the widgets'
 * callbacks write straight to GSoundManager or GameModeSettings, so the page holds no pending
 * values of its own. A flag fixed at construction decides whether the difficulty row exists, and
 * the code that uses its buttons has to test that flag or accept null pointers.
 */
#include "frontend/OptionsScreen.h"

#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "shell/SpriteGroup.h"
#include "ui/DesignPixels.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuRadioButton.h"
#include "ui/MenuSoundSlider.h"
#include "ui/MenuText.h"
#include "ui/MenuWidgetGroup.h"

namespace {
// Used for ClosePage alone; the widgets' sprites come from the Interface atlas.
constexpr AtlasId MenuOptionsAtlas = 40;
constexpr u8 Layer = 0;
constexpr u8 HorizontalRow = 1;
constexpr u32 TitleFlags = 0x90; // centred both ways in the box
constexpr Ostrel::Colour White{255, 255, 255, 255};
constexpr i32 ReferenceLine = 300; // screen pixels above the view centre

// Difficulty values and labels, easy to hard.
constexpr u32 DifficultyLabels[OptionsScreen::RowSize] = {93, 76, 77};
// Computer-moves buttons left to right: their labels and the display value each sets.
constexpr u32 MovesLabels[OptionsScreen::RowSize] = {78, 79, 53};
// Not in ascending order: the middle button stores 2 and the right one 1. A stored value therefore
// has to go through ButtonOf to find its button and cannot serve as an index itself.
constexpr u32 MovesValues[OptionsScreen::RowSize] = {0, 2, 1};

// What differs between the two sliders; the vertical places and the track size are shared
// constants.
struct SliderLayout {
    i32 markX;
    i32 trackX;
    u16 markFrame;
};
constexpr SliderLayout MusicLayout{167, 242, 26};
constexpr SliderLayout EffectsLayout{581, 652, 59};
constexpr i32 MarkY = 9;
constexpr i32 TrackY = 35;
constexpr i32 TrackWidth = 205;
constexpr i32 TrackHeight = 20;
constexpr u16 KnobFrame = 37;
constexpr u16 KnobFocusFrame = 38;
// Listed as face, mark, focus, while the Build calls pass face, focus, mark. The same holds for
// the box frames below.
constexpr u16 RadioFace = 34, RadioMark = 35, RadioFocus = 36;
constexpr u16 BoxFace = 7, BoxTick = 8, BoxFocus = 9;

Sprite* InterfaceSprite(u16 frame)
{
    return GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, frame, 0);
}

// Places are offsets from the view's upper left corner, converted with Px and Py, not with the
// DesignX and DesignY that the rows use. The slider has no sprites until AttachSlider runs.
MenuSoundSlider* MakeSlider(const SliderLayout& layout, f32 value, UiCallback callback)
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = layers->ViewLeft();
    const f32 top = layers->ViewTopEdge();
    return new MenuSoundSlider(left + Px(layout.markX), top + Py(MarkY), left + Px(layout.trackX), top + Py(TrackY),
                               Px(TrackWidth), Py(TrackHeight), 0.0f, 1.0f, 0.1f, value, std::move(callback));
}

// Needs the same layout the slider was made with, since the mark's frame comes from it.
void AttachSlider(MenuSoundSlider* slider, const SliderLayout& layout)
{
    slider->AttachToLayer(Layer, InterfaceSprite(layout.markFrame), InterfaceSprite(KnobFrame),
                          InterfaceSprite(KnobFocusFrame));
}

// The row's button showing the value; values outside the row show the fallback button.
u32 ButtonOf(const u32 (&values)[OptionsScreen::RowSize], u32 value, u32 fallback)
{
    // A display value of 1 in MovesValues {0, 2, 1} gives index 2, the right button.
    for (u32 i = 0; i < OptionsScreen::RowSize; ++i)
        if (values[i] == value)
            return i;
    return fallback;
}

// Writes the whole row, so an index of 0 to 2 leaves one button checked and clears the others; a
// larger index would clear them all.
void Check(MenuRadioButton* const (&row)[OptionsScreen::RowSize], u32 selected)
{
    for (u32 i = 0; i < OptionsScreen::RowSize; ++i)
        row[i]->SetChecked(i == selected ? 1 : 0);
}

// The box is as wide as the view, so the centring flags put the text in the middle of the screen
// and y is just the box's upper edge. The caller keeps the returned reference until
// ReleaseGraphics drops it.
Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddTitle(u32 text, f32 y)
{
    const GLayerManager* layers = GLayerManager::Instance();
    auto title = MakeMenuText(GameTexts::Instance()->OtherText(text),
                              {layers->ViewLeft(), y, layers->ViewWidth(), DesignY(25)}, TitleFlags, White);
    GLayerManager::Instance()->AddNode(Layer, title.Get());
    return title;
}
} // namespace

OptionsScreen::OptionsScreen(bool openedFromCampaignMap) : openedFromCampaignMap_(openedFromCampaignMap ? 1 : 0) {}

OptionsScreen::~OptionsScreen()
{
    difficultyTitle_ = nullptr;
    movesTitle_ = nullptr;
}

// Column 0 has its own inset and does not follow the formula of the other two. If DesignX(n) were
// n and the view 340 wide, the spacing would be 100 and the columns would start at 60, 120 and 220
// from the left edge.
f32 OptionsScreen::ColumnX(u32 column)
{
    const GLayerManager* layers = GLayerManager::Instance();
    if (column == 0)
        return layers->ViewLeft() + DesignX(60);
    const f32 spacing = (layers->ViewWidth() - DesignX(40)) / 3.0f;
    return layers->ViewLeft() + DesignX(20) + static_cast<f32>(column) * spacing;
}

// Zero is the view centre and y grows downwards, so the reference line is negative. The line is
// converted with Py and the row offset with DesignY; the two scales must not be swapped.
f32 OptionsScreen::RowY(i32 designY)
{
    return -Py(ReferenceLine) + DesignY(designY);
}

// Applied to both title and buttons, which keeps them 30 apart: 130 and 160 with the difficulty
// row, 100 and 130 without it. The boxes at 200 and 230 stay where they are.
i32 OptionsScreen::MovesRowShift() const
{
    return openedFromCampaignMap_ ? 30 : 0;
}

void OptionsScreen::Load()
{
    widgets_ = new MenuWidgetGroup();
    widgets_->SetBackCallback(PopCallback());
    CreateSliders();
    // When skipped, the difficulty buttons and their group stay null from the member initialisers.
    if (!openedFromCampaignMap_)
        CreateDifficultyRow();
    CreateMovesRow();
    autosaveBox_ = new MenuCheckbox(GLayerManager::Instance()->ViewLeft() + DesignX(100), RowY(200),
                                    BindCallback(this, &OptionsScreen::OnAutosave));
    battleHintsBox_ = new MenuCheckbox(GLayerManager::Instance()->ViewLeft() + DesignX(100), RowY(230),
                                       BindCallback(this, &OptionsScreen::OnBattleHints));

    widgets_->Add(musicSlider_);
    widgets_->Add(effectsSlider_);
    if (!openedFromCampaignMap_)
        for (MenuRadioButton* button : difficultyButtons_)
            widgets_->Add(button);
    for (MenuRadioButton* button : movesButtons_)
        widgets_->Add(button);
    widgets_->Add(autosaveBox_);
    widgets_->Add(battleHintsBox_);
    // Set here and cleared in Unload, not in Activate and Deactivate, so the timer stays paused
    // even while the page is loaded but inactive.
    GameStateManager::Instance()->keepTimerPaused = 1;
}

void OptionsScreen::CreateSliders()
{
    const GSoundManager* sound = GSoundManager::Instance();
    musicSlider_ = MakeSlider(MusicLayout, sound->MusicVolume(), BindCallback(this, &OptionsScreen::OnMusicVolume));
    effectsSlider_ =
        MakeSlider(EffectsLayout, sound->EffectsVolume(), BindCallback(this, &OptionsScreen::OnEffectsVolume));
}

void OptionsScreen::CreateDifficultyRow()
{
    difficultyGroup_ = new MenuRadioGroup(HorizontalRow);
    for (u32 i = 0; i < RowSize; ++i) {
        // The index is captured by value, so each button still reports its own column after the
        // loop has ended.
        difficultyButtons_[i] = new MenuRadioButton(ColumnX(i), RowY(100), [this, i] { OnDifficulty(i); });
        difficultyButtons_[i]->SetGroup(difficultyGroup_);
    }
}

void OptionsScreen::CreateMovesRow()
{
    for (u32 i = 0; i < RowSize; ++i)
        movesButtons_[i] =
            new MenuRadioButton(ColumnX(i), RowY(160 - MovesRowShift()), [this, i] { OnMovesButton(i); });
    movesGroup_ = new MenuRadioGroup(HorizontalRow);
    for (MenuRadioButton* button : movesButtons_)
        button->SetGroup(movesGroup_);
}

void OptionsScreen::Unload()
{
    // The group goes first because it was given plain pointers to widgets deleted below. Each
    // radio group likewise outlives the buttons that were attached to it. A missing difficulty row
    // needs no test, as deleting null does nothing.
    delete widgets_;
    widgets_ = nullptr;
    delete musicSlider_;
    delete effectsSlider_;
    musicSlider_ = effectsSlider_ = nullptr;
    for (MenuRadioButton*& button : difficultyButtons_) {
        delete button;
        button = nullptr;
    }
    delete difficultyGroup_;
    difficultyGroup_ = nullptr;
    for (MenuRadioButton*& button : movesButtons_) {
        delete button;
        button = nullptr;
    }
    delete movesGroup_;
    movesGroup_ = nullptr;
    delete autosaveBox_;
    delete battleHintsBox_;
    autosaveBox_ = battleHintsBox_ = nullptr;
    GameStateManager::Instance()->keepTimerPaused = 0;
}

void OptionsScreen::Activate()
{
    ShowBackButton();
    background_ = OpenPage(BackgroundIds::Options);
    // The graphics are built before the settings are shown, so every Activate ends with the
    // widgets matching the stored values.
    BuildGraphics();
    ShowSettings();
    GSoundManager::Instance()->PlayMusic(MusicMenu);
}

void OptionsScreen::BuildGraphics()
{
    AttachSlider(musicSlider_, MusicLayout);
    AttachSlider(effectsSlider_, EffectsLayout);
    const GameTexts* texts = GameTexts::Instance();
    if (!openedFromCampaignMap_)
        for (u32 i = 0; i < RowSize; ++i)
            difficultyButtons_[i]->Build(Layer, texts->ButtonText(DifficultyLabels[i]), InterfaceSprite(RadioFace),
                                         InterfaceSprite(RadioFocus), InterfaceSprite(RadioMark));
    for (u32 i = 0; i < RowSize; ++i)
        movesButtons_[i]->Build(Layer, texts->ButtonText(MovesLabels[i]), InterfaceSprite(RadioFace),
                                InterfaceSprite(RadioFocus), InterfaceSprite(RadioMark));
    autosaveBox_->Build(Layer, texts->ButtonText(90), InterfaceSprite(BoxFace), InterfaceSprite(BoxFocus),
                        InterfaceSprite(BoxTick));
    battleHintsBox_->Build(Layer, texts->OtherText(37), InterfaceSprite(BoxFace), InterfaceSprite(BoxFocus),
                           InterfaceSprite(BoxTick));
    if (!openedFromCampaignMap_)
        difficultyTitle_ = AddTitle(17, RowY(70));
    movesTitle_ = AddTitle(18, RowY(130 - MovesRowShift()));
}

// Reads the volumes again although the sliders received them at creation: a second Activate
// without a new Load would otherwise show the old ones.
void OptionsScreen::ShowSettings()
{
    const GameModeSettings* settings = GameModeSettings::Instance();
    if (!openedFromCampaignMap_) {
        const u32 difficulty = settings->Difficulty();
        // Any value other than 0 and 2 lights the middle button. This changes only the display;
        // the stored difficulty is not written.
        Check(difficultyButtons_, difficulty == 2 ? 2 : difficulty == 0 ? 0 : 1);
    }
    // A display value missing from the table lights the left button.
    Check(movesButtons_, ButtonOf(MovesValues, settings->ComputerMovesDisplay(), 0));
    autosaveBox_->SetChecked(settings->Autosave() ? 1 : 0);
    battleHintsBox_->SetChecked(settings->BattleHints() ? 1 : 0);
    const GSoundManager* sound = GSoundManager::Instance();
    musicSlider_->SetValue(sound->MusicVolume());
    effectsSlider_->SetValue(sound->EffectsVolume());
}

void OptionsScreen::Deactivate()
{
    delete background_;
    background_ = nullptr;
    ReleaseGraphics();
    ClosePage(MenuOptionsAtlas);
    // The callbacks have already put each change into the managers, so nothing has to be collected
    // from the widgets before writing.
    SaveGameManager::Instance()->WriteSettingsFile();
}

// Leaves the widgets themselves alive, so that BuildGraphics can dress them again on the next
// Activate. It needs them to exist and must run before Unload.
void OptionsScreen::ReleaseGraphics()
{
    musicSlider_->ReleaseGraphics();
    effectsSlider_->ReleaseGraphics();
    if (!openedFromCampaignMap_)
        for (MenuRadioButton* button : difficultyButtons_)
            button->ReleaseGraphics();
    for (MenuRadioButton* button : movesButtons_)
        button->ReleaseGraphics();
    autosaveBox_->ReleaseGraphics();
    battleHintsBox_->ReleaseGraphics();
    difficultyTitle_ = nullptr;
    movesTitle_ = nullptr;
}

bool OptionsScreen::HandleInput()
{
    // The mouse is looked at only when the keys handled nothing.
    return widgets_->HandleKeys() || widgets_->HandleMouse();
}

// The callback carries no value, so the new one is read back from the slider.
void OptionsScreen::OnMusicVolume()
{
    GSoundManager::Instance()->SetMusicVolume(musicSlider_->Value());
}

void OptionsScreen::OnEffectsVolume()
{
    GSoundManager::Instance()->SetEffectsVolume(effectsSlider_->Value());
}

// Takes the button index as the difficulty itself, unlike the moves row, which needs a table.
void OptionsScreen::OnDifficulty(u32 difficulty)
{
    GameModeSettings::Instance()->SetDifficulty(difficulty);
}

void OptionsScreen::OnMovesButton(u32 button)
{
    // Button 1 stores 2 and button 2 stores 1; the index must stay below RowSize.
    GameModeSettings::Instance()->SetComputerMovesDisplay(MovesValues[button]);
}

// Relies on the box already holding its new state when it calls back.
void OptionsScreen::OnAutosave()
{
    GameModeSettings::Instance()->SetAutosave(autosaveBox_->IsChecked() != 0);
}

void OptionsScreen::OnBattleHints()
{
    GameModeSettings::Instance()->SetBattleHints(battleHintsBox_->IsChecked() != 0);
}
