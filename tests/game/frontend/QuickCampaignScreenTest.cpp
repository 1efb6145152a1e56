// The quick-campaign set-up, opened by the slot page in quick-campaign mode (which no menu opens)
// for an empty slot pressed, and used with real clicks: a start without touching anything, the limit menus, the limits
// configured before shown on the buttons, and the quick campaign on the map.
#include "SetUpPageFixture.h"
#include "frontend/CampaignListItem.h"
#include "frontend/QuickCampaignScreen.h"
#include "screens/CampaignMapScreen.h"
#include "ui/MenuList.h"

#include <gtest/gtest.h>

namespace {

// Each page here is opened from save slot 4, so the options read back through
// Settings()->Slot(Slot) belong to the game that the page set up.
class QuickCampaignScreenTest : public SetUpPageFixture {
protected:
    // The menu is pushed only on an empty stack. A test can therefore push it first and change the
    // settings before the page opens, or call this again after Escape, when the slot page on top
    // is used once more. The result is null when the click did not lead to the set-up, so callers
    // check it before use.
    QuickCampaignScreen* OpenSetUp()
    {
        if (Stack()->Size() == 0)
            PushMenu();
        return OpenFromEmptySlot<QuickCampaignScreen>(Slot, 2);
    }
    static std::u16string Label(const QuickCampaignScreen& page, QuickCampaignScreen::Choice choice)
    {
        return page.ChoiceButton(choice)->Label()->GetText();
    }
    static std::u16string Button(u32 id) { return GameTexts::Instance()->ButtonText(id); }

    static constexpr u8 Slot = 4;
};

// A hot-seat game before left its rules in the settings; the quick campaign starts without them.
TEST_F(QuickCampaignScreenTest, AStartWithoutTouchingAnythingStartsCampaign16WithoutCityManagement)
{
    PushMenu();
    // The old rules go in after the menu is pushed and before the set-up opens, so whatever is
    // found cleared below was cleared on the way from the slots to the map.
    Settings()->SetHumanAlliance(true);
    Settings()->SetReservedOption(true);
    Settings()->SetSpecialRules(true);
    Settings()->SetEndlessPlay(true);
    Settings()->SetElapsedTurns(9);
    Settings()->SetCityManagement(true);
    QuickCampaignScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr) << "the empty slot opens the quick set-up";
    EXPECT_EQ(Settings()->GameType(), 1u);
    ASSERT_EQ(page->GetItems().size(), 5u);
    EXPECT_EQ(CampaignListItem::CampaignOf(page->List()->GetSelectedItem()), 16u);
    EXPECT_FALSE(page->CityManagementBox()->IsChecked());
    EXPECT_TRUE(BottomMenu::Instance()->InUse(BottomMenu::Upper)) << "the start button";
    DrawScreenshot("quick_set_up.png");

    ClickBottomButton(BottomMenu::Upper);
    // The click itself only shows the busy state and leaves the page on top; the map arrives
    // during the next frame. The checks on either side of RealFrame depend on that order.
    EXPECT_EQ(BusyStateNotifier::Instance()->GetState(), BusyShown);
    EXPECT_EQ(Top(), page);
    RealFrame();
    auto* map = dynamic_cast<CampaignMapScreen*>(Top());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->DataName(), "QAssyria");
    EXPECT_TRUE(map->Error().empty()) << map->Error();
    EXPECT_EQ(Settings()->GameMode(), 2u);
    EXPECT_EQ(Settings()->CampaignId(), 16u);
    EXPECT_FALSE(Settings()->CityManagement());
    // The rules stored with the slot are checked as well as the settings, since a value cleared in
    // one place could survive in the other.
    const GameModeSettings::SlotOptions& options = Settings()->Slot(Slot).options;
    EXPECT_FALSE(options.cityManagement);
    EXPECT_FALSE(options.humanAlliance) << "no alliance left from the hot-seat game";
    EXPECT_FALSE(options.reservedOption);
    EXPECT_FALSE(options.specialRules);
    EXPECT_FALSE(options.endlessPlay);
    EXPECT_EQ(options.elapsedTurns, 0u);
    CloseDialogs();
}

TEST_F(QuickCampaignScreenTest, TheLimitMenusWriteTheChoiceAndRelabelTheButton)
{
    QuickCampaignScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr) << "the empty slot opens the quick set-up";
    ClickButtonFace(*page->ChoiceButton(QuickCampaignScreen::BattleTime));
    ASSERT_TRUE(ContextMenuManager::Instance()->IsOpen());
    // Option 0 stands for no limit and has the same text that a button shows for a limit of 0.
    // Option 3 reads 60s, so choosing it stores 60 and the button then reads 60s.
    EXPECT_EQ(MenuText(0), Button(67));
    EXPECT_EQ(MenuText(1), u"30s");
    EXPECT_EQ(MenuText(3), u"60s");
    DrawScreenshot("quick_set_up_menu.png");
    ChooseMenuOption(3);
    EXPECT_FALSE(ContextMenuManager::Instance()->IsOpen());
    EXPECT_EQ(Settings()->BattleTimeLimit(), 60u);
    EXPECT_EQ(Label(*page, QuickCampaignScreen::BattleTime), u"60s");

    ClickButtonFace(*page->ChoiceButton(QuickCampaignScreen::Actions));
    EXPECT_EQ(MenuText(2), Button(87));
    ChooseMenuOption(2);
    // The option's position is not the value: option 2 stores 4 actions. Setting the number per
    // turn also refills the actions left, so both read 4.
    EXPECT_EQ(Settings()->ActionsPerTurn(), 4u);
    EXPECT_EQ(Settings()->ActionsLeft(), 4u);
    ClickButtonFace(*page->ChoiceButton(QuickCampaignScreen::TurnTime));
    ChooseMenuOption(0);
    EXPECT_EQ(Settings()->TurnTimeLimit(), 0u);
    EXPECT_EQ(Label(*page, QuickCampaignScreen::TurnTime), Button(67));

    ClickBox(*page->CityManagementBox());
    // Two clicks on the row at index 3 choose campaign 19 and write the rules picked above into
    // the slot, without the start button.
    ClickRowTwice(*page->GetItems()[3]);
    EXPECT_EQ(Settings()->CampaignId(), 19u);
    EXPECT_TRUE(Settings()->Slot(Slot).options.cityManagement);
    EXPECT_EQ(Settings()->Slot(Slot).options.battleTimeLimit, 60u);
    EXPECT_EQ(Settings()->Slot(Slot).options.actionsPerTurn, 4u);
}

// The buttons show the limits configured, not the time or the actions left.
TEST_F(QuickCampaignScreenTest, TheButtonsShowTheConfiguredLimits)
{
    struct Case {
        u16 turnLimit;
        u16 battleLimit;
        f32 battleLeftMs;
        u8 actions;
        u8 actionsLeft;
        std::u16string turnLabel;
        std::u16string battleLabel;
        std::u16string actionsLabel;
    };
    // The second row has 20500 ms left of a 30 second battle and 2 actions left of 3, yet the
    // labels are 30s and the text for 3 actions. In the last row 50, 20 and 2 match no menu
    // option, so the three buttons show the no-limit text.
    const Case cases[] = {
        {60, 0, 0.0f, 0, 0, u"60s", Button(67), Button(67)},
        {0, 30, 20500.0f, 3, 2, Button(67), u"30s", Button(86)},
        {200, 45, 1.0f, 5, 0, u"200s", u"45s", Button(88)},
        {50, 20, 0.0f, 2, 2, Button(67), Button(67), Button(67)},
    };
    PushMenu();
    for (const Case& c : cases) {
        Settings()->SetTurnTimeLimit(c.turnLimit);
        Settings()->SetBattleTimeLimit(c.battleLimit);
        Settings()->SetBattleTimeLeft(c.battleLeftMs);
        Settings()->SetActionsPerTurn(c.actions);
        // SetActionsPerTurn fills the actions left, so it has to come before this loop, which
        // spends them one at a time: from 3 down to 2 takes one call, from 5 down to 0 takes five.
        while (Settings()->ActionsLeft() > c.actionsLeft)
            Settings()->UseAction();
        QuickCampaignScreen* page = OpenSetUp();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Label(*page, QuickCampaignScreen::TurnTime), c.turnLabel) << c.turnLimit;
        EXPECT_EQ(Label(*page, QuickCampaignScreen::BattleTime), c.battleLabel) << c.battleLimit;
        EXPECT_EQ(Label(*page, QuickCampaignScreen::Actions), c.actionsLabel) << u32{c.actions};
        // Opening the page must not write back what its buttons show: a turn limit of 50 is
        // labelled as no limit but stays 50.
        EXPECT_EQ(Settings()->TurnTimeLimit(), c.turnLimit) << "a limit without its option stays";
        EXPECT_EQ(Settings()->BattleTimeLimit(), c.battleLimit);
        EXPECT_EQ(Settings()->ActionsPerTurn(), c.actions);
        // Escape leaves without starting a game, so the slot is still empty when the next case
        // opens it.
        RealKey(SDL_SCANCODE_ESCAPE);
        EXPECT_NE(dynamic_cast<SlotSelectionScreen*>(Top()), nullptr) << "back to the slots";
    }
}

class QuickCampaignScreenShortTest : public QuickCampaignScreenTest {
protected:
    // The constructor runs before SetUp, so the height is in place before the fixture prepares the
    // screen.
    QuickCampaignScreenShortTest() { screenHeight = 600; }
};

TEST_F(QuickCampaignScreenShortTest, OnAShortScreenEveryControlFitsAndTheMenusOpen)
{
    QuickCampaignScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    const f32 bottom = GLayerManager::Instance()->ViewBottomEdge();
    const MenuSprites::Rect box = MenuSprites::QuadRect(page->CityManagementBox()->FocusSprite());
    // World y grows downwards here, so y + h is the lower edge of the box and has to stay below
    // the value of the view's bottom edge.
    EXPECT_LT(box.y + box.h, bottom);
    ClickButtonFace(*page->ChoiceButton(QuickCampaignScreen::TurnTime));
    // The turn-time menu has its own times: option 2 is 100 seconds. The stored value shows that
    // the click reached that option on the short screen.
    ChooseMenuOption(2);
    EXPECT_EQ(Settings()->TurnTimeLimit(), 100u);
    ClickBox(*page->CityManagementBox());
    EXPECT_TRUE(page->CityManagementBox()->IsChecked());
    DrawScreenshot("quick_set_up_600.png");
}

} // namespace
