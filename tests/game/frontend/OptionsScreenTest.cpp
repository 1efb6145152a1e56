// The options page as the player uses it: reached from the main menu with real clicks, every
// choice taking effect at once, settings.sav rewritten on the way back and read again by a fresh
// settings object; the campaign-map variant without the difficulty row.
#include "frontend/MainMenuScreen.h"
#include "frontend/OptionsScreen.h"
#include "shell/SpriteGroup.h"
#include "support/Screenshot.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuRadioButton.h"
#include "ui/MenuSoundSlider.h"
#include "ui/MenuWidgetGroup.h"
#include "FrontEndFixture.h"
#include "../ui/LayoutRects.h"
#include "core/WideString.h"

#include <gtest/gtest.h>

namespace {

using testsupport::FileExists;
using testsupport::ReadFileBytes;

// Drives the options page over the main menu through real pointer and key events, then compares
// three things: which buttons are checked, what GameModeSettings holds, and the bytes of
// settings.sav. Choices land in the shared settings object at once, while the file changes only
// when the page leaves the state stack, so the tests take a byte snapshot first and read the file
// after Escape or Pop. The menu is pushed before the options because it sets up the save folder.
// Singletons carry state between steps, so a restart is played by deleting some of them and
// letting the file refill them.
class OptionsScreenTest : public FrontEndFixture {
protected:
    // The page goes onto the stack as a raw pointer and the same pointer is handed back. Callers
    // here read through it only while the page is still on the stack.
    OptionsScreen* PushOptions(bool fromCampaignMap)
    {
        auto* options = new OptionsScreen(fromCampaignMap);
        GameStateManager::Instance()->Push(options);
        return options;
    }
    static OptionsScreen* TopOptions() { return dynamic_cast<OptionsScreen*>(GameStateManager::Instance()->Top()); }
    // The radio row's checked button, or -1.
    static int Checked(OptionsScreen& options, MenuRadioButton* (OptionsScreen::*row)(u32) const)
    {
        // A second checked button turns the result into -2, and it stays there because -2 never
        // equals -1 again. With buttons 0 and 1 checked, found goes -1, 0, -2, so a row that fails
        // to clear its old choice cannot pass as a valid index.
        int found = -1;
        for (u32 i = 0; i < OptionsScreen::RowSize; ++i)
            if ((options.*row)(i)->IsChecked())
                found = found == -1 ? static_cast<int>(i) : -2;
        return found;
    }
};

TEST_F(OptionsScreenTest, ChoicesMadeWithRealClicksTakeEffectAndAreReadBackFromSettingsSav)
{
    MainMenuScreen* menu = PushMenu();
    ASSERT_TRUE(FileExists(SettingsPath())) << "the main menu sets up the save folder with its settings file";
    const MenuButton& optionsButton = *menu->Button(3);
    // The click lands 0.01 inside the button's corner rather than on its very edge.
    RealClick(optionsButton.X() + 0.01f, optionsButton.Y() + 0.01f);
    OptionsScreen* options = TopOptions();
    ASSERT_NE(options, nullptr) << "the fourth button opens the options";
    EXPECT_FALSE(options->OpenedFromCampaignMap());
    EXPECT_EQ(GameStateManager::Instance()->keepTimerPaused, 1);
    EXPECT_TRUE(BottomMenu::Instance()->IsVisible());
    EXPECT_TRUE(BottomMenu::Instance()->InUse(BottomMenu::Corner)) << "the back button";
    // Passing the accessor as a member pointer lets one helper read both rows. The expected 0 and
    // 1 also prove that exactly one button in each row is checked.
    EXPECT_EQ(Checked(*options, &OptionsScreen::DifficultyButton), 0) << "easy by default";
    EXPECT_EQ(Checked(*options, &OptionsScreen::MovesButton), 1) << "enemies only by default";
    EXPECT_EQ(std::u16string(options->MovesButton(1)->Label()->GetText()), u"Enemies only");

    ClickBox(*options->DifficultyButton(2));
    ClickBox(*options->MovesButton(2));
    ClickBox(*options->AutosaveBox());
    ClickBox(*options->BattleHintsBox());
    const GameModeSettings& settings = *GameModeSettings::Instance();
    EXPECT_EQ(settings.Difficulty(), 2u);
    // The moves row does not store its button index: button 0 stands for 0, button 1 for 2 and
    // button 2 for 1. The difficulty row stores the index itself.
    EXPECT_EQ(settings.ComputerMovesDisplay(), 1u) << "the right button stores 1";
    EXPECT_FALSE(settings.Autosave());
    EXPECT_FALSE(settings.BattleHints());
    EXPECT_EQ(Checked(*options, &OptionsScreen::DifficultyButton), 2);
    EXPECT_EQ(Checked(*options, &OptionsScreen::MovesButton), 2);
    // Taken after the last choice and before leaving, so the same bytes serve twice: the file must
    // differ from them now and equal them once the page is gone.
    const std::vector<u8> expected = GameModeSettings::Instance()->SerializeToBytes();
    EXPECT_NE(ReadFileBytes(SettingsPath()), expected) << "nothing is written while the page is open";

    // Clearing the recorded sounds drops those of the earlier clicks, so the front entry below is
    // the first sound that Escape causes.
    effects.clear();
    RealKey(SDL_SCANCODE_ESCAPE);
    // Compared by address: the menu that stayed beneath the page is on top again, not a new one.
    EXPECT_EQ(GameStateManager::Instance()->Top(), menu) << "Escape goes back to the menu";
    EXPECT_EQ(GameStateManager::Instance()->keepTimerPaused, 0);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.front(), SoundButton2);
    EXPECT_EQ(ReadFileBytes(SettingsPath()), expected);
    ASSERT_NE(menu->Background(), nullptr) << "the menu is rebuilt";
    EXPECT_FALSE(BottomMenu::Instance()->InUse(BottomMenu::Corner)) << "the menu sets no back button";

    // A fresh settings object reads the choices back, and the page shows them again.
    GameModeSettings::DeleteInstance();
    // The old object is gone, so Instance() makes a new one and the four choices below can only
    // have come from the file.
    SaveGameManager::Instance()->ReadSettingsFile();
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 2u);
    EXPECT_EQ(GameModeSettings::Instance()->ComputerMovesDisplay(), 1u);
    EXPECT_FALSE(GameModeSettings::Instance()->Autosave());
    EXPECT_FALSE(GameModeSettings::Instance()->BattleHints());
    options = PushOptions(false);
    EXPECT_EQ(Checked(*options, &OptionsScreen::DifficultyButton), 2);
    EXPECT_EQ(Checked(*options, &OptionsScreen::MovesButton), 2);
    EXPECT_FALSE(options->AutosaveBox()->IsChecked());
    game.Draw();
    screen->Renderer().EndFrame();
    // The frame has to be drawn and ended before its pixels are read back. An empty result means
    // that no picture was written.
    EXPECT_FALSE(testsupport::WritePngArtifact("options_page.png", 1024, 768, [this](i32 x, i32 y) {
                     return screen->FramePixel(x, y);
                 }).empty());
}

TEST_F(OptionsScreenTest, OpenedFromTheCampaignMapItHasNoDifficultyRowAndTheMovesRowMovesUp)
{
    PushMenu();
    // Difficulty 2 differs from the default 0, so the last check would notice a page that resets
    // it although it shows no such row. Moves start at 0 so that the click on the middle button
    // has something to change.
    GameModeSettings::Instance()->SetDifficulty(2);
    GameModeSettings::Instance()->SetComputerMovesDisplay(0);
    OptionsScreen* fromMenu = PushOptions(false);
    const f32 menuMovesY = fromMenu->MovesButton(0)->Y();
    const f32 menuAutosaveY = fromMenu->AutosaveBox()->Y();
    // Two sliders, two rows of three buttons and two check boxes make 10. Without the difficulty
    // row, 7 remain.
    EXPECT_EQ(fromMenu->Widgets()->Count(), 10u);
    GameStateManager::Instance()->Pop(1);

    OptionsScreen* options = PushOptions(true);
    for (u32 i = 0; i < OptionsScreen::RowSize; ++i)
        EXPECT_EQ(options->DifficultyButton(i), nullptr);
    EXPECT_FALSE(options->DifficultyTitle());
    ASSERT_TRUE(options->MovesTitle());
    MenuWidgetGroup& widgets = *options->Widgets();
    ASSERT_EQ(widgets.Count(), 7u);
    // The focus order without the difficulty row: the moves buttons follow straight after the
    // sliders, with no empty places where the missing buttons would have been.
    IMenuWidget* const order[] = {options->MusicSlider(),    options->EffectsSlider(),  options->MovesButton(0),
                                  options->MovesButton(1),   options->MovesButton(2),   options->AutosaveBox(),
                                  options->BattleHintsBox()};
    for (u32 i = 0; i < 7; ++i)
        EXPECT_EQ(widgets.At(i), order[i]) << "focus place " << i;
    // Y grows downwards, so a positive difference means that the row stands higher than on the
    // menu's page, here by 30 design pixels.
    EXPECT_NEAR(menuMovesY - options->MovesButton(0)->Y(), DesignY(30), 1e-5f);
    EXPECT_FLOAT_EQ(options->AutosaveBox()->Y(), menuAutosaveY) << "the check boxes keep their places";
    ClickBox(*options->MovesButton(1));
    EXPECT_EQ(GameModeSettings::Instance()->ComputerMovesDisplay(), 2u) << "the middle button stores 2";
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 2u) << "the running game's difficulty is untouched";
}

// A click on a radio button's or a check box's words chooses as a click on its box does; a click
// past the end of the words chooses nothing.
TEST_F(OptionsScreenTest, AClickOnALabelChoosesItsButtonOrTogglesItsBox)
{
    PushMenu();
    // The starting values are chosen so that each click below must change something: moves 0 to 1,
    // difficulty 0 to 2, autosave on to off. Battle hints start on, so a stray toggle would show
    // as off.
    GameModeSettings::Instance()->SetComputerMovesDisplay(0);
    GameModeSettings::Instance()->SetDifficulty(0);
    GameModeSettings::Instance()->SetAutosave(true);
    GameModeSettings::Instance()->SetBattleHints(true);
    OptionsScreen* options = PushOptions(false);
    RealFrame();
    // The second argument is a fraction of the text's width, counted from the label's position:
    // 0.5 hits the middle of the words and 0.9 a point near their end. The height is taken from
    // the box, 10 pixels below its top.
    const auto clickWords = [this](const MenuCheckbox& box, f32 along) {
        const auto& label = *box.Label();
        RealClick(label.GetPosition().x + along * label.TextWidth(), box.Y() + Py(10));
    };
    MenuRadioButton& none = *options->MovesButton(2);
    EXPECT_EQ(std::u16string(none.Label()->GetText()), u"None") << "reads right here and for an empty slot";
    clickWords(none, 0.9f);
    EXPECT_EQ(Checked(*options, &OptionsScreen::MovesButton), 2);
    EXPECT_EQ(GameModeSettings::Instance()->ComputerMovesDisplay(), 1u);
    clickWords(*options->DifficultyButton(2), 0.5f);
    EXPECT_EQ(Checked(*options, &OptionsScreen::DifficultyButton), 2);
    clickWords(*options->AutosaveBox(), 0.5f);
    EXPECT_FALSE(GameModeSettings::Instance()->Autosave()) << "the box's words toggle it";
    // Past the words' end: nothing.
    const MenuCheckbox& hints = *options->BattleHintsBox();
    // Same height as the clicks that worked, but 30 pixels beyond the end of the text, so only the
    // horizontal distance can make it miss.
    RealClick(hints.Label()->GetPosition().x + hints.Label()->TextWidth() + Px(30), hints.Y() + Py(10));
    EXPECT_TRUE(GameModeSettings::Instance()->BattleHints());
}

// Stored values outside a row show its fallback button, and showing them writes nothing.
TEST_F(OptionsScreenTest, StoredValuesSelectTheirButtonsAndStrangeOnesTheFallback)
{
    struct Case {
        u32 difficulty;
        u32 moves;
        int difficultyButton;
        int movesButton;
    };
    // Each case lists difficulty, moves and the two expected buttons. The fallbacks differ:
    // difficulty 3 or 7 shows button 1, while moves 3 or 99 shows button 0. In {2, 1, 2, 2} the
    // stored move value 1 belongs to button 2.
    const Case cases[] = {{0, 0, 0, 0}, {1, 2, 1, 1}, {2, 1, 2, 2}, {3, 3, 1, 0}, {7, 99, 1, 0}};
    PushMenu();
    for (const Case& c : cases) {
        // The values are stored before the page is pushed, and each case gets a new page, so the
        // checked buttons come from this case alone.
        GameModeSettings::Instance()->SetDifficulty(c.difficulty);
        GameModeSettings::Instance()->SetComputerMovesDisplay(c.moves);
        OptionsScreen* options = PushOptions(false);
        EXPECT_EQ(Checked(*options, &OptionsScreen::DifficultyButton), c.difficultyButton) << c.difficulty;
        EXPECT_EQ(Checked(*options, &OptionsScreen::MovesButton), c.movesButton) << c.moves;
        EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), c.difficulty);
        EXPECT_EQ(GameModeSettings::Instance()->ComputerMovesDisplay(), c.moves);
        GameStateManager::Instance()->Pop(1);
    }
}

TEST_F(OptionsScreenTest, LeavingWithoutChangesStillWritesTheSettingsButNeverTheVolumes)
{
    PushMenu();
    // Removed only after the menu is up, because the menu creates the file. If it exists at the
    // end, leaving the page wrote it.
    std::remove(SettingsPath().c_str());
    const std::vector<u8> before = GameModeSettings::Instance()->SerializeToBytes();
    OptionsScreen* options = PushOptions(false);
    // Drag the music knob to the far left of its bar.
    const GLayerManager* layers = GLayerManager::Instance();
    RealClick(layers->ViewLeft() + Px(243), layers->ViewTopEdge() + Py(45));
    EXPECT_FLOAT_EQ(options->MusicSlider()->Value(), 0.0f);
    EXPECT_FLOAT_EQ(GSoundManager::Instance()->MusicVolume(), 0.0f) << "the release sets the volume";
    // 652 + 205 - 1 = 856, at the far right of the effects slider. The volume there is only close
    // to 1, hence the tolerance.
    RealClick(layers->ViewLeft() + Px(652 + 205 - 1), layers->ViewTopEdge() + Py(45));
    EXPECT_NEAR(GSoundManager::Instance()->EffectsVolume(), 1.0f, 0.01f);
    // Popped directly instead of by Escape: the write belongs to leaving the page, not to the key.
    GameStateManager::Instance()->Pop(1);
    EXPECT_EQ(ReadFileBytes(SettingsPath()), before) << "written, and the volumes are not in it";
}

TEST_F(OptionsScreenTest, WithSoundMutedTheSlidersStartAtZeroAndTheVolumesStayZero)
{
    // Muted before the page is pushed, so that the sliders take their starting values from a muted
    // manager.
    GSoundManager::Instance()->SetMuted(1);
    PushMenu();
    OptionsScreen* options = PushOptions(false);
    EXPECT_FLOAT_EQ(options->MusicSlider()->Value(), 0.0f);
    EXPECT_FLOAT_EQ(options->EffectsSlider()->Value(), 0.0f);
    const GLayerManager* layers = GLayerManager::Instance();
    // The click at 242 + 150 = 392 lies past the middle of the music slider. Knob and volume part
    // here: the slider's value rises while the manager's stays 0.
    RealClick(layers->ViewLeft() + Px(242 + 150), layers->ViewTopEdge() + Py(45));
    EXPECT_GT(options->MusicSlider()->Value(), 0.5f) << "the knob moves";
    EXPECT_FLOAT_EQ(GSoundManager::Instance()->MusicVolume(), 0.0f) << "but the manager keeps 0";
}

} // namespace

namespace {

// A first run (no settings file) shows the first hint over the menu once; a visit to the options
// and a restart with the written settings do not show it again.
TEST_F(OptionsScreenTest, TheFirstHintOpensOnceOverTheMenuOnAFirstRun)
{
    // Both the file and the settings object must go before the menu is pushed, or a shown flag
    // left in either could keep the hint from opening.
    std::remove(SettingsPath().c_str());
    GameModeSettings::DeleteInstance();
    u32 opened = 0;
    // The opener only counts. It is set before the menu is pushed so that the first hint is
    // counted, and it stays in place through the restart below because TutorialHints is not
    // deleted.
    TutorialHints::Instance()->SetOpener([&](const TutorialHintContent&) { ++opened; });
    MainMenuScreen* menu = PushMenu();
    EXPECT_EQ(opened, 1u);
    GameStateManager::Instance()->Push(new OptionsScreen(false));
    GameStateManager::Instance()->Pop(1);
    EXPECT_EQ(opened, 1u) << "returning to the menu does not show it again";

    // The options wrote the shown flag; the next run reads it.
    GameStateManager::DeleteInstance();
    SaveGameManager::DeleteInstance();
    GameModeSettings::DeleteInstance();
    // Clears the flags held in memory, so that WasShown(0) can become true again only through the
    // file or a second showing. The count staying at 1 rules out the second showing.
    TutorialHints::Instance()->ResetShown();
    menu = PushMenu();
    EXPECT_TRUE(TutorialHints::Instance()->WasShown(0));
    EXPECT_EQ(opened, 1u);
    EXPECT_NE(menu->Background(), nullptr);
}

// Every radio button and check box with its label level beside it, no label over another
// control, at both window heights.
class OptionsScreenAtHeight : public OptionsScreenTest, public ::testing::WithParamInterface<i32> {
protected:
    // The test framework constructs the fixture before it calls SetUp, so the height is already
    // set when the set-up runs.
    OptionsScreenAtHeight() { screenHeight = GetParam(); }
};

TEST_P(OptionsScreenAtHeight, LabelsStandLevelBesideTheirControlsAndApart)
{
    using namespace layouttest;
    PushMenu();
    OptionsScreen* options = PushOptions(false);
    RealFrame();
    // The radio buttons join the check boxes in one list, as they can be handled as MenuCheckbox
    // too: 2 + 3 * 2 = 8 controls, which give 16 rectangles.
    std::vector<MenuCheckbox*> controls = {options->AutosaveBox(), options->BattleHintsBox()};
    for (u32 i = 0; i < OptionsScreen::RowSize; ++i) {
        controls.push_back(options->DifficultyButton(i));
        controls.push_back(options->MovesButton(i));
    }
    std::vector<Rect> rects;
    for (MenuCheckbox* control : controls) {
        // The label's own text names its rectangle and that of its box, so a failure tells which
        // controls are concerned.
        const Rect label = InkOf(Ostrel::WideToUtf8(control->Label()->GetText()), control->Label().Get());
        EXPECT_LT(LabelOffCentre(*control), 5.0f) << label.name;
        rects.push_back(label);
        rects.push_back(Of(label.name + " box", control->FocusSprite()));
    }
    // Comparing with an empty list instead of testing for emptiness makes a failure print the
    // overlaps found.
    EXPECT_EQ(Overlapping(rects), std::vector<std::string>{});
    // The height is part of the file name, so the second run does not overwrite the first one's
    // picture.
    DrawScreenshot("options_page_" + std::to_string(GetParam()) + ".png");
}

INSTANTIATE_TEST_SUITE_P(BothHeights, OptionsScreenAtHeight, ::testing::Values(768, 600));

} // namespace
