/*
 * Checks the estimates behind the tactical AI, from single dice chances up to the cell nodes it
 * plans with. The fixture prepares the lookup tables before a test body runs, because the kill and
 * hit estimates read their chances from them. Board tests place units with chosen values, build a
 * TacticalAI for side 0 and compare its answers with figures worked out by hand or put together
 * from the simpler estimates. The last two tests treat nodes as 64-bit cell masks and check that
 * splitting and adding keep them disjoint without losing a bit.
 */
#include "ai/AIManager.h"
#include "battle/BattleGround.h"
#include "battle/HitProbabilityTable.h"
#include "battle/TacticalAI.h"
#include "battle/TacticalEstimates.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;

// Tolerance for expected values written with three decimals.
constexpr f32 Near = 0.001f;

// Shared setup for tests that read the dice tables or create a TacticalAI.
class TacticalAISupportTest : public ::testing::Test {
protected:
    // Despite its name, this call is what the tests rely on for a filled hit table; the first test
    // asserts that the tables are ready straight after it.
    void SetUp() override { InitTacticalAIStageNames(); }
    // Drops the shared manager so that no state passes from one test to the next.
    void TearDown() override { AIManager::DeleteInstance(); }
};

// Melee dice of a class-0 attacker on open ground: attack + 3 against a defence of 0.
UnitValues Attacker(u8 side, u8 dice)
{
    // The dice count must be at least 3: the u8 cast would turn 2 - 3 into 255.
    return UnitValues{.side = side, .meleeVsFoot = static_cast<u8>(dice - 3)};
}

// One die hits with chance 0.6, so a row is a binomial distribution: two hits from three dice is 3
// * 0.36 * 0.4 = 0.432.
TEST_F(TacticalAISupportTest, HitTableHoldsBinomialChancesWithNegligibleOnesZero)
{
    ASSERT_TRUE(TacticalAITablesReady());
    EXPECT_NEAR(HitProbability(1, 1), 0.6f, 1e-6f);
    EXPECT_NEAR(HitProbability(1, 0), 0.4f, 1e-6f);
    EXPECT_NEAR(HitProbability(3, 2), 0.432f, 1e-6f);
    EXPECT_EQ(HitProbability(15, 0), 0.0f) << "about 1.1e-6 is stored as 0";
    EXPECT_EQ(HitProbability(15, 15), 0.0f) << "about 4.7e-4 is stored as 0";
    EXPECT_EQ(HitProbability(16, 1), 0.0f) << "dice past the table";
    for (u8 n = 0; n < HitTableSize; ++n) {
        f32 sum = 0.0f;
        for (u8 k = 0; k < HitTableSize; ++k) {
            if (k > n) {
                EXPECT_EQ(HitProbability(n, k), 0.0f) << +n << " dice, " << +k << " hits";
            }
            sum += HitProbability(n, k);
        }
        // The tolerance is wide because chances stored as 0 are missing from the sum, so a row
        // with many dice falls slightly short of 1.
        EXPECT_NEAR(sum, 1.0f, 0.01f) << "row " << +n;
    }
    InitTacticalAIStageNames();
    EXPECT_NEAR(HitProbability(1, 1), 0.6f, 1e-6f) << "a second call leaves the table as it is";
}

// A kill sums the chances of at least as many hits as strength. The survival figure is the mean
// number of hits given that the target lives, so it is divided by the chance of surviving.
TEST_F(TacticalAISupportTest, DiceEstimatesReadTheTable)
{
    BattleBoard board;
    struct Case {
        u8 dice, strength;
        f32 kill, ifSurvives;
        const char* what;
    };
    // First case: the kill is 0.432 + 0.216 = 0.648, and the survivors average 0.288 / (0.064 +
    // 0.288) = 0.818 hits. In the last case the lone surviving outcome, 0.4^8 or about 0.00066, is
    // stored as 0, so the division by the surviving chance has to be avoided.
    const Case cases[] = {
        {3, 2, 0.648f, 0.818f, "three dice on strength 2: k = 0 and 1 survive"},
        {3, 4, 0.0f, 1.8f, "a kill needs more hits than dice"},
        {15, 10, 0.403f, 7.756f, "fifteen dice, the stored 0 of [15][15] included"},
        {8, 1, 1.0f, 0.0f, "no surviving outcome left in the table gives 0"},
    };
    u8 column = 0;
    for (const Case& c : cases) {
        BattleUnit& a = board.Put(column, 0, Attacker(0, c.dice));
        BattleUnit& b = board.Put(column, 4, UnitValues{.side = 1, .strength = c.strength});
        ++column;
        ASSERT_EQ(DiceOnCells(a, b, 0), c.dice) << c.what;
        EXPECT_NEAR(KillProbability(a, b, 0), c.kill, Near) << c.what;
        EXPECT_NEAR(ExpectedHitsIfSurvives(a, b, 0), c.ifSurvives, 0.01f) << c.what;
    }
    // Hits beyond the cap count as the cap: 1 * 0.288 + 2 * (0.432 + 0.216) = 1.584.
    EXPECT_NEAR(ExpectedCappedHits(3, 2), 1.584f, Near);
    EXPECT_NEAR(ExpectedCappedHits(3, 3), 1.8f, Near);
    EXPECT_NEAR(ExpectedCappedHits(3, 9), 1.8f, Near) << "a cap above the dice counts every hit";
    EXPECT_EQ(ExpectedCappedHits(3, 0), 0.0f);
}

// The advantage is half the difference in dice, so swapping the units flips the sign and a unit
// against itself gives 0.
TEST_F(TacticalAISupportTest, DuelAdvantageIsAntisymmetricAndSpentShootersCountMeleeOnly)
{
    BattleBoard board;
    BattleUnit& a = board.Put(0, 0, UnitValues{.side = 0, .meleeVsFoot = 4, .defence = 1});
    BattleUnit& b = board.Put(2, 0, UnitValues{.side = 1, .meleeVsFoot = 2, .ranged = 3, .range = 2, .ammunition = 2});
    EXPECT_EQ(EstimateDuelAdvantage(a, a), 0.0f);
    const f32 ab = EstimateDuelAdvantage(a, b);
    EXPECT_EQ(EstimateDuelAdvantage(b, a), -ab);
    // Unit a rolls 4 + 3 = 7 dice. Unit b loses one die to the defence of 1 in both modes: 2 + 3 -
    // 1 = 4 and 3 + 3 - 1 = 5. The result is 3.5 - 4.5 = -1.
    EXPECT_EQ(ab, 0.5f * 7 - 0.5f * (4 + 5)) << "7 melee dice against 4 melee and 5 ranged";
    // Two shots use up the ammunition of 2, which drops the 5 ranged dice and turns the advantage
    // from -1 to 1.5.
    b.UseAmmunition();
    b.UseAmmunition();
    EXPECT_EQ(EstimateDuelAdvantage(a, b), 0.5f * 7 - 0.5f * 4) << "no ammunition: melee dice only";
}

// Each refusal has its own cause: distance, empty ammunition, then an adjacent enemy.
TEST_F(TacticalAISupportTest, ShootingNeedsAmmunitionRangeAndNoEnemyAlongside)
{
    BattleBoard board;
    constexpr UnitValues Bowman{.side = 0, .ranged = 2, .range = 3, .ammunition = 4};
    BattleUnit& shooter = board.Put(0, 0, Bowman);
    BattleUnit& near = board.Put(0, 3, UnitValues{.side = 1});
    BattleUnit& far = board.Put(0, 6, UnitValues{.side = 1});
    UnitValues spent = Bowman;
    spent.ammunition = 0;
    BattleUnit& empty = board.Put(4, 1, spent);
    TacticalAI ai({}, &board.ground, 0);
    EXPECT_TRUE(ai.CanShootAt(shooter, near));
    EXPECT_FALSE(ai.CanShootAt(shooter, far)) << "six steps, range three";
    EXPECT_FALSE(ai.CanShootAt(empty, near));
    // The range queries must leave no board search open behind them.
    EXPECT_EQ(board.ground.SearchRunning(), 0);
    // Placed after the AI was made, so the answer has to come from the present board and not from
    // a copy taken at construction.
    board.Put(0, 1, UnitValues{.side = 1});
    EXPECT_FALSE(ai.CanShootAt(shooter, near)) << "an enemy alongside brings the range to 0";
}

// The second unit strikes back with the chance that it survived the first blow, so its share is
// scaled by one minus the kill chance.
TEST_F(TacticalAISupportTest, ExchangesCountReturnBlowsOnlyWhenTheTargetCanAnswer)
{
    BattleBoard board;
    constexpr UnitValues Bowman{.side = 0, .ranged = 3, .range = 3, .ammunition = 4, .strength = 2};
    BattleUnit& shooter = board.Put(0, 0, Bowman);
    BattleUnit& footman = board.Put(0, 3, Attacker(1, 3));
    TacticalAI ai({}, &board.ground, 0);
    const f32 pA = KillProbability(shooter, footman, 1);
    EXPECT_EQ(ai.KillExchangeValue(shooter, footman, 1), pA) << "the footman cannot shoot back";
    EXPECT_EQ(ai.DamageExchangeValue(shooter, footman, 1), ExpectedCappedHits(6, 10));

    const f32 meleeKill = KillProbability(shooter, footman, 0);
    // Three dice cannot kill strength 10, so meleeKill is 0 and the full return chance of 0.648
    // against strength 2 remains.
    const f32 back = KillProbability(footman, shooter, 0) * (1.0f - meleeKill);
    EXPECT_GT(back, 0.0f);
    EXPECT_FLOAT_EQ(ai.KillExchangeValue(shooter, footman, 0), meleeKill - back) << "in melee he always strikes back";
    const f32 damage = ExpectedCappedHits(3, 10) - ExpectedCappedHits(3, 2) * (1.0f - meleeKill);
    EXPECT_FLOAT_EQ(ai.DamageExchangeValue(shooter, footman, 0), damage);
    // The last argument scales the kill part on top of the fixed 2.5: 0.216 + 2.5 * -0.648 * 2 =
    // -3.024.
    EXPECT_FLOAT_EQ(ai.ExchangeValue(shooter, footman, 0, 2.0f), damage + 2.5f * (meleeKill - back) * 2.0f)
        << "kills are weighed before any campaign has started";
}

// The corner cell lacks some neighbours, so the lookup has to cope with positions off the board.
TEST_F(TacticalAISupportTest, OwnShootersAreFoundAmongTheNeighboursThatExist)
{
    BattleBoard board;
    BattleUnit& corner = board.Put(0, 0, UnitValues{.side = 1});
    TacticalAI ai({}, &board.ground, 0);
    EXPECT_FALSE(ai.HasOwnShooterNextTo(corner));
    board.Put(0, 1, UnitValues{.side = 1, .ammunition = 3});
    board.Put(2, 0, UnitValues{.side = 0, .ammunition = 3});
    EXPECT_FALSE(ai.HasOwnShooterNextTo(corner)) << "a shooter of the other side, an own one two columns off";
    BattleUnit& own = board.Put(1, 0, UnitValues{.side = 0, .ammunition = 1});
    EXPECT_TRUE(ai.HasOwnShooterNextTo(corner));
    // The row comes first here, unlike in Put: this is the own unit at column 1, row 0, while
    // column 0, row 1 holds an enemy shooter.
    EXPECT_TRUE(ai.IsOwnShooterAt(0, 1));
    own.UseAmmunition();
    EXPECT_FALSE(ai.HasOwnShooterNextTo(corner)) << "out of ammunition";
}

// Both means cover the two sides together and skip units that have nothing left: (4 + 9) / 2 =
// 6.5.
TEST_F(TacticalAISupportTest, MeansOfStrengthAndOfWhatIsExpectedToRemain)
{
    BattleBoard board;
    BattleUnit& a = board.Put(0, 0, UnitValues{.side = 0, .strength = 4});
    board.Put(2, 0, UnitValues{.side = 0, .strength = 0});
    BattleUnit& c = board.Put(0, 5, UnitValues{.side = 1, .strength = 9});
    TacticalAI ai({}, &board.ground, 0);
    EXPECT_EQ(ai.AverageStrength(), 6.5f) << "set when the AI is made, the dead left out";
    // Unit a keeps 4 - 1.5 = 2.5 and c keeps 9 - 9 = 0, so c leaves the mean instead of halving
    // it.
    ai.SetPredictedLoss(a, 1.5f);
    ai.SetPredictedLoss(c, 9.0f);
    ai.ComputeMeanRemainingStrength();
    EXPECT_EQ(ai.AverageRemainingStrength(), 2.5f) << "only units with something left count";
    // Now a is down to 0 as well. Without the fallback the mean would divide by a count of zero.
    ai.SetPredictedLoss(a, 4.0f);
    ai.ComputeMeanRemainingStrength();
    EXPECT_EQ(ai.AverageRemainingStrength(), 6.5f) << "nobody left: the mean strength stands in";
}

// A cell's mark is the sum of its step distances from the living units of the given side.
TEST_F(TacticalAISupportTest, SpreadFromSideSumsTheLivingUnitsStepDistances)
{
    BattleBoard board;
    board.Put(0, 0, UnitValues{.side = 1});
    board.Put(0, 4, UnitValues{.side = 1});
    board.Put(0, 6, UnitValues{.side = 1, .strength = 0});
    board.Put(4, 4, UnitValues{.side = 0});
    TacticalAI ai({}, &board.ground, 0);
    // A leftover mark that would show up in the sum if the spread did not clear the cells first.
    board.Cell(0, 2).searchMark = 77;
    ai.SpreadFromSide(1);
    EXPECT_EQ(board.Cell(0, 2).searchMark, 4) << "two steps from each, old marks cleared";
    EXPECT_EQ(board.Cell(0, 0).searchMark, 4) << "its own cell adds nothing";
    EXPECT_EQ(board.Cell(0, 7).searchMark, 10) << "7 + 3; the dead unit adds nothing";
}

// Splitting changes both nodes in place and returns a third only for a partial overlap. The node
// covering the shared cells carries the shooter and mover bits of both.
TEST_F(TacticalAISupportTest, SplittingNodesKeepsAPartition)
{
    struct Case {
        u64 e, n;
        u64 eAfter, nAfter, made;
        const char* what;
    };
    const Case cases[] = {
        {0b0011, 0b1100, 0b0011, 0b1100, 0, "disjoint: nothing changes"},
        {0b0110, 0b1111, 0b0110, 0b1001, 0, "e inside n: bits merge, no node"},
        {0b0111, 0b1100, 0b0011, 0b1000, 0b0100, "partial overlap: one node of the overlap"},
    };
    for (const Case& c : cases) {
        TacticalNode e{.cells = c.e, .shooters = 1, .movers = 2, .cellList = {}};
        TacticalNode n{.cells = c.n, .shooters = 4, .movers = 8, .cellList = {}};
        const std::unique_ptr<TacticalNode> made = SplitTacticalNode(e, n);
        EXPECT_EQ(e.cells, c.eAfter) << c.what;
        EXPECT_EQ(n.cells, c.nAfter) << c.what;
        EXPECT_EQ(made ? made->cells : 0, c.made) << c.what;
        // The merge case is recognised by e keeping its cells while n loses some; e then holds 1 |
        // 4 = 5 as shooters.
        const bool merged = c.e == c.eAfter && c.n != c.nAfter;
        EXPECT_EQ(e.shooters, merged ? 5 : 1) << c.what;
        if (made) {
            EXPECT_EQ(made->shooters, 5) << c.what;
            EXPECT_EQ(made->movers, 10) << c.what;
        }
    }
}

// AddNode takes ownership and cuts the new node against those present, so the list has to be
// seeded with a node covering the whole mask first.
TEST_F(TacticalAISupportTest, AddingNodesSplitsTheListAndFindNodeFindsTheCell)
{
    BattleBoard board;
    TacticalAI ai({}, &board.ground, 0);
    ai.AddNode(nullptr);
    ai.AddNode(std::make_unique<TacticalNode>(TacticalNode{.cells = 0b11, .shooters = 1, .movers = 1, .cellList = {}}));
    EXPECT_TRUE(ai.Nodes().empty()) << "an empty list takes nothing";

    ai.SeedNodes();
    ASSERT_EQ(ai.Nodes().size(), 1u);
    EXPECT_EQ(ai.Nodes()[0]->cells, ~u64{0});
    constexpr u64 Reach = (u64{1} << 5) | (u64{1} << 40);
    // Bits 5 and 40 are cut out of the seed node, and the new node follows it with its own mover
    // bit.
    ai.AddNode(std::make_unique<TacticalNode>(TacticalNode{.cells = Reach, .shooters = 0, .movers = 2, .cellList = {}}));
    ASSERT_EQ(ai.Nodes().size(), 2u);
    EXPECT_EQ(ai.Nodes()[0]->cells, ~Reach);
    EXPECT_EQ(ai.Nodes()[0]->movers, 0);
    EXPECT_EQ(ai.Nodes()[1]->cells, Reach);
    EXPECT_EQ(ai.Nodes()[1]->movers, 2);
    EXPECT_EQ(ai.FindNode(u64{1} << 40), ai.Nodes()[1].get());
    EXPECT_EQ(ai.FindNode(u64{1} << 6), ai.Nodes()[0].get());

    // A node reaching across both: the nodes made by it are not split again by it.
    constexpr u64 Wide = (u64{1} << 40) | (u64{1} << 41);
    // Bit 41 comes out of the seed node and bit 40 out of the Reach node, which keeps bit 5. Two
    // nodes become four, and bit 40 combines mover 2 with shooter 4.
    ai.AddNode(std::make_unique<TacticalNode>(TacticalNode{.cells = Wide, .shooters = 4, .movers = 0, .cellList = {}}));
    ASSERT_EQ(ai.Nodes().size(), 4u);
    EXPECT_EQ(ai.Nodes()[2]->cells, u64{1} << 41);
    EXPECT_EQ(ai.Nodes()[2]->shooters, 4);
    EXPECT_EQ(ai.Nodes()[3]->cells, u64{1} << 40);
    EXPECT_EQ(ai.Nodes()[3]->movers, 2);
    EXPECT_EQ(ai.Nodes()[3]->shooters, 4);
    u64 all = 0;
    for (const std::unique_ptr<TacticalNode>& node : ai.Nodes()) {
        EXPECT_EQ(all & node->cells, 0u) << "nodes are disjoint";
        all |= node->cells;
    }
    EXPECT_EQ(all, ~u64{0}) << "every bit stays covered";
    ai.ClearNodes();
    EXPECT_TRUE(ai.Nodes().empty());
    EXPECT_EQ(ai.FindNode(1), nullptr);
}

} // namespace
