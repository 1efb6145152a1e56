// The end of a battle: the victory check after a death, seen from the local player or in hot seat
// from the side to move, its sounds and ranking counters; and the tactical AI's orders, which are
// played out and hand the turn back to it.
#include "battle/BattleCombat.h"
#include "battle/ComputerTurnFlag.h"
#include "battle/TacticalAI.h"
#include "campaign/Army.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/battle/BattleTestSupport.h"
#include "shell/GLayerManager.h"
#include "ui/UiFeedback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;

// Shared ground for the tests below. Sounds are caught as ids in a list instead of being judged by
// ear, and process-wide state is put back after each test so that none leaks into the next.
class BattleResultsTest : public testing::Test {
protected:
    void SetUp() override
    {
        GLayerManager::Instance()->AddLayers(10);
        UiFeedback::SetEffectObserver([this](SoundEffectId id) { effects.push_back(id); });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it has to be replaced by an empty one before the
        // fixture is destroyed; a later sound would otherwise write into a dead list.
        UiFeedback::SetEffectObserver({});
        GLayerManager::DeleteInstance();
        // The flag is a global and the victory test sets it to 1; a failed test could leave it so.
        ComputerTurnFlag = 0;
    }
    // Searches everything recorded since the list was last emptied, so a test that plays several
    // battles must clear it between them.
    bool Played(SoundEffectId id) const { return std::find(effects.begin(), effects.end(), id) != effects.end(); }
    static u32 Counter(u32 index) { return GRankingManager::Instance()->Counter(index); }

    std::vector<SoundEffectId> effects;
};

// Without hot seat the outcome is judged for side 1, whoever is moving; in hot seat it is judged
// for the side to move. The second and third cases show the difference: side 0 moves and side 1
// falls in both, which is a defeat without hot seat and a victory with it.
TEST_F(BattleResultsTest, TheLastUnitOfASideEndsTheBattleSeenFromTheLocalPlayer)
{
    struct Case {
        const char* what;
        u8 hotSeat;
        u8 sideToMove;
        u8 fallenSide; // every unit of this side falls
        bool won;
    };
    // The second army side is 0 (the computer's against the computer).
    for (const Case& c : {Case{"the computer's army falls", 0, 1, 0, true},
                          Case{"the player's army falls", 0, 0, 1, false},
                          Case{"hot seat, side 0 moves, side 1 falls", 1, 0, 1, true},
                          Case{"hot seat, side 0 moves, side 0 falls", 1, 0, 0, false},
                          Case{"hot seat, side 1 moves, side 0 falls", 1, 1, 0, true}}) {
        // A new board for each case, since a battle that is over must not carry into the next. The
        // counters are compared with 1 and 0, not with running totals.
        BattleBoard board(0, 7, c.hotSeat);
        BattleGround& ground = board.ground;
        // Without this the victory sound of the first case would still be found in the second,
        // which expects a defeat.
        effects.clear();
        BattleUnit& a = board.Put(0, 0, UnitValues{.side = 0});
        BattleUnit& b = board.Put(5, 6, UnitValues{.side = 1});
        // Set beforehand so that the zero expected at the end proves that finishing the battle
        // clears it.
        ComputerTurnFlag = 1;
        ground.Update(c.sideToMove);
        EXPECT_FALSE(ground.BattleOver()) << c.what << ": no death, no check";
        (c.fallenSide == 0 ? a : b).SetStrength(0);
        // The check has to be asked for. The strength must already be 0 at this point, because the
        // next Update counts who is left and takes the request back.
        ground.RaiseUnitDied();
        ground.Update(c.sideToMove);
        EXPECT_TRUE(ground.BattleOver()) << c.what;
        EXPECT_EQ(Played(SoundVictory), c.won) << c.what;
        EXPECT_EQ(Played(SoundDefeat), !c.won) << c.what;
        EXPECT_EQ(Counter(RankingCounters::BattlesWon), c.won ? 1u : 0u) << c.what;
        EXPECT_EQ(Counter(RankingCounters::BattlesLost), c.won ? 0u : 1u) << c.what;
        EXPECT_EQ(ComputerTurnFlag, 0) << c.what;
        EXPECT_EQ(ground.UnitDied(), 0) << c.what;
    }
}

TEST_F(BattleResultsTest, BothArmiesFallingTogetherIsADefeat)
{
    BattleBoard board(0);
    BattleUnit& human = board.Put(0, 0, UnitValues{.side = 1});
    BattleUnit& computer = board.Put(0, 1, UnitValues{.side = 0});
    human.SetStrength(0);
    computer.SetStrength(0);
    // Raised once, after both strengths are 0, so that a single check finds both sides empty and
    // has to choose; the local player's loss takes precedence.
    board.ground.RaiseUnitDied();
    board.ground.Update(1);
    EXPECT_TRUE(Played(SoundDefeat));
    EXPECT_EQ(Counter(RankingCounters::BattlesLost), 1u);
}

// Side 0 has nobody left after the blow, yet the battle goes on: striking a unit directly does not
// raise the death request, and Update does not look for the dead by itself.
TEST_F(BattleResultsTest, AQuietExchangeAsksForNoCheck)
{
    BattleBoard board(0);
    BattleUnit& strong = board.Put(0, 0, UnitValues{.side = 1, .meleeVsFoot = 15});
    BattleUnit& weak = board.Put(0, 1, UnitValues{.side = 0, .strength = 1});
    weak.ReceiveMeleeAttack(strong, 0, 0, 1, 100, 0);
    // Guards the premise: if the weak unit survived, the expectation below would pass for the
    // wrong reason.
    ASSERT_FALSE(weak.IsAlive());
    board.ground.Update(1);
    EXPECT_FALSE(board.ground.BattleOver());
}

// EndTurn only notes the wish, the next Update turns it into a pending switch, and taking it uses
// it up, so a further Update does not bring it back.
TEST_F(BattleResultsTest, TheTurnEndsAtTheNextUpdateOnce)
{
    BattleBoard board(0);
    board.Put(0, 0, UnitValues{.side = 1});
    board.ground.EndTurn(0);
    EXPECT_EQ(board.ground.TakeTurnSwitchPending(), 0) << "not before the update";
    board.ground.Update(1);
    EXPECT_EQ(board.ground.TakeTurnSwitchPending(), 1);
    board.ground.Update(1);
    EXPECT_EQ(board.ground.TakeTurnSwitchPending(), 0);
}

TEST_F(BattleResultsTest, TheFallenLeaveTheirArmiesAndSurvivorsReturnWithTheirStrengthCappedAndKills)
{
    campaigntest::AddPlayers({4, 9});
    campaigntest::InstallRatedUnitTable();
    {
        std::unique_ptr<Army> first = campaigntest::MakeArmy(4, {3, 3});
        std::unique_ptr<Army> second = campaigntest::MakeArmy(9, {1, 1});
        BattleBoard board(0);
        // Counts on across both calls of the lambda: the first army gets rows 0 and 1, the second
        // rows 2 and 3, so no two units share a row.
        u8 row = 0;
        const auto field = [&](Army& army, u8 side) {
            for (std::unique_ptr<BattleUnit>& unit : army.MakeBattleUnits()) {
                unit->SetSide(side);
                // The ground takes ownership of the battle unit here, while the army keeps the
                // campaign unit that Source() points to.
                board.ground.PlaceUnit(std::move(unit), board.Cell(side == 1 ? 0 : 5, row++));
            }
        };
        field(*first, 1);
        field(*second, 0);
        // In order of placement: 0 and 1 belong to the first army, 2 and 3 to the second. One of
        // each pair falls, at different positions, so removing the wrong one would show.
        const auto& units = board.ground.GetUnits();
        // Fetched before the write-back so that the survivors can be recognised by identity
        // afterwards, not just counted.
        UnitLite* fortified = units[0]->Source();
        UnitLite* survivor = units[3]->Source();
        units[0]->SetStrength(11); // a fortification bonus
        units[0]->AddKill();
        units[1]->SetStrength(0);
        units[2]->SetStrength(0);
        units[3]->SetStrength(4);
        // Strength 11 comes back as 10, while 4 is below the cap and stays 4.
        board.ground.WriteBackResults(first.get(), second.get());
        ASSERT_EQ(first->UnitCount(), 1u);
        EXPECT_EQ(first->Units()[0], fortified);
        EXPECT_EQ(fortified->strength, 10);
        EXPECT_EQ(fortified->experience, 1) << "a kill is experience";
        ASSERT_EQ(second->UnitCount(), 1u) << "the fallen leave the second army";
        EXPECT_EQ(second->Units()[0], survivor);
        EXPECT_EQ(survivor->strength, 4);
    }
    // Comes after the inner block has closed, so the board and the armies are destroyed while the
    // singletons still exist.
    campaigntest::DeleteCampaignSingletons();
    GLayerManager::Instance()->AddLayers(10);
}

class ComputerOrdersTest : public BattleResultsTest {};

TEST_F(ComputerOrdersTest, AComputerShotUsesTheStepDistanceForReturnFireAndTheTurnEndsWhenItLands)
{
    BattleBoard board(0);
    // No moves leaves shooting as the only order, and range 3 is exactly the distance between
    // cells 0 and 3, so a distance counted one too long would silence the return fire.
    constexpr UnitValues Bowman{.side = 0, .unitClass = 4, .move = 0, .ranged = 1, .range = 3, .ammunition = 5};
    BattleUnit& shooter = board.Put(0, 0, Bowman);
    UnitValues target = Bowman;
    target.side = 1;
    BattleUnit& answering = board.Put(0, 3, target);
    // Declared before the AI, which holds its address, and so destroyed after it.
    battletest::TurnEndCounter owner;
    TacticalAI ai(&owner, &board.ground, 0);
    for (int stage = 1; stage <= 9; ++stage)
        ai.Update();
    ASSERT_EQ(ai.Running(), 0) << "the AI gave its order and waits";
    EXPECT_EQ(board.ground.ActingAI(), &ai);
    EXPECT_TRUE(board.ground.Projectile().IsFlying()) << "a unit that cannot walk shoots";
    EXPECT_EQ(board.ground.AttackDistance(), 3);
    EXPECT_TRUE(shooter.Done());
    // Large time steps bring the arrow down within the loop. Its landing launches the answer,
    // which is why a projectile is still in flight afterwards and a second loop is needed.
    for (int frame = 0; frame < 15; ++frame)
        board.ground.Projectile().Update(100000.0f);
    EXPECT_EQ(answering.Ammunition(), 4) << "range 3 reaches back over the 3 steps";
    EXPECT_TRUE(board.ground.Projectile().IsFlying()) << "the answering arrow flies back";
    EXPECT_EQ(ai.Running(), 0) << "the AI waits for the answer to land";
    EXPECT_EQ(owner.ends, 0u);
    for (int frame = 0; frame < 15; ++frame)
        board.ground.Projectile().Update(100000.0f);
    EXPECT_EQ(ai.Running(), 1) << "resumed once the order has played out";
    EXPECT_EQ(owner.ends, 1u) << "its only unit has acted: the turn goes back";
    EXPECT_EQ(board.ground.ActingAI(), nullptr);
}

TEST_F(ComputerOrdersTest, AMoveToACellTheUnitCannotReachEndsAtOnceWhereItStood)
{
    BattleBoard board(0);
    // The unit stands in a corner walled off by a river.
    board.Cell(0, 1).SetCourse(1);
    board.Cell(1, 0).SetCourse(1);
    BattleUnit& unit = board.Put(0, 0, UnitValues{.side = 0});
    TacticalAI ai({}, &board.ground, 0);
    // No Update follows, so the order must already have ended when the call returns. Unit and cell
    // refer to each other, hence both directions are checked, along with the empty goal.
    board.ground.StartMove(&board.Cell(0, 0), &board.Cell(3, 3), &ai);
    EXPECT_EQ(unit.Cell(), &board.Cell(0, 0));
    EXPECT_EQ(board.Cell(0, 0).unit, &unit);
    EXPECT_EQ(board.Cell(3, 3).unit, nullptr);
    EXPECT_EQ(board.ground.ActingAI(), nullptr) << "the order ended and gave the turn back to the AI";
    EXPECT_EQ(ai.Running(), 1);
    EXPECT_FALSE(board.ground.Movement().IsWalking());
}

TEST_F(ComputerOrdersTest, AMeleeAfterAMoveWalksThePathStrikesAndReturnsToTheStandingCell)
{
    BattleBoard board(0);
    BattleUnit& attacker = board.Put(0, 0, UnitValues{.side = 0, .move = 4, .meleeVsFoot = 1, .defence = 6});
    BattleUnit& target = board.Put(0, 4, UnitValues{.side = 1, .meleeVsFoot = 1, .defence = 6});
    TacticalAI ai({}, &board.ground, 0);
    // The arguments are the start, the cell to strike from and the target's cell. Three steps lead
    // to the second, within the unit's 4 moves.
    board.ground.StartMeleeAttack(&board.Cell(0, 0), &board.Cell(0, 3), &board.Cell(0, 4), &ai);
    // The unit belongs to its new cell at once; only its picture still has to walk there.
    EXPECT_EQ(attacker.Cell(), &board.Cell(0, 3));
    EXPECT_EQ(board.ground.Movement().StepCount(), 5u) << "cells 1, 2, 3, the strike at 4 and back to 3";
    EXPECT_EQ(board.Cell(0, 1).DecorationCount(), 0u) << "the computer's moves leave no marks";
    EXPECT_EQ(board.ground.ActingAI(), &ai) << "held while the walk plays";
    // The limit of 400 frames makes a walk that never ends fail the expectations below instead of
    // hanging the test.
    for (int frame = 0; frame < 400 && board.ground.Movement().IsWalking(); ++frame)
        board.ground.Movement().Update(16.0f);
    EXPECT_TRUE(Played(SoundSwords));
    // The picture ends on the standing cell, not on the target's cell where the strike took it.
    EXPECT_FLOAT_EQ(attacker.PositionX(), board.Cell(0, 3).X());
    EXPECT_TRUE(attacker.Done());
    EXPECT_EQ(board.ground.ActingAI(), nullptr) << "let go, and the AI resumed, once it has played out";
    EXPECT_EQ(ai.Running(), 1);
    EXPECT_TRUE(target.IsAlive());
}

} // namespace
