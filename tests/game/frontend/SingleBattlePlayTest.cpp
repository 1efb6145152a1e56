// A single battle as two players at one machine play it, by real pointer and key events through
// the game loop from the main menu: Multiplayer, single battle, one unit a side chosen through the
// slot menus and a unit list, the other slots emptied, a nation changed, start; both deployments,
// the fight until one unit falls, the click that leaves the result, and the set-up as it was, for a
// second battle fought the same way.
#include "battle/BattleGroundCreator.h"
#include "frontend/MainMenuScreen.h"
#include "frontend/MultiCampaignSelectionScreen.h"
#include "frontend/SingleBattleScreen.h"
#include "game/battle/BattleScreenFixture.h"
#include "SingleBattleSetUp.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "ui/DesignPixels.h"
#include "ui/MenuButton.h"
#include "ui/MenuCheckbox.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class SingleBattlePlayTest : public BattleScreenFixture {
protected:
    static IGameState* Top() { return GameStateManager::Instance()->Top(); }
    // Half-way down the button: the nation buttons' top edge lies under the slots' focus frames.
    void ClickButton(const MenuButton& button) { RealClick(button.X() + Px(10), button.Y() + Py(14)); }
    void ClickSlot(u32 slot)
    {
        RealClick(SingleBattleScreen::SlotX(slot) + Px(30), SingleBattleScreen::SlotY(slot) + Py(30));
    }
    static std::u16string ButtonText(u32 id) { return GameTexts::Instance()->ButtonText(id); }

    SingleBattleScreen* OpenSetUp()
    {
        return frontendtest::OpenSingleBattleSetUp(game, [this](const MenuButton& button) {
            RealFrame();
            ClickButton(button);
        });
    }
    // The side's first slot takes the first unit of the Barracks list (the slot menu's first row,
    // then Enter in the list); its other five slots are emptied through their menus.
    void ComposeOneUnitArmy(SingleBattleScreen& page, u8 side)
    {
        const u32 first = side * SingleBattleScreen::SlotsPerSide;
        ClickSlot(first);
        ASSERT_EQ(MenuText(0), ButtonText(16));
        ChooseMenuOption(0);
        ASSERT_NE(page.UnitList(), nullptr) << "the Barracks list opens";
        const u8 chosen = page.UnitList()->Ids()[0];
        RealFrame(); // the list on screen before the player answers it
        Enter();
        ASSERT_EQ(page.UnitList(), nullptr);
        EXPECT_EQ(page.SlotType(first), chosen);
    }
    // Empties the side's slots from first to last through their menus (a random slot offers
    // empty as its last option).
    void EmptySlots(SingleBattleScreen& page, u32 first, u32 last)
    {
        for (u32 slot = first; slot <= last; ++slot) {
            ClickSlot(slot);
            ASSERT_EQ(MenuText(4), ButtonText(53)) << "slot " << slot << ": a random slot offers empty last";
            ChooseMenuOption(4);
            EXPECT_EQ(page.SlotType(slot), SingleBattleScreen::EmptySlot) << "slot " << slot;
        }
    }
    // Start, both deployments, the fight to the fall of one unit, and the click that leaves.
    void FightOneBattle(SingleBattleScreen& page)
    {
        ClickButton(*page.StartButton());
        screen_ = dynamic_cast<BattleScreen*>(Top());
        ASSERT_NE(screen_, nullptr) << "Start opens the battle";
        EXPECT_EQ(screen_->ComputerSide(), 0) << "hot seat";
        RealFrame();
        TakeSeat(screen_->HumanNation());
        DeployBoth();
        ASSERT_EQ(screen_->GetPhase(), BattleScreen::Battle);
        ASSERT_EQ(screen_->FirstArmyUnits().size(), 1u);
        ASSERT_EQ(screen_->SecondArmyUnits().size(), 1u);
        BattleUnit& first = *screen_->FirstArmyUnits()[0];
        BattleUnit& second = *screen_->SecondArmyUnits()[0];
        FightByClicks(first, second);
        if (HasFatalFailure())
            return;
        const Sprite* result = screen_->Graphics()->ResultPicture();
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->Shape()->IsVisible());
        EXPECT_NE(first.IsAlive(), second.IsAlive()) << "one unit stands";
        Click(*(first.IsAlive() ? first : second).Cell());
        screen_ = nullptr;
        EXPECT_EQ(Top(), &page) << "a click on the result returns to the set-up";
    }

    using Slots = std::array<u32, SingleBattleScreen::SlotCount>;
    static Slots SlotsOf(const SingleBattleScreen& page)
    {
        Slots slots{};
        for (u32 i = 0; i < SingleBattleScreen::SlotCount; ++i)
            slots[i] = page.SlotType(i);
        return slots;
    }
};

TEST_F(SingleBattlePlayTest, TwoHotSeatBattlesFromTheMainMenuByRealEventsKeepTheComposition)
{
    SwitchOnFrameChecks();
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr) << "the single-battle button opens the set-up";
    for (u8 side : {0, 1}) {
        ComposeOneUnitArmy(*page, side);
        EmptySlots(*page, side * 6u + 1, side * 6u + 5);
    }
    ClickButton(*page->NationButton(1));
    ASSERT_EQ(MenuText(0), GameTexts::Instance()->NationName(16));
    ChooseMenuOption(0);
    ASSERT_EQ(page->Nation(1), 16);
    ASSERT_FALSE(HasFatalFailure());
    const Slots slots = SlotsOf(*page);
    const u8 layers = GLayerManager::Instance()->LayerCount();

    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        FightOneBattle(*page);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(page->Nation(0), 15);
        EXPECT_EQ(page->Nation(1), 16);
        EXPECT_EQ(SlotsOf(*page), slots) << "the composition is kept";
        EXPECT_FALSE(page->RiversCheckbox()->IsChecked());
        EXPECT_EQ(page->ArmyA(), nullptr);
        EXPECT_EQ(page->ArmyB(), nullptr);
        EXPECT_EQ(PlayersManager::Instance()->PlayerCount(), 0);
        EXPECT_EQ(GLayerManager::Instance()->LayerCount(), layers) << "the battle's layers are gone";
        for (AtlasId atlas : {25, 26, 27, 28, 29, 30})
            EXPECT_FALSE(GAtlasManager::Instance()->IsLoaded(atlas)) << "atlas " << +atlas;
        RealFrame();
    }

    RealKey(SDL_SCANCODE_ESCAPE);
    EXPECT_NE(dynamic_cast<MultiCampaignSelectionScreen*>(Top()), nullptr);
    EXPECT_EQ(PlayersManager::Instance()->PlayerCount(), 0);
    for (AtlasId atlas : {8, 9})
        EXPECT_FALSE(GAtlasManager::Instance()->IsLoaded(atlas)) << "atlas " << +atlas;
}

// The battle fields exactly the slots that hold a unit, chosen or random, at either height: side A
// with one chosen unit, one slot left random and four emptied deploys two; side B, untouched (six
// random slots, as a new set-up starts), deploys six.
class SingleBattleFieldedUnits : public SingleBattlePlayTest, public ::testing::WithParamInterface<i32> {
protected:
    SingleBattleFieldedUnits() { screenHeight = GetParam(); }
};

TEST_P(SingleBattleFieldedUnits, EachSideFieldsTheUnitsItsSlotsHold)
{
    SingleBattleScreen* page = OpenSetUp();
    ASSERT_NE(page, nullptr);
    ComposeOneUnitArmy(*page, 0);
    EmptySlots(*page, 2, 5); // slot 1 stays random
    ASSERT_FALSE(HasFatalFailure());
    ClickButton(*page->StartButton());
    screen_ = dynamic_cast<BattleScreen*>(Top());
    ASSERT_NE(screen_, nullptr) << "Start opens the battle";
    RealFrame();
    EXPECT_EQ(screen_->FirstArmyUnits().size(), 2u);
    EXPECT_EQ(screen_->SecondArmyUnits().size(), 6u);
}

INSTANTIATE_TEST_SUITE_P(BothHeights, SingleBattleFieldedUnits, ::testing::Values(768, 600));

} // namespace
