// The armies management screen and the map modes around it, played with real clicks, right-button
// drags, keys and the bottom menu's buttons: a garrison split into a new army that is then placed
// next to its city, swaps, disbands and undo, the recruit in training, the army cap, and the turn
// time closing the screen without losing a unit.
#include "ArmyScreensFixture.h"
#include "screens/ArmyPositioningMode.h"
#include "screens/SplitArmiesMode.h"

namespace {

// Unit types of the tests' armies (any nation's atlas draws them).
constexpr UnitTypeId A = 0, B = 3, C = 6, D = 9, E = 12;
// Stands for a row without a unit. While the screen is open each army is padded with these to six
// rows; closing it strips them again.
constexpr UnitTypeId Empty = UnitTypes::Empty;

// Adds two helpers to the shared fixture: one counts the notices sent to the computer players
// about an army, the other makes an exchange by clicks. The tests compare unit types in row order,
// so a unit in the wrong row fails as surely as a lost one.
class ArmiesManagementScreenTest : public ArmyScreensFixture {
protected:
    u32 NoticesAbout(const Army* army) const
    {
        // Armies are matched by address, so notices about other armies do not disturb the count.
        u32 count = 0;
        for (const AINotice& notice : AIManager::Instance()->Notices())
            count += notice.subject == army ? 1 : 0;
        return count;
    }
    // Both lists: the left row, then the right row.
    void SwapRows(u8 left, u8 right)
    {
        // The first click only selects; the second, in the other list, completes the exchange. If
        // one of the rows is empty, the exchange amounts to a move.
        ClickLeftRow(left);
        ClickRightRow(right);
    }
};

} // namespace

// Follows a split from start to end: the new army is filled on the screen, held as pending by the
// positioning mode, and put on the map only by the click on a candidate hex.
TEST_F(ArmiesManagementScreenTest, AGarrisonOfFourFormsATwoUnitArmyThatIsPlacedNextToItsCity)
{
    City& city = HumanCity();
    Army& garrison = *city.Garrison();
    SetUnits(garrison, {A, B, C, D});
    // The flag is true where a garrison takes part, and false for armies in the field.
    Controller().ToSplitArmiesMode(&garrison, true);
    RealFrame();
    ArmiesManagementScreen& screen = Management();
    EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{A, B, C, D, Empty, Empty}));
    EXPECT_EQ(TypesOf(*screen.RightArmy()), std::vector<UnitTypeId>(6, Empty));
    Screenshot("army_management_screen_garrison.png");

    // Each swap trades a unit for the placeholder opposite, so A and B leave gaps in rows 0 and 1
    // and C and D keep their rows.
    SwapRows(0, 0);
    SwapRows(1, 1);
    EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{Empty, Empty, C, D, Empty, Empty}));
    EXPECT_EQ(TypesOf(*screen.RightArmy()), (std::vector<UnitTypeId>{A, B, Empty, Empty, Empty, Empty}));
    EXPECT_TRUE(screen.Changed());
    Screenshot("army_management_screen_swapped.png");

    ConfirmWith(ArmiesManagementScreen::NewArmyMessage, true);
    ASSERT_EQ(Stack()->Top(), map_);
    ArmyPositioningMode& positioning = Modes().Positioning();
    ASSERT_EQ(&Modes().Current(), &positioning);
    ASSERT_NE(positioning.PendingArmy(), nullptr);
    EXPECT_EQ(TypesOf(*positioning.PendingArmy()), (std::vector<UnitTypeId>{A, B}));
    EXPECT_EQ(positioning.SourceHex(), city.Hex());
    // Closing the screen removes the gaps: Empty, Empty, C, D, Empty, Empty becomes C, D.
    EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{C, D}));
    // Must stop the test when empty: the loop below would check nothing and front() would have no
    // element.
    ASSERT_FALSE(positioning.Candidates().empty());
    for (const CampaignNode* hex : positioning.Candidates())
        EXPECT_TRUE(hex->HasFlag(CampaignNodeFlag::Highlighted));
    Rest();
    Screenshot("army_positioning.png");

    // Refers to the map node itself, not to the list entry, so it can still be read after the
    // click has ended the positioning mode.
    CampaignNode& target = *positioning.Candidates().front();
    ClickHex(target.coord);
    EXPECT_TRUE(Modes().IsDefault());
    ASSERT_NE(target.army, nullptr);
    EXPECT_EQ(TypesOf(*target.army), (std::vector<UnitTypeId>{A, B}));
    EXPECT_EQ(target.army->movementLeft, 0) << "a new army has spent its turn";
    // The highlight belongs to the choice of a hex and must go when the choice is made.
    EXPECT_FALSE(target.HasFlag(CampaignNodeFlag::Highlighted));
    EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{C, D}));
}

// Separates the two kinds of change: swaps can be undone, a disband cannot. The undo must restore
// the rows' places on screen as well as their order.
TEST_F(ArmiesManagementScreenTest, UndoBringsEveryUnitBackToItsRowButADisbandedRowStaysEmpty)
{
    const HexCoord hex = OpenHex();
    Army& first = HumanArmyAt(hex, {A, B, C});
    Army& second = HumanArmyAt(NextTo(hex), {D, E});
    // Taken before the screen opens, so that only notices caused by the exchange are counted.
    const u32 noticesBefore = NoticesAbout(&first);
    Controller().ToMergeArmiesMode(&first, &second, false);
    RealFrame();
    ArmiesManagementScreen& screen = Management();

    // Disband the second unit: a card asks, OK empties its row in place.
    ClickLeftRow(1);
    ClickButton(BottomMenu::Corner);
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), Message(ArmiesManagementScreen::DisbandMessage));
    Enter();
    EXPECT_EQ(TypesOf(first), (std::vector<UnitTypeId>{A, Empty, C, Empty, Empty, Empty}));
    EXPECT_FALSE(screen.Changed()) << "a disband is no exchange";

    // Swaps, by clicks and by a right-button drag, then undo.
    SwapRows(0, 1);
    // After the click swap the armies hold E, Empty, C and D, A. Dragging C onto D then gives E,
    // Empty, D and C, A.
    RightDrag(MiddleOf(*first.Units()[2]), MiddleOf(*second.Units()[0]));
    EXPECT_EQ(TypesOf(first), (std::vector<UnitTypeId>{E, Empty, D, Empty, Empty, Empty}));
    EXPECT_EQ(TypesOf(second), (std::vector<UnitTypeId>{C, A, Empty, Empty, Empty, Empty}));
    // Undo takes back both swaps at once, not just the last one; row 1 stays empty because B was
    // disbanded.
    ClickButton(BottomMenu::Middle);
    EXPECT_EQ(TypesOf(first), (std::vector<UnitTypeId>{A, Empty, C, Empty, Empty, Empty}));
    EXPECT_EQ(TypesOf(second), (std::vector<UnitTypeId>{D, E, Empty, Empty, Empty, Empty}));
    for (u8 row = 0; row < 6; ++row) {
        // Each list is a grid of three columns and two lines. Row 4, for example, lies at column 4
        // % 3 = 1, so 123 design units from the left edge, and on the second line, 138 down.
        EXPECT_FLOAT_EQ(first.Units()[row]->x, screen.LeftListX() + MenuSprites::PlainX(123 * (row % 3))) << int(row);
        EXPECT_FLOAT_EQ(second.Units()[row]->y, screen.ListsY() + MenuSprites::PlainY(row < 3 ? 0 : 138)) << int(row);
    }

    // A merge confirms with its own question; the armies keep what they hold, without placeholders.
    ConfirmWith(ArmiesManagementScreen::MergeMessage, true);
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(TypesOf(first), (std::vector<UnitTypeId>{A, C}));
    EXPECT_EQ(TypesOf(second), (std::vector<UnitTypeId>{D, E}));
    // The swaps had been undone before this confirmation, yet the movement still drops to 0.
    EXPECT_EQ(first.movementLeft, 0) << "a confirmed exchange spends the turn";
    EXPECT_EQ(NoticesAbout(&first), noticesBefore + 1) << "the computer players hear once of each changed army";
    // Compared with a fixed 1 rather than a difference, so this army must have had no notice
    // before the exchange.
    EXPECT_EQ(NoticesAbout(&second), 1u);
}

// The unit still being trained is shown in the garrison's last row as a preview only. It must take
// no part in swaps or disbands, and must not remain in the garrison once the screen closes.
TEST_F(ArmiesManagementScreenTest, TheRecruitInTrainingIsAFadedRowThatCannotBeSwappedOrDisbandedAndLeavesWithTheScreen)
{
    City& city = HumanCity();
    Army& garrison = *city.Garrison();
    SetUnits(garrison, {A, B, C});
    // Gold and population are raised so that neither keeps the city from starting a recruitment.
    CitiesManager::Instance()->AddGold(human_, 5000, true);
    city.SetPopulation(50);
    // Tries the types in order until the city accepts one, so the test does not depend on which
    // unit this city can train; the accepted type is read back below.
    for (UnitTypeId type = 0; type < UnitTypes::Count && !city.HasTask(); ++type)
        city.StartRecruitment(type, false, false);
    ASSERT_EQ(city.Task(), RecruitmentTask) << "the city can train a unit";
    const UnitTypeId recruit = city.TaskUnit();
    Army& army = HumanArmyAt(NextTo(city.Hex()), {D, E});
    Controller().ToMergeArmiesMode(&army, &garrison, true);
    RealFrame();
    ArmiesManagementScreen& screen = Management();
    UnitLite* preview = screen.RecruitPreview();
    ASSERT_NE(preview, nullptr);
    // The three real units come first and placeholders fill the gap, so the preview is at index 5,
    // the row clicked below.
    EXPECT_EQ(garrison.Units().back(), preview) << "the sixth row of the garrison";
    EXPECT_EQ(preview->type, recruit);
    ASSERT_NE(preview->UnitSprite(), nullptr);
    EXPECT_EQ(preview->UnitSprite()->GetMaterial()->background.a, 180) << "drawn faded";
    Screenshot("army_management_screen_recruit.png");

    // Clicked, then a unit of the other army: nothing moves. Disbanding it asks nothing.
    ClickRightRow(5);
    // The clicks run right then left, the reverse of SwapRows, so the recruit is the row selected
    // first.
    ClickLeftRow(0);
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{D, E, Empty, Empty, Empty, Empty}));
    EXPECT_FALSE(screen.Changed());
    ClickRightRow(5);
    // The same button opens the disband card for an ordinary unit.
    ClickButton(BottomMenu::Corner);
    EXPECT_FALSE(Dialog()->IsShown());

    // Escape clears the selection, then confirms; nothing was exchanged.
    Escape();
    EXPECT_FALSE(Dialog()->IsShown());
    Escape();
    ASSERT_TRUE(Dialog()->IsShown());
    EXPECT_EQ(CardText(), Message(ArmiesManagementScreen::NoNewArmyMapMessage));
    Enter();
    ASSERT_EQ(Stack()->Top(), map_);
    // The preview row has gone with the placeholders; leaving it in would give the city a unit it
    // has not finished training.
    EXPECT_EQ(TypesOf(garrison), (std::vector<UnitTypeId>{A, B, C}));
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{D, E}));
    EXPECT_EQ(army.movementLeft, army.movementPerTurn) << "closing without an exchange costs nothing";
}

// A split may not leave the original army without units. The question is still asked, and only
// after the confirmation do the units go back, so no army waits to be placed.
TEST_F(ArmiesManagementScreenTest, ASplitThatMovesEveryUnitGivesThemAllBack)
{
    Army& army = HumanArmyAt(OpenHex(), {A, B});
    Controller().ToSplitArmiesMode(&army, false);
    RealFrame();
    SwapRows(0, 0);
    SwapRows(1, 1);
    EXPECT_EQ(TypesOf(army), std::vector<UnitTypeId>(6, Empty));
    ConfirmWith(ArmiesManagementScreen::NewArmyMessage, true);
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(Modes().IsDefault()) << "no army to place";
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{A, B}));
    // The original army must still be the one registered on its hex, not a replacement with the
    // same units.
    EXPECT_EQ(ArmiesManager::Instance()->ArmyAt(army.Position()), &army);
}

// The cap concerns only new armies: a split is refused at confirmation, while a merge between two
// existing armies goes through.
TEST_F(ArmiesManagementScreenTest, AtTheArmyCapANewArmyIsRefusedButAMergeIsAsked)
{
    const HexCoord hex = OpenHex();
    Army& army = HumanArmyAt(hex, {A, B});
    Army& other = HumanArmyAt(NextTo(hex), {C});
    // Both armies are created first, since none can be added once the cap is reached.
    FillArmyCap();
    ASSERT_FALSE(ArmiesManager::Instance()->CanCreateArmy(human_));

    Controller().ToSplitArmiesMode(&army, false);
    RealFrame();
    SwapRows(0, 0);
    ConfirmWith(ArmiesManagementScreen::ArmyCapMessage, true);
    ASSERT_NE(Top<ArmiesManagementScreen>(), nullptr) << "the screen stays: the player can swap back";
    // The same two rows again: A returns from the right list to its old row, the right army is
    // empty, and the screen can close without forming an army.
    SwapRows(0, 0);
    ConfirmWith(ArmiesManagementScreen::NoNewArmyMapMessage, true);
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{A, B}));

    Controller().ToMergeArmiesMode(&army, &other, false);
    RealFrame();
    SwapRows(0, 0);
    ConfirmWith(ArmiesManagementScreen::MergeMessage, true);
    ASSERT_EQ(Stack()->Top(), map_);
    // Only the first rows traded places: A, B and C become C, B and A.
    EXPECT_EQ(TypesOf(army), (std::vector<UnitTypeId>{C, B}));
    EXPECT_EQ(TypesOf(other), (std::vector<UnitTypeId>{A}));
}

// A failed drop must leave nothing behind: no exchange, no selection, no row still held by the
// pointer, and the sprite back where it started.
TEST_F(ArmiesManagementScreenTest, ARightDragDroppedOnNothingOrInItsOwnListPutsTheRowBackAndAClickOnNothingSelectsNothing)
{
    const HexCoord hex = OpenHex();
    Army& first = HumanArmyAt(hex, {A, B});
    Army& second = HumanArmyAt(NextTo(hex), {C});
    Controller().ToMergeArmiesMode(&first, &second, false);
    RealFrame();
    ArmiesManagementScreen& screen = Management();
    UnitLite& row = *first.Units()[0];
    // Recorded before the first drag, so both drops are measured against the untouched position.
    const Ostrel::Vector2 home = row.UnitSprite()->Shape()->GetPosition();
    // Halfway between the lists' left edges, and raised 60 design units above their top so that
    // the point lies on no row.
    const Ostrel::Vector2 between{0.5f * (screen.LeftListX() + screen.RightListX()), screen.ListsY() - MenuSprites::PlainY(60)};
    const struct {
        const char* where;
        Ostrel::Vector2 to;
    } drops[] = {{"between the lists", between}, {"in its own list", MiddleOf(*first.Units()[4])}};
    // The second drop aims at an empty row of the same list: even there the unit does not move
    // over. Both cases use the same armies, so the first must leave them unchanged.
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.where);
        RightDrag(MiddleOf(row), drop.to);
        EXPECT_EQ(TypesOf(first), (std::vector<UnitTypeId>{A, B, Empty, Empty, Empty, Empty}));
        EXPECT_EQ(TypesOf(second), (std::vector<UnitTypeId>{C, Empty, Empty, Empty, Empty, Empty}));
        EXPECT_FALSE(screen.LeftList()->HasSelection());
        EXPECT_FALSE(screen.RightList()->HasSelection());
        EXPECT_EQ(screen.DraggedRow(), nullptr);
        const Ostrel::Vector2 now = row.UnitSprite()->Shape()->GetPosition();
        EXPECT_FLOAT_EQ(now.x, home.x);
        EXPECT_FLOAT_EQ(now.y, home.y);
    }
    // A left click between the lists selects nothing.
    ClickAt(between);
    EXPECT_FALSE(screen.LeftList()->HasSelection());
    EXPECT_FALSE(screen.RightList()->HasSelection());
    EXPECT_FALSE(screen.Changed());
}

// Time running out must undo a split that was never confirmed: the unit already moved to the new
// army returns, and the movement is not spent.
TEST_F(ArmiesManagementScreenTest, TheTurnTimeClosesTheScreenAndANewArmyLeftUnplacedLosesNoUnit)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetTurnTimeLimit(60);
    settings->RestartTurnTimer();
    Army& army = HumanArmyAt(OpenHex(), {A, B, C});
    // A set value, so that the later checks can tell kept movement from spent movement, which
    // would be 0.
    army.movementLeft = 5;
    Controller().ToSplitArmiesMode(&army, false);
    RealFrame();
    // B moves to the new army, leaving A, Empty, C behind; B is the unit that could be lost.
    SwapRows(1, 0);
    // The new army's question, cancelled: that costs no movement.
    ConfirmWith(ArmiesManagementScreen::NewArmyMessage, false);
    EXPECT_EQ(army.movementLeft, 5);
    // Ends the turn's time directly instead of waiting out the 60 set above.
    settings->SetTurnTimeLeft(0.0f);
    RealFrame();
    RealFrame();
    ASSERT_EQ(Stack()->Top(), map_);
    EXPECT_TRUE(Modes().IsDefault());
    EXPECT_EQ(Modes().Positioning().PendingArmy(), nullptr);
    std::vector<UnitTypeId> types = TypesOf(army);
    // Only the set of units matters here, not the row B returns to. A, B and C have rising type
    // numbers, so the sorted list can be compared directly.
    std::sort(types.begin(), types.end());
    EXPECT_EQ(types, (std::vector<UnitTypeId>{A, B, C})) << "every unit is back in its army";
    EXPECT_EQ(army.movementLeft, 5) << "the army has the movement it had before the split";
}
