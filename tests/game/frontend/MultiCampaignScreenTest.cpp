// The hot-seat set-up as two players at one machine use it, by real pointer and key events through
// the game loop: Multiplayer on the main menu, the chooser's hot-seat button, an empty save slot,
// the set-up with both boxes ticked and campaign 12 chosen; "Loading...", the map with both humans
// chosen on the card, a round in which the second human reads its briefing at its first turn, the
// options kept in the slot's record of settings.sav, and leaving back to the main menu.
#include "../screens/CampaignMapPlay.h"
#include "../screens/MapRecorder.h"
#include "SetUpPageFixture.h"
#include "../ui/LayoutRects.h"
#include "frontend/CampaignListItem.h"
#include "frontend/MultiCampaignScreen.h"
#include "frontend/MultiCampaignSelectionScreen.h"
#include "ui/ChooseHumanPlayerCard.h"
#include "ui/MenuList.h"
#include "ui/MenuWidgetGroup.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFileBytes;

class MultiCampaignScreenTest : public SetUpPageFixture {
protected:
    // Main menu, Multiplayer, the hot-seat button, then an empty slot (slot 2).
    MultiCampaignScreen* OpenSetUp()
    {
        MainMenuScreen* menu = PushMenu();
        ClickButtonFace(*menu->Button(1));
        auto* chooser = dynamic_cast<MultiCampaignSelectionScreen*>(Top());
        EXPECT_NE(chooser, nullptr) << "the chooser";
        if (!chooser)
            return nullptr;
        EXPECT_TRUE(Settings()->IsMultiplayer());
        ClickButtonFace(*chooser->HotSeatButton());
        return OpenFromEmptySlot<MultiCampaignScreen>(Slot, 3);
    }
    static std::u16string Description(const MultiCampaignScreen& page) { return page.Description()->GetText(); }
    static std::u16string CampaignDescription(u32 id)
    {
        return GameTexts::Instance()->CampaignDescription(static_cast<u8>(id));
    }

    static constexpr u8 Slot = 2;
};

TEST_F(MultiCampaignScreenTest, TwoPlayersStartAnAlliedCampaignPlayARoundAndLeaveToTheMenu)
{
    MultiCampaignScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr) << "the empty slot opens the hot-seat set-up";
    EXPECT_EQ(Settings()->GameMode(), 3u);
    EXPECT_EQ(Settings()->CurrentSlot(), Slot);
    EXPECT_FALSE(Settings()->LoadingSavedGame());
    ASSERT_EQ(page->GetItems().size(), 5u);
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(CampaignListItem::CampaignOf(page->GetItems()[i]), MultiCampaignScreen::Campaigns[i]);
    EXPECT_EQ(Description(*page), CampaignDescription(10)) << "campaign 10's description at once";
    EXPECT_FALSE(page->AllianceBox()->IsChecked());
    EXPECT_FALSE(page->SecondBox()->IsChecked());
    EXPECT_EQ(std::u16string(page->Title()->GetText()), GameTexts::Instance()->MenuText(4));

    ClickBox(*page->AllianceBox());
    ClickBox(*page->SecondBox());
    const ListItem& row = *page->GetItems()[2];
    PointAt(row);
    EXPECT_EQ(Description(*page), CampaignDescription(12)) << "the pointer selects the row";
    EXPECT_EQ(page->LaunchState(), CampaignLaunch::Idle);
    DrawScreenshot("hot_seat_set_up.png");

    // A click on the row only chooses it; the next one starts it: the notice is drawn once
    // before the map comes.
    ClickRow(row);
    EXPECT_EQ(page->LaunchState(), CampaignLaunch::Idle);
    EXPECT_EQ(page->List()->MarkerSprite()->Shape()->IsVisible(), true) << "the chosen row is marked";
    ClickRow(row);
    EXPECT_EQ(Top(), page);
    EXPECT_EQ(BusyStateNotifier::Instance()->GetState(), BusyShown);
    DrawScreenshot("hot_seat_loading.png");
    RealFrame();
    auto* map = dynamic_cast<CampaignMapScreen*>(Top());
    ASSERT_NE(map, nullptr) << "the map follows on the next frame";
    EXPECT_EQ(map->DataName(), "UQuelmar");
    ASSERT_TRUE(map->Error().empty()) << map->Error();
    EXPECT_EQ(Settings()->GameMode(), 3u);
    EXPECT_EQ(Settings()->CampaignId(), 12u);
    EXPECT_TRUE(Settings()->HumanAlliance());
    EXPECT_TRUE(Settings()->ReservedOption());
    EXPECT_TRUE(Settings()->Slot(Slot).options.humanAlliance);
    EXPECT_TRUE(Settings()->Slot(Slot).options.reservedOption);

    // Both nations are chosen on the card; the first human reads its briefing and ends its turn.
    ASSERT_TRUE(RUSureDialog::Instance()->IsShown());
    ASSERT_NE(dynamic_cast<ChooseMultiHumanPlayerCard*>(RUSureDialog::Instance()->OpenCard()), nullptr);
    const MapRecorder recorder;
    RealKey(SDL_SCANCODE_RETURN);
    const std::vector<Player*>& humans = PlayersManager::Instance()->HumanPlayers();
    ASSERT_EQ(humans.size(), 2u);
    EXPECT_EQ(map->CurrentPlayer(), humans.front());
    const std::u16string briefing = GameTexts::Instance()->OtherText(46);
    EXPECT_EQ(recorder.CardsSaying(briefing), 1u);
    CloseDialogs();
    RealKey(SDL_SCANCODE_RETURN);
    RealKey(SDL_SCANCODE_RETURN);
    campaignplay::PassComputerTurns(*map, [this] { RealFrame(); });
    EXPECT_EQ(map->CurrentPlayer(), humans.back()) << "the second human's turn";
    EXPECT_EQ(recorder.CardsSaying(briefing), 2u) << "the second human reads its briefing";

    // The autosave wrote settings.sav: the slot's record holds both options, bit for bit.
    const std::optional<std::vector<u8>> written = ReadFileBytes(SettingsPath());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, Settings()->SerializeToBytes());
    GameModeSettings decoded;
    ASSERT_TRUE(decoded.DeserializeFrom(*written));
    const GameModeSettings::SlotDescription& slot = decoded.Slot(Slot);
    EXPECT_EQ(slot.campaignId, 12u);
    EXPECT_EQ(slot.gameMode, 3u);
    EXPECT_TRUE(slot.options.humanAlliance);
    EXPECT_TRUE(slot.options.reservedOption);
    EXPECT_FALSE(slot.options.specialRules);

    CloseDialogs();
    RealKey(SDL_SCANCODE_ESCAPE);
    RealKey(SDL_SCANCODE_RETURN);
    RealFrame();
    EXPECT_EQ(Stack()->Size(), 1u);
    EXPECT_NE(dynamic_cast<MainMenuScreen*>(Top()), nullptr) << "leaving lands on the main menu";
}

// Escape goes back to the slots; a new visit starts with both boxes clear, and a start with them
// clear stores no alliance and no second option, whatever a game before left.
TEST_F(MultiCampaignScreenTest, ClearBoxesStoreNeitherOptionAndEscapeGoesBackToTheSlots)
{
    MultiCampaignScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    ClickBox(*page->AllianceBox());
    RealKey(SDL_SCANCODE_ESCAPE);
    ASSERT_NE(dynamic_cast<SlotSelectionScreen*>(Top()), nullptr) << "back to the slots";

    Settings()->SetHumanAlliance(true);
    Settings()->SetReservedOption(true);
    page = OpenFromEmptySlot<MultiCampaignScreen>(Slot, 3);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->AllianceBox()->IsChecked()) << "a new visit starts clear";
    ClickRowTwice(*page->GetItems()[0]);
    EXPECT_EQ(page->LaunchState(), CampaignLaunch::Pushing);
    EXPECT_EQ(Settings()->CampaignId(), 10u);
    EXPECT_FALSE(Settings()->HumanAlliance());
    EXPECT_FALSE(Settings()->Slot(Slot).options.humanAlliance);
    EXPECT_FALSE(Settings()->Slot(Slot).options.reservedOption);
    EXPECT_EQ(Settings()->GameType(), 0u);
}

class MultiCampaignScreenShortTest : public MultiCampaignScreenTest {
protected:
    MultiCampaignScreenShortTest() { screenHeight = 600; }
};

TEST_F(MultiCampaignScreenShortTest, OnAShortScreenTheBoxesAndRowsFitAndWork)
{
    MultiCampaignScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    const f32 bottom = GLayerManager::Instance()->ViewBottomEdge();
    const MenuSprites::Rect box = MenuSprites::QuadRect(page->SecondBox()->FocusSprite());
    EXPECT_LT(box.y + box.h, bottom);
    const ListItem& last = *page->GetItems().back();
    EXPECT_LT(last.y + last.height, bottom);
    for (MenuCheckbox* box : {page->AllianceBox(), page->SecondBox()})
        EXPECT_LT(layouttest::LabelOffCentre(*box), 5.0f) << "the label runs level with its box";
    ClickBox(*page->SecondBox());
    EXPECT_TRUE(page->SecondBox()->IsChecked());
    PointAt(last);
    EXPECT_EQ(Description(*page), CampaignDescription(14));
    DrawScreenshot("hot_seat_set_up_600.png");
}

} // namespace
