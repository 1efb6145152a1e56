#include "ai/AIManager.h"
#include "battle/BattleGround.h"
#include "battle/TacticalAI.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;

class TacticalAIEvaluationTest : public ::testing::Test {
protected:
    void SetUp() override { InitTacticalAIStageNames(); }
    void TearDown() override { AIManager::DeleteInstance(); }
};

// A defender between two enemy footmen, the one to the south the stronger.
struct Skirmish {
    Skirmish()
        : defender(board.Put(2, 3, UnitValues{.side = 0})),
          strong(board.Put(2, 6, UnitValues{.side = 1, .meleeVsFoot = 9})),
          weak(board.Put(2, 0, UnitValues{.side = 1, .meleeVsFoot = 5}))
    {
    }
    BattleBoard board;
    BattleUnit& defender;
    BattleUnit& strong;
    BattleUnit& weak;
};

TEST_F(TacticalAIEvaluationTest, ThreatsComeFromEnemiesThatReachTheNodeAndActiveOnesSkipTheFallen)
{
    Skirmish s;
    TacticalAI ai({}, &s.board.ground, 0);
    const TacticalNode nobody{};
    EXPECT_EQ(ai.FindMainThreat(s.defender, nobody, 0, nullptr, 1.0f).unit, nullptr) << "no enemy reaches the node";
    const TacticalNode walked{.cells = ~u64{0}, .shooters = 0, .movers = 0b11, .cellList = {}};
    const Threat main = ai.FindMainThreat(s.defender, walked, 0, nullptr, 1.0f);
    EXPECT_EQ(main.unit, &s.strong);
    EXPECT_EQ(main.kind, ThreatKind::Melee);
    EXPECT_GT(main.value, 0.0f);

    u8 excluded = 0;
    EXPECT_EQ(ai.FindActiveThreat(s.defender, walked, excluded, nullptr).unit, &s.strong);
    EXPECT_EQ(excluded, s.strong.SideBit());
    ai.SetPredictedLoss(s.strong, 11.0f);
    excluded = 0;
    EXPECT_EQ(ai.FindActiveThreat(s.defender, walked, excluded, nullptr).unit, &s.weak)
        << "the stronger enemy is expected to fall this turn";
    EXPECT_EQ(excluded, 0b11);
    ai.SetPredictedLoss(s.weak, 11.0f);
    excluded = 0;
    EXPECT_EQ(ai.FindActiveThreat(s.defender, walked, excluded, nullptr).unit, nullptr);
}

TEST_F(TacticalAIEvaluationTest, RoundDamagePairsEachEnemyOnceWithAStrikeBack)
{
    Skirmish s;
    TacticalAI ai({}, &s.board.ground, 1);
    ai.BuildNodes(1);
    ai.EstimateRoundDamage(0);
    EXPECT_FLOAT_EQ(ai.PredictedLossOf(s.defender), 0.6f * 12 + 0.6f * 8) << "both footmen reach it, one pass each";
    EXPECT_FLOAT_EQ(ai.PredictedLossOf(s.strong), 0.6f * 3) << "melee is always answered";
    EXPECT_FLOAT_EQ(ai.PredictedLossOf(s.weak), 0.6f * 3);
}

TEST_F(TacticalAIEvaluationTest, MoveCellIsTheReachableFreeCellClosestToTheEnemy)
{
    BattleBoard board;
    BattleUnit& walker = board.Put(0, 0, UnitValues{.side = 0, .move = 2});
    board.Put(0, 1, UnitValues{.side = 0});
    board.Put(5, 6, UnitValues{.side = 1});
    TacticalAI ai({}, &board.ground, 0);
    ai.SpreadFromSide(1);
    ai.SeedNodes();
    ai.BuildNodeCellLists();
    const TacticalNode& field = *ai.Nodes()[0];
    const u64 reach = ai.MoveReach(walker, 0);
    u8 closest = walker.Cell()->searchMark;
    for (const BattleCell* cell : field.cellList)
        if ((reach & cell->Bit()) && !cell->unit && cell->searchMark < closest)
            closest = cell->searchMark;
    ASSERT_LT(closest, walker.Cell()->searchMark);
    BattleCell* chosen = ai.ChooseMoveCell(walker, field);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->searchMark, closest) << "with no threat anywhere the closest cell wins";
    EXPECT_EQ(chosen->unit, nullptr);
    EXPECT_EQ(walker.Cell(), &board.Cell(0, 0)) << "the trial placements are undone";

    board.Put(5, 5, UnitValues{.side = 0, .move = 1});
    BattleUnit& besieger = *board.Cell(5, 5).unit;
    TacticalNode around{.cells = besieger.Cell()->Bit(), .shooters = 0, .movers = 0, .cellList = {}};
    around.BuildCellList(board.ground);
    EXPECT_EQ(ai.ChooseMoveCell(besieger, around), nullptr) << "its own cell is never chosen";
}

} // namespace
