// The tutorials page as the player uses it: opened from the main menu's third button with real
// clicks, a tick beside every seen hint that shows, rows opened with their pages and ticked at
// once, the reset and the hints switch, both kept in settings.sav once the page is left; a page
// that cannot write settings.sav says so over the menu and still closes.
#include "frontend/MainMenuScreen.h"
#include "frontend/TutorialListItem.h"
#include "frontend/TutorialsScreen.h"
#include "shell/Sprite.h"
#include "support/Screenshot.h"
#include "ui/BasicTextCard.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"
#include "ui/MenuList.h"
#include "ui/MenuSprites.h"
#include "ui/PagedTextCard.h"
#include "FrontEndFixture.h"
#include "../ui/LayoutRects.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class TutorialsScreenTest : public FrontEndFixture {
protected:
    static GameStateManager* Stack() { return GameStateManager::Instance(); }
    static TutorialHints* Hints() { return TutorialHints::Instance(); }
    // The menu's Tutorials button, clicked.
    TutorialsScreen* OpenPage(MainMenuScreen& menu)
    {
        ClickButtonFace(*menu.Button(2));
        return dynamic_cast<TutorialsScreen*>(Stack()->Top());
    }
    // Which rows show their tick, as drawn.
    static std::vector<bool> Ticks(const TutorialsScreen& page)
    {
        std::vector<bool> ticks;
        for (u32 i = 0; i < TutorialHints::HintCount; ++i) {
            const Sprite* mark = page.Row(i)->Mark();
            ticks.push_back(mark && mark->Shape()->IsVisible());
        }
        return ticks;
    }
    // The flags of the hints given, or of those among them whose rows show.
    static std::vector<bool> Flags(std::initializer_list<u32> hints, const TutorialsScreen* shownOn = nullptr)
    {
        std::vector<bool> flags(TutorialHints::HintCount, false);
        for (u32 i : hints)
            flags[i] = !shownOn || shownOn->Row(i)->visible;
        return flags;
    }
};

TEST_F(TutorialsScreenTest, SeenTicksOpenedHintsResetAndTheSwitchAreKeptInSettingsSav)
{
    MainMenuScreen* menu = PushMenu();
    Hints()->SetShownFlags(Flags({1, 3, 10}));
    TutorialsScreen* page = OpenPage(*menu);
    ASSERT_NE(page, nullptr) << "the third button opens the tutorials";
    EXPECT_EQ(Stack()->keepTimerPaused, 1);
    EXPECT_TRUE(BottomMenu::Instance()->InUse(BottomMenu::Corner)) << "the back button";
    ASSERT_EQ(page->GetItems().size(), TutorialHints::HintCount);
    EXPECT_EQ(std::u16string(page->Row(4)->Label()->GetText()), GameTexts::Instance()->TutorialTitle(4));
    EXPECT_FALSE(page->HintsBox()->IsChecked()) << "the fixture's player switched the hints off";

    // Four rows show; the seen ones among them are ticked, and row 10, scrolled out, is not.
    EXPECT_EQ(Ticks(*page), Flags({1, 3}));
    DrawScreenshot("tutorials_page.png");
    PointAt(*page->Row(0));
    for (int notch = 0; notch < 12 && !page->Row(10)->visible; ++notch) {
        Injector().Wheel(-1);
        RealFrame();
    }
    ASSERT_TRUE(page->Row(10)->visible) << "the wheel scrolls the list down";
    EXPECT_FALSE(page->Row(1)->visible);
    EXPECT_EQ(Ticks(*page), Flags({1, 3, 10}, page));

    // Choosing an unseen row opens its pages and ticks it at once; choosing it again opens it again.
    // (The player moves the pointer off the list first: the wheel left it resting on a row.)
    Injector().MouseMove(0, 0);
    RealFrame();
    TutorialListItem& row = *page->Row(page->List()->First());
    const u8 hint = row.Index();
    ASSERT_FALSE(Hints()->WasShown(hint));
    for (int time = 0; time < 2; ++time) {
        ClickRow(row);
        ASSERT_TRUE(RUSureDialog::Instance()->IsShown()) << "time " << time;
        const auto* card = dynamic_cast<PagedTextCard*>(RUSureDialog::Instance()->OpenCard());
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(std::u16string(card->Page()->GetText()), GameTexts::Instance()->TutorialPages(hint).front());
        EXPECT_TRUE(Hints()->WasShown(hint));
        EXPECT_TRUE(Ticks(*page)[hint]);
        if (time == 0)
            DrawScreenshot("tutorials_page_hint.png");
        CloseDialogs();
        ASSERT_FALSE(RUSureDialog::Instance()->IsShown());
    }

    // Reset hides every tick; the switch turns the hints on; one hint is seen again.
    ClickButtonFace(*page->ResetButton());
    EXPECT_EQ(Hints()->ShownFlags(), Flags({}));
    EXPECT_EQ(Ticks(*page), Flags({}));
    ClickBox(*page->HintsBox());
    EXPECT_EQ(Hints()->IsEnabled(), 1);
    ClickRow(row);
    CloseDialogs();

    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Stack()->Top(), menu) << "Escape goes back to the menu";
    EXPECT_EQ(Stack()->keepTimerPaused, 0);
    // With the hints reset and switched on, the menu's own hint shows again.
    EXPECT_NE(dynamic_cast<PagedTextCard*>(RUSureDialog::Instance()->OpenCard()), nullptr);
    EXPECT_TRUE(Hints()->WasShown(0));
    CloseDialogs();

    // A fresh start reads from settings.sav the switch and the one hint seen on the page since the
    // reset (the page wrote it as it closed, before the menu showed its hint).
    GameModeSettings::DeleteInstance();
    TutorialHints::DeleteInstance();
    Hints()->SetEnabled(0);
    SaveGameManager::Instance()->ReadSettingsFile();
    EXPECT_EQ(Hints()->ShownFlags(), Flags({hint}));
    EXPECT_EQ(Hints()->IsEnabled(), 1);
}

TEST_F(TutorialsScreenTest, TheSwitchStartsAsTheHintsAreAndTheBottomButtonLeaves)
{
    MainMenuScreen* menu = PushMenu();
    Hints()->SetEnabled(1);
    TutorialsScreen* page = OpenPage(*menu);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->HintsBox()->IsChecked());
    ClickBox(*page->HintsBox());
    EXPECT_EQ(Hints()->IsEnabled(), 0);
    EXPECT_FALSE(page->HintsBox()->IsChecked());
    ClickBottomButton(BottomMenu::Corner);
    EXPECT_EQ(Stack()->Top(), menu);
}

// A page left while settings.sav cannot be written closes all the same and says so over the menu.
TEST_F(TutorialsScreenTest, AFailedSettingsWriteIsReportedAndThePageStillCloses)
{
    MainMenuScreen* menu = PushMenu();
    const std::string blocker = documents_.Path() + "/blocker";
    std::ofstream(blocker) << "a file where the save folder should be";
    SaveGameManager::Instance()->SetSaveFolder(blocker + "/");
    TutorialsScreen* page = OpenPage(*menu);
    ASSERT_NE(page, nullptr);
    ClickRow(*page->Row(2));
    CloseDialogs();
    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Stack()->Top(), menu);
    ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
    EXPECT_NE(dynamic_cast<BasicTextCard*>(RUSureDialog::Instance()->OpenCard()), nullptr);
    EXPECT_FALSE(GameTexts::Instance()->MessageText(73).empty()) << "the card's words";
    EXPECT_TRUE(TutorialHints::Instance()->WasShown(2)) << "the hints stay in memory";
    CloseDialogs();
}

// The screen owns no row before Load: made and destroyed without it, it deletes nothing.
TEST(TutorialsScreenRows, AScreenNeverLoadedDeletesNoItem)
{
    struct WatchedRow : ListItem {
        explicit WatchedRow(bool& deleted) : deleted(deleted) {}
        ~WatchedRow() override { deleted = true; }
        bool& deleted;
    };
    bool deleted = false;
    WatchedRow row(deleted);
    {
        TutorialsScreen page;
        EXPECT_TRUE(page.GetItems().empty());
        page.GetItems().push_back(&row);
    }
    EXPECT_FALSE(deleted);
}

class TutorialsScreenShortTest : public TutorialsScreenTest {
protected:
    TutorialsScreenShortTest() { screenHeight = 600; }
};

TEST_F(TutorialsScreenShortTest, OnAShortScreenEveryControlFitsAndTheSwitchWorks)
{
    MainMenuScreen* menu = PushMenu();
    TutorialsScreen* page = OpenPage(*menu);
    ASSERT_NE(page, nullptr);
    const GLayerManager* layers = GLayerManager::Instance();
    const MenuSprites::Rect box = MenuSprites::QuadRect(page->HintsBox()->FocusSprite());
    EXPECT_LT(box.y + box.h, layers->ViewBottomEdge());
    const ListItem& last = *page->Row(3);
    EXPECT_LT(last.y + last.height, box.y) << "the list ends above the switch";
    EXPECT_LT(layouttest::LabelOffCentre(*page->HintsBox()), 5.0f) << "the label runs level with its box";
    ClickBox(*page->HintsBox());
    EXPECT_EQ(Hints()->IsEnabled(), 1);
    DrawScreenshot("tutorials_page_600.png");
}

} // namespace
