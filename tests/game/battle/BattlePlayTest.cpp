// A battle turn played as the player plays it: real pointer and key events at the cells of the
// test screen in the real game loop, checked by the battlefield's state.
#include "game/battle/BattlePlayFixture.h"
#include "shell/Sprite.h"

#include <gtest/gtest.h>

namespace {

using battletest::BattleSetup;
using battletest::UnitPlacement;
using battletest::UnitValues;

constexpr u8 Human = 1;
constexpr u8 Computer = 0;

// The copy's side is overwritten, so one set of values such as Sturdy can serve units of both
// sides.
UnitPlacement HumanUnit(u8 column, u8 row, UnitValues v = {})
{
    v.side = Human;
    return {column, row, 3, v};
}

UnitPlacement ComputerUnit(u8 column, u8 row, UnitValues v = {})
{
    v.side = Computer;
    return {column, row, 1, v};
}

// Sturdy units: one die each way, so that nobody falls by chance.
constexpr UnitValues Sturdy{.move = 3, .meleeVsFoot = 1, .defence = 6, .strength = 10};

// Adds nothing to the fixture but a suite name, and BattleMenuTest builds on it. The tests share a
// pattern: a click gives an order, the state is checked while the order still plays, PlayOut runs
// frames until input is free again, and the result is checked. Units are numbered in the order of
// the setup list.
class BattlePlayTest : public BattlePlayFixture {};

// Follows one unit through a whole turn: walk, choice of target, strike, and the change of sides
// there and back.
TEST_F(BattlePlayTest, MoveNextToAnEnemyThenChooseItAndTheLastAbleUnitEndsTheTurn)
{
    auto& battle = Push({.units = {HumanUnit(2, 1, Sturdy), ComputerUnit(2, 5, Sturdy)}});
    BattleUnit& mover = battle.Unit(0);
    BattleUnit& enemy = battle.Unit(1);
    EXPECT_EQ(Ground().SelectedCell(), &Cell(2, 1)) << "battle hints show the first unit at the start";
    // Three moves from row 1 reach row 4, the cell next to the enemy.
    EXPECT_TRUE(Cell(2, 4).Reachable());
    EXPECT_FALSE(Cell(2, 5).Reachable()) << "an enemy's cell is not a destination";

    ClickCell(2, 4);
    // Move-then-attack: the arrow on the destination, plain markers on the cells between.
    EXPECT_EQ(Cell(2, 4).DecorationCount(), 1u);
    // The two cells between start and destination, at rows 2 and 3, have one marker each.
    EXPECT_EQ(Cell(2, 3).DecorationCount(), 1u);
    EXPECT_EQ(Cell(2, 2).DecorationCount(), 1u);
    // The unit's cell changes when the order is given, while its picture walks there over the
    // coming frames. PositionX is therefore checked after PlayOut.
    EXPECT_EQ(mover.Cell(), &Cell(2, 4)) << "the unit stands on its destination at once";
    EXPECT_EQ(ComputerTurnFlag, 1) << "no input while the order plays";
    EXPECT_FALSE(mover.Done());
    PlayOut();
    for (u8 row = 2; row <= 4; ++row)
        EXPECT_EQ(Cell(2, row).DecorationCount(), 0u) << "markers go as the picture passes, row " << +row;
    EXPECT_FLOAT_EQ(mover.PositionX(), Cell(2, 4).X());
    EXPECT_EQ(Ground().Mode(), BattleGround::ChoosingTarget);
    // Asserted because the next line reads the first element.
    ASSERT_EQ(Ground().TargetCells().size(), 1u);
    EXPECT_EQ(Ground().TargetCells()[0], &Cell(2, 5));
    EXPECT_TRUE(enemy.Flashing()) << "the enemies next to it flash";
    // The move alone does not finish the unit while a target is still on offer.
    EXPECT_FALSE(mover.Done());

    // Sound counts run from the start of the test, so the later check needs the number before the
    // attack.
    const u32 gongs = Count(SoundGong);
    ClickCell(2, 5);
    // Read before PlayOut, while the order has been given but the strike has not happened.
    EXPECT_EQ(Count(SoundSwords), 0u) << "the strike comes when the picture gets there";
    PlayOut();
    EXPECT_EQ(Count(SoundSwords), 1u);
    EXPECT_EQ(mover.Cell(), &Cell(2, 4)) << "a melee attack leaves the attacker where it stood";
    EXPECT_FLOAT_EQ(mover.PositionX(), Cell(2, 4).X()) << "and its picture walks back";
    // Its side had nothing left to do: the computer's turn came and went.
    EXPECT_EQ(Count(SoundGong), gongs + 2);
    EXPECT_EQ(battle.SideToMove(), Human);
    // Finishing its action was what ended the turn, so the flag has been set and cleared again by
    // now.
    EXPECT_FALSE(mover.Done()) << "a new turn";
}

// Two units show both halves of the rule: after the first has moved the turn goes on, and after
// the second it ends.
TEST_F(BattlePlayTest, MovingTheLastAbleUnitEndsTheTurnWithoutTheEndTurnKey)
{
    auto& battle = Push({.units = {HumanUnit(0, 0), HumanUnit(0, 2), ComputerUnit(5, 6)}});
    const u32 gongs = Count(SoundGong);
    ClickCell(0, 0);
    ClickCell(1, 0);
    PlayOut();
    // Still readable as done because the second unit keeps the turn from ending.
    EXPECT_TRUE(battle.Unit(0).Done());
    EXPECT_EQ(Ground().SelectedCell(), &Cell(0, 2)) << "the next able unit is shown";
    EXPECT_EQ(Count(SoundGong), gongs);
    // The second unit was selected by the game, so one click on the destination is enough.
    ClickCell(0, 4);
    PlayOut();
    // One gong for each change of side, so a full exchange adds two.
    EXPECT_EQ(Count(SoundGong), gongs + 2) << "the computer's turn, then the players' again";
    EXPECT_FALSE(battle.Unit(0).Done());
}

TEST_F(BattlePlayTest, WithoutBattleHintsNothingIsShownUntilTheKeysCycleTheUnits)
{
    // Has to come before Push, because with hints on the first unit is already selected when the
    // battle appears.
    GameModeSettings::Instance()->SetBattleHints(false);
    Push({.units = {HumanUnit(0, 0), HumanUnit(4, 1), ComputerUnit(5, 6)}});
    EXPECT_EQ(Ground().SelectedCell(), nullptr);
    EXPECT_EQ(Ground().Mode(), BattleGround::NothingSelected);
    // With nothing selected the cycle counts from the first able unit, so the first press lands on
    // the second one at (4, 1).
    RealKey(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Ground().SelectedCell(), &Cell(4, 1)) << "the unit after the first able one";
    EXPECT_TRUE(Cell(4, 2).Reachable()) << "its moves are shown although hints are off";
    RealKey(SDL_SCANCODE_LEFT);
    EXPECT_EQ(Ground().SelectedCell(), &Cell(0, 0));
    // One sound for each of the two key presses.
    EXPECT_EQ(Count(SoundButton3), 2u);
}

// Three clicks in one battle. The first two drop the selection without using up the unit, so it
// can be chosen again for the next.
TEST_F(BattlePlayTest, ClicksOnEnemiesAndBeyondTheReachDropOrAttack)
{
    auto& battle = Push({.units = {HumanUnit(2, 2, Sturdy), ComputerUnit(2, 4, Sturdy), ComputerUnit(2, 1, Sturdy)}});
    // An enemy two steps away that cannot be shot at: the selection is dropped.
    ClickCell(2, 4);
    EXPECT_EQ(Ground().SelectedCell(), nullptr);
    // The cell one step away was within reach, so dropping the selection also clears the reach
    // marks.
    EXPECT_FALSE(Cell(2, 3).Reachable());

    // An empty cell beyond the unit's reach: dropped, but the cell stays hovered.
    ClickCell(2, 2);
    // Asserted because the next click means something only if the unit is selected again.
    ASSERT_EQ(Ground().SelectedCell(), &Cell(2, 2));
    // Five rows away, and the unit has three moves.
    ClickCell(2, 7);
    EXPECT_EQ(Ground().SelectedCell(), nullptr);
    EXPECT_EQ(Ground().Mode(), BattleGround::NothingSelected);
    EXPECT_EQ(Ground().HoveredCell(), &Cell(2, 7));
    EXPECT_TRUE(Cell(2, 7).Highlighted());

    // An adjacent enemy: a melee attack from the unit's own cell.
    ClickCell(2, 2);
    ClickCell(2, 1);
    // Checked before PlayOut, while the marker is still there. No step is walked, so the unit's
    // own cell has none.
    EXPECT_EQ(Cell(2, 1).DecorationCount(), 1u) << "the arrow on the target only";
    EXPECT_EQ(Cell(2, 2).DecorationCount(), 0u);
    PlayOut();
    EXPECT_EQ(Count(SoundSwords), 1u);
    // Both sides keep their cells, which needs both to survive the exchange. The Sturdy values are
    // there for that.
    EXPECT_EQ(battle.Unit(0).Cell(), &Cell(2, 2));
    EXPECT_EQ(battle.Unit(2).Cell(), &Cell(2, 1));
}

// The second human unit keeps the turn from ending, so Done can still be read as true, and the
// second enemy keeps the battle from being over.
TEST_F(BattlePlayTest, AFallenEnemyLeavesItsCellAndItsDrawablesLeaveTheirLayers)
{
    // An attack of 12 meets a strength of 1. The fixture seeds the random numbers, so the outcome
    // repeats from run to run.
    constexpr UnitValues Strong{.move = 3, .meleeVsFoot = 12, .strength = 10};
    constexpr UnitValues Weak{.move = 3, .strength = 1};
    auto& battle = Push({.units = {HumanUnit(2, 2, Strong), HumanUnit(2, 4, Strong), ComputerUnit(2, 3, Weak),
                                   ComputerUnit(5, 6, Weak)}});
    BattleUnit& enemy = battle.Unit(2);
    ClickCell(2, 2);
    ClickCell(2, 3);
    PlayOut();
    ASSERT_FALSE(enemy.IsAlive());
    // The link between unit and cell is cut on both ends.
    EXPECT_EQ(Cell(2, 3).unit, nullptr);
    EXPECT_EQ(enemy.Cell(), nullptr);
    GLayerManager* layers = GLayerManager::Instance();
    // The unit object outlives its fall, so its sprite, badge and label can still be asked for and
    // looked up in their layers.
    EXPECT_FALSE(layers->Layer(5)->Contains(enemy.GetSprite()->Shape().Get())) << "the picture of a side-0 unit";
    EXPECT_FALSE(layers->Layer(6)->Contains(enemy.Badge()->Shape().Get()));
    EXPECT_FALSE(layers->Layer(6)->Contains(enemy.StrengthLabel().Get()));
    EXPECT_TRUE(battle.Unit(0).Done());
    // One step from the other unit on (2, 4), which the game has selected by itself.
    EXPECT_TRUE(Cell(2, 3).Reachable()) << "the freed cell is open to the next unit";
    EXPECT_FALSE(battle.Ground().BattleOver()) << "the other enemy still stands";
}

// The side has a single unit, so its fall in the exchange ends the battle at once. PlayOut must
// still return, and the defeat has to leave its sound, its counter and its picture.
TEST_F(BattlePlayTest, TheLastUnitFallingInItsOwnAttackLosesTheBattle)
{
    constexpr UnitValues Feeble{.move = 3, .strength = 1};
    // The enemy survives a weak attack and strikes back with 12 against a strength of 1.
    constexpr UnitValues Fierce{.move = 3, .meleeVsFoot = 12, .defence = 12, .strength = 10};
    auto& battle = Push({.units = {HumanUnit(2, 2, Feeble), ComputerUnit(2, 3, Fierce)}});
    ClickCell(2, 2);
    ClickCell(2, 3);
    PlayOut();
    ASSERT_FALSE(battle.Unit(0).IsAlive()) << "struck down by the counter-strike";
    EXPECT_EQ(Cell(2, 2).unit, nullptr);
    // The fallen unit was the selected one, so the selection has to be cleared together with the
    // cell.
    EXPECT_EQ(Ground().SelectedCell(), nullptr) << "a fallen unit is never shown as selected";
    EXPECT_TRUE(Ground().BattleOver());
    EXPECT_EQ(Count(SoundDefeat), 1u);
    EXPECT_EQ(GRankingManager::Instance()->Counter(1), 1u);
    EXPECT_NE(battle.Graphics().ResultPicture(), nullptr);
}

// The unit on (2, 2) is selected from the start. Pointing at a cell sets the cursor, the label and
// the cells shown in the panels, all without a click.
TEST_F(BattlePlayTest, ThePointerShowsWhatAClickThereWouldDo)
{
    constexpr UnitValues Archer{.unitClass = 4, .move = 3, .ranged = 1, .range = 4, .ammunition = 3, .strength = 10};
    Push({.terrain = {{0, 5, 2, 3}},
          .units = {HumanUnit(2, 2, Archer), ComputerUnit(2, 3), ComputerUnit(0, 2), HumanUnit(4, 4, Archer)}});
    // The real input gets a game input manager of its own: it is looked up after the first move.
    PointAt(5, 6);
    GInputManager* input = GInputManager::Instance();
    struct Case {
        u8 column, row;
        u8 cursor;
        const char16_t* label;
    };
    // A cell with a unit is labelled with the unit's name, a line break and the terrain. An empty
    // one gets a space and the terrain.
    for (const Case& c : {Case{2, 3, CursorFrames::Attack, u"Militia\nOpen plain"},
                          Case{2, 1, CursorFrames::Move, u" Open plain"},
                          Case{4, 4, CursorFrames::Pointer, u"Spearmen\nOpen plain"},
                          Case{0, 5, CursorFrames::Blocked, u" Woodland"}}) {
        PointAt(c.column, c.row);
        EXPECT_EQ(input->CursorFrame(), c.cursor) << +c.column << "," << +c.row;
        EXPECT_EQ(std::u16string(input->CursorLabel()->GetText()), c.label) << +c.column << "," << +c.row;
        // For the blocked cell just the cursor and the label are checked.
        if (c.cursor != CursorFrames::Blocked) {
            EXPECT_EQ(battle_->Panels().ShownCell(), &Cell(c.column, c.row));
            EXPECT_EQ(battle_->Panels().ShownReference(), &Cell(2, 2)) << "the exchange with the selected unit";
        }
    }
    // The first archer stands next to an enemy and cannot shoot; the second, two steps away, can.
    ClickCell(4, 4);
    // The enemy is the same as in the first case. With the other archer selected the cursor
    // changes, so it depends on the selected unit and not on the target alone.
    PointAt(2, 3);
    EXPECT_EQ(input->CursorFrame(), CursorFrames::RangedAttack);
}

// The numbers in the comments of these tests tell apart the cases of a secondary click. Where a
// menu opens, option 0 carries out the action and option 1 cancels.
class BattleMenuTest : public BattlePlayTest {};

// The cases share one battle and depend on its order: the archer selected in the first is the one
// that shoots in the second, and the other unit is able to act until the last.
TEST_F(BattleMenuTest, SecondaryClicksOfferTheActionThatFitsTheCell)
{
    constexpr UnitValues Archer{.unitClass = 4, .move = 3, .meleeVsFoot = 1, .defence = 6, .ranged = 1, .range = 4,
                                .ammunition = 3, .strength = 10};
    auto& battle = Push({.units = {HumanUnit(1, 1, Sturdy), HumanUnit(3, 1, Archer), ComputerUnit(1, 2, Sturdy),
                                   ComputerUnit(3, 4, Sturdy)}});
    BattleUnit& archer = battle.Unit(1);
    ContextMenuManager* menus = ContextMenuManager::Instance();

    // 1: another unit of the side to move: select it or cancel.
    RightClickCell(3, 1);
    // Asserted because the menu texts are read next.
    ASSERT_TRUE(menus->IsOpen());
    EXPECT_EQ(MenuText(0), u"Select");
    EXPECT_EQ(MenuText(1), u"Cancel");
    ChooseMenuOption(0);
    EXPECT_FALSE(menus->IsOpen());
    EXPECT_EQ(Ground().SelectedCell(), &Cell(3, 1));

    // 4: a ranged target of the selected unit: shoot.
    RightClickCell(3, 4);
    EXPECT_EQ(MenuText(0), u"Shoot");
    ChooseMenuOption(0);
    // The bow is heard as soon as the order is given, unlike the swords of a melee, which wait for
    // the picture to arrive.
    EXPECT_EQ(Count(SoundBow), 1u);
    PlayOut();
    EXPECT_TRUE(archer.Done());
    // One shot uses one of the three.
    EXPECT_EQ(archer.Ammunition(), 2);

    // 2: an empty cell the selected unit can reach: move here.
    ClickCell(1, 1);
    RightClickCell(0, 0);
    EXPECT_EQ(MenuText(0), u"Move here");
    ChooseMenuOption(1);
    // The unit stays able to act after the cancel, so it can still attack in the next case.
    EXPECT_EQ(battle.Unit(0).Cell(), &Cell(1, 1)) << "cancel does nothing";

    // 3: an adjacent melee target: attack.
    ClickCell(1, 1);
    RightClickCell(1, 2);
    EXPECT_EQ(MenuText(0), u"Attack");
    ChooseMenuOption(0);
    PlayOut();
    EXPECT_EQ(Count(SoundSwords), 1u);
}

// The second human unit is needed: without it the first unit's finish would end the turn, and its
// Done flag would be cleared again.
TEST_F(BattleMenuTest, SecondaryClicksWhileChoosingATargetOrElsewhereDropTheChoice)
{
    auto& battle = Push({.units = {HumanUnit(2, 1, Sturdy), HumanUnit(0, 0, Sturdy), ComputerUnit(2, 5, Sturdy)}});
    ContextMenuManager* menus = ContextMenuManager::Instance();
    // 6: a unit is selected and the pointer picks a cell of no use: the selection goes.
    RightClickCell(4, 7);
    // No action fits the cell, so the click takes effect directly and no menu opens.
    EXPECT_FALSE(menus->IsOpen());
    EXPECT_EQ(Ground().SelectedCell(), nullptr);
    EXPECT_FALSE(Cell(2, 2).Reachable());

    // 5: while choosing a target, a cell without one finishes the unit.
    ClickCell(2, 1);
    ClickCell(2, 4);
    PlayOut();
    ASSERT_EQ(Ground().Mode(), BattleGround::ChoosingTarget);
    // The enemy stands on (2, 5), so this cell is not among the offered targets.
    RightClickCell(3, 3);
    EXPECT_FALSE(menus->IsOpen());
    EXPECT_TRUE(battle.Unit(0).Done());
    EXPECT_EQ(Ground().Mode(), BattleGround::UnitSelected) << "the next able unit is shown";
    EXPECT_EQ(Ground().SelectedCell(), &Cell(0, 0));
}

// Differs from cancelling a move, which leaves the unit able to act. Here the unit has already
// walked and was choosing a target, so giving up the attack uses up its turn.
TEST_F(BattleMenuTest, CancellingTheAttackOnAnOfferedTargetFinishesTheUnit)
{
    auto& battle = Push({.units = {HumanUnit(2, 1, Sturdy), HumanUnit(0, 0, Sturdy), ComputerUnit(2, 5, Sturdy)}});
    ClickCell(2, 1);
    ClickCell(2, 4);
    PlayOut();
    ASSERT_EQ(Ground().Mode(), BattleGround::ChoosingTarget);
    RightClickCell(2, 5);
    EXPECT_EQ(MenuText(0), u"Attack");
    ChooseMenuOption(1);
    EXPECT_TRUE(battle.Unit(0).Done()) << "the offered target is reachable: cancel ends the unit's action";
    // The unit is finished without a strike.
    EXPECT_EQ(Count(SoundSwords), 0u);
    EXPECT_EQ(Ground().SelectedCell(), &Cell(0, 0));
}

// One unit on each side makes a single move enough to end a turn. The first side passes by key and
// the second by moving.
TEST_F(BattlePlayTest, InHotSeatEachSideMovesInTurnAndSeesItsOwnPathMarked)
{
    auto& battle = Push({.hotSeat = 1, .units = {HumanUnit(1, 1), ComputerUnit(1, 5)}});
    EXPECT_EQ(battle.SideToMove(), Human);
    EXPECT_EQ(Ground().ComputerSide(), Computer) << "the side that is not moving";
    RealKey(SDL_SCANCODE_RETURN);
    // One more frame for the change of side to take effect before it is checked.
    Tick();
    EXPECT_EQ(battle.SideToMove(), Computer);
    // The computer side here is whichever side is waiting, so it swaps at each turn.
    EXPECT_EQ(Ground().ComputerSide(), Human);
    EXPECT_EQ(Ground().Movement().OwnSide(), Human);
    // Against the computer this flag holds input back, so it has to stay clear when a person plays
    // the second side.
    EXPECT_EQ(ComputerTurnFlag, 0) << "the second player has the input";
    EXPECT_EQ(Ground().SelectedCell(), &Cell(1, 5));
    ClickCell(1, 3);
    // Both markers, on the destination and on the cell passed, are read before PlayOut, as they
    // vanish while the picture walks.
    EXPECT_EQ(Cell(1, 3).DecorationCount(), 1u) << "the second player's move is marked too";
    EXPECT_EQ(Cell(1, 4).DecorationCount(), 1u);
    PlayOut();
    EXPECT_EQ(battle.Unit(1).Cell(), &Cell(1, 3));
    EXPECT_EQ(battle.SideToMove(), Human) << "its last unit moved: the first player's turn";
}

} // namespace
