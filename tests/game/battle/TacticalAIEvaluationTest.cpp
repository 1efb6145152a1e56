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

namespace {

TEST(TacticalChoiceTest, AnyAttackBeatsMovesAndTheEarliestOfEqualScoresWins)
{
    BattleBoard board;
    BattleUnit& a = board.Put(0, 0, UnitValues{.side = 0});
    BattleUnit& b = board.Put(2, 0, UnitValues{.side = 0});
    board.Cell(0, 0).searchMark = 9;
    board.Cell(2, 0).searchMark = 9;
    BattleCell* near = &board.Cell(0, 1);
    BattleCell* nearer = &board.Cell(2, 1);
    struct Case {
        std::vector<TacticalAction> list;
        size_t expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {{{0.0f, 255, &a, 0, a.Cell(), nullptr}, {0.0f, 5, &a, 0, near, nullptr}, {-3.0f, 0, &b, 1, nearer, &a}},
         2, "a negative attack still beats every move"},
        {{{1.5f, 0, &a, 2, a.Cell(), &b}, {1.5f, 0, &b, 1, nearer, &a}, {1.0f, 0, &b, 2, b.Cell(), &a}},
         0, "equal scores: the first listed"},
        {{{0.0f, 255, &a, 0, a.Cell(), nullptr}, {0.0f, 5, &a, 0, near, nullptr}, {0.0f, 255, &b, 0, b.Cell(), nullptr},
          {0.0f, 3, &b, 0, nearer, nullptr}, {0.0f, 3, &b, 0, near, nullptr}},
         3, "the move closest to the enemy, the earliest on ties"},
        {{{0.0f, 255, &a, 0, a.Cell(), nullptr}, {0.0f, 255, &b, 0, b.Cell(), nullptr}},
         0, "no move: the first unit stays"},
    };
    for (const Case& c : cases) {
        const TacticalAction* chosen = ChooseTacticalAction(c.list);
        ASSERT_NE(chosen, nullptr) << c.what;
        EXPECT_EQ(chosen - c.list.data(), static_cast<std::ptrdiff_t>(c.expected)) << c.what;
    }
    EXPECT_EQ(ChooseTacticalAction({}), nullptr);
}

// Plays the AI's orders out on a bare board until it ends its turn or the frames run out.
u32 PlayComputerTurn(BattleBoard& board, TacticalAI& ai, const battletest::TurnEndCounter& owner, u32 frames)
{
    const u32 before = owner.ends;
    u32 orders = 0;
    for (u32 frame = 0; frame < frames && owner.ends == before; ++frame) {
        const u8 wasRunning = ai.Running();
        ai.Update();
        if (wasRunning && !ai.Running())
            ++orders;
        board.ground.Movement().Update(16.0f);
        board.ground.Projectile().Update(16.0f);
    }
    return orders;
}

TEST_F(TacticalAIEvaluationTest, EveryLivingUnitGetsOneOrderAndThenTheTurnEnds)
{
    BattleBoard board(0);
    board.Put(0, 0, UnitValues{.side = 0, .move = 2, .meleeVsFoot = 3});
    board.Put(2, 0, UnitValues{.side = 0, .move = 2, .meleeVsFoot = 3});
    board.Put(4, 0, UnitValues{.side = 0, .move = 2, .ranged = 2, .range = 3, .ammunition = 2});
    board.Put(2, 7, UnitValues{.side = 0, .strength = 0});
    board.Put(3, 6, UnitValues{.side = 1, .meleeVsFoot = 2});
    board.Put(1, 6, UnitValues{.side = 1, .meleeVsFoot = 2});
    battletest::TurnEndCounter owner;
    TacticalAI ai(&owner, &board.ground, 0);
    EXPECT_EQ(PlayComputerTurn(board, ai, owner, 3000), 3u);
    EXPECT_EQ(owner.ends, 1u);
    EXPECT_EQ(ai.Stage(), 1);
    EXPECT_EQ(ai.TurnFinished(), 0);
    for (const std::unique_ptr<BattleUnit>& unit : board.ground.GetUnits())
        if (unit->Side() == 0 && unit->IsAlive()) {
            EXPECT_TRUE(unit->Acted());
        }
    EXPECT_EQ(ai.UnitsToAct(), 0u);
    EXPECT_EQ(ai.Running(), 1) << "ready for the next computer turn";
}

} // namespace
