/*
 * Puts a few units on small boards and checks how the computer side rates threats, predicts
 * losses, picks cells, scores attacks and chooses among the resulting actions. Most tests call
 * single steps of TacticalAI directly, so each has to run the preparing steps itself, such as
 * spreading the search marks from the enemy before cells are compared by them. Nodes are often
 * written by hand, because their shooter and mover bits decide which enemies count as able to
 * reach a cell. The last two tests drive whole turns through Update, from the first stage until
 * the owner is told that the turn has ended.
 */
#include "ai/AIManager.h"
#include "battle/BattleGround.h"
#include "battle/TacticalAI.h"
#include "core/Engine.h"
#include "core/Logger.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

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
    // The units are placed in the initialiser list because references must be bound there, and the
    // board has to exist by then.
    Skirmish()
        : defender(board.Put(2, 3, UnitValues{.side = 0})),
          strong(board.Put(2, 6, UnitValues{.side = 1, .meleeVsFoot = 9})),
          weak(board.Put(2, 0, UnitValues{.side = 1, .meleeVsFoot = 5}))
    {
    }
    // Must stay ahead of the references: members are initialised in the order of their
    // declaration, and the units are put on this board.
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
    // All cells belong to this node, and the two mover bits stand for the two enemies. No shooter
    // bit is set, so the threat found can only be melee.
    const TacticalNode walked{.cells = ~u64{0}, .shooters = 0, .movers = 0b11, .cellList = {}};
    const Threat main = ai.FindMainThreat(s.defender, walked, 0, nullptr, 1.0f);
    EXPECT_EQ(main.unit, &s.strong);
    EXPECT_EQ(main.kind, ThreatKind::Melee);
    EXPECT_GT(main.value, 0.0f);

    // An in-out mask of enemies already dealt with. The call adds the bit of the enemy it returns
    // and of those it passes over as fallen, so the mask is cleared before each new question.
    u8 excluded = 0;
    EXPECT_EQ(ai.FindActiveThreat(s.defender, walked, excluded, nullptr).unit, &s.strong);
    EXPECT_EQ(excluded, s.strong.SideBit());
    ai.SetPredictedLoss(s.strong, 11.0f);
    excluded = 0;
    EXPECT_EQ(ai.FindActiveThreat(s.defender, walked, excluded, nullptr).unit, &s.weak)
        << "the stronger enemy is expected to fall this turn";
    // Both bits are set: the stronger enemy was passed over and the weaker one returned.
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
    // The attack values 9 and 5 count as 12 and 8 here, so the defender is expected to lose 7.2 +
    // 4.8 = 12. Each footman takes 1.8 in return. A pair counted twice would double these sums.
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
    // The expected mark is worked out independently of ChooseMoveCell: start from the walker's own
    // mark and lower it for each cell of the node that is within reach and free.
    u8 closest = walker.Cell()->searchMark;
    for (const BattleCell* cell : field.cellList)
        if ((reach & cell->Bit()) && !cell->unit && cell->searchMark < closest)
            closest = cell->searchMark;
    // Without a cell strictly closer than the walker's own, the comparison below would prove
    // nothing.
    ASSERT_LT(closest, walker.Cell()->searchMark);
    BattleCell* chosen = ai.ChooseMoveCell(walker, field);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->searchMark, closest) << "with no threat anywhere the closest cell wins";
    EXPECT_EQ(chosen->unit, nullptr);
    EXPECT_EQ(walker.Cell(), &board.Cell(0, 0)) << "the trial placements are undone";

    // This unit stands next to the enemy, and the node made for it holds no cell but its own, so
    // there is nothing left to choose.
    board.Put(5, 5, UnitValues{.side = 0, .move = 1});
    BattleUnit& besieger = *board.Cell(5, 5).unit;
    TacticalNode around{.cells = besieger.Cell()->Bit(), .shooters = 0, .movers = 0, .cellList = {}};
    around.BuildCellList(board.ground);
    EXPECT_EQ(ai.ChooseMoveCell(besieger, around), nullptr) << "its own cell is never chosen";
}

// A unit facing one shooter across the field: the shot's threat on a cell grows with what the
// cell's terrain takes off the unit's defence, so that the terrain sets each cell's threat.
struct ShotAtCells {
    ShotAtCells()
        : unit(board.Put(2, 6, UnitValues{.side = 0, .unitClass = 1, .move = 3, .defence = 1, .strength = 3}))
    {
        board.Put(4, 0, UnitValues{.side = 1, .unitClass = 4, .ranged = 2, .range = 9, .ammunition = 9});
    }
    // The threat the unit meets on the cell, and the move cell chosen between the two cells.
    f32 ThreatOn(TacticalAI& ai, BattleCell& cell, const TacticalNode& node)
    {
        // The threat is rated for the cell the unit stands on, so the unit is set on the cell for
        // the call and put back afterwards. Left there, it would make ChooseMoveCell start from
        // the wrong place.
        BattleCell* home = unit.Cell();
        unit.SetCell(&cell);
        const f32 value = ai.FindMainThreat(unit, node, 0, nullptr, ai.AverageRemainingStrength()).value;
        unit.SetCell(home);
        return value;
    }
    BattleBoard board;
    BattleUnit& unit;
};

TEST_F(TacticalAIEvaluationTest, ACloserCellMayBeUpToTheAllowanceMoreThreatened)
{
    // Terrain 0 leaves the defence, 1 and 9 take more of it off: about 1.8, 2.27 and 2.59.
    struct Case {
        u8 earlierColumn, earlierRow;
        i32 earlierTerrain;
        u8 laterColumn, laterRow;
        i32 laterTerrain;
        bool laterWins;
        const char* what;
    };
    // Earlier and later refer to the order in the node's cell list. In the first row the threat
    // rises from about 1.8 to 2.27, a gap of 0.47 that the allowance covers; in the second it
    // rises to 2.59, and 0.79 is too much. The last two rows swap the distances, so there the
    // later cell wins only by being less threatened.
    const Case cases[] = {
        {2, 5, 0, 3, 4, 1, true, "closer and less than the allowance more threatened: taken"},
        {2, 5, 0, 3, 4, 9, false, "closer but more than the allowance more threatened: kept out"},
        {2, 4, 1, 3, 5, 0, true, "less threatened: taken though farther"},
        {2, 4, 0, 3, 5, 1, false, "farther and more threatened: kept out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotAtCells s;
        BattleCell& earlier = s.board.Cell(c.earlierColumn, c.earlierRow);
        BattleCell& later = s.board.Cell(c.laterColumn, c.laterRow);
        earlier.SetTerrain(c.earlierTerrain);
        later.SetTerrain(c.laterTerrain);
        // No remaining strength computed yet: the kills weigh nothing and a threat is the damage
        // the shot is expected to do, capped by the unit's strength.
        TacticalAI ai({}, &s.board.ground, 0);
        ai.SpreadFromSide(1);
        TacticalNode node{.cells = earlier.Bit() | later.Bit(), .shooters = 1, .movers = 0, .cellList = {}};
        node.BuildCellList(s.board.ground);
        // The table depends on this order, since the later cell is judged against the earlier one.
        ASSERT_EQ(node.cellList, (std::vector<BattleCell*>{&earlier, &later}));
        // Both cells lie closer to the enemy than the unit does, so both are real candidates and
        // the choice is between them alone.
        ASSERT_LT(earlier.searchMark, s.unit.Cell()->searchMark);
        ASSERT_LT(later.searchMark, s.unit.Cell()->searchMark);
        const f32 gap = s.ThreatOn(ai, later, node) - s.ThreatOn(ai, earlier, node);
        // Keeps each gap at least 0.1 away from the allowance, so that no case turns on rounding
        // or on a small change to a parameter.
        ASSERT_GT(std::fabs(std::fabs(gap) - AIParams{}.CloserCellAllowance), 0.1f)
            << "the threats are " << gap << " apart, clear of the allowance";
        EXPECT_EQ(ai.ChooseMoveCell(s.unit, node), c.laterWins ? &later : &earlier);
    }
}

TEST_F(TacticalAIEvaluationTest, AttackScoresWeighTheExchangeAgainstTheDangerLeft)
{
    // An attacker beside a weak target, a second enemy able to reach the attacker's side.
    BattleBoard board;
    BattleUnit& attacker = board.Put(2, 4, UnitValues{.side = 0, .move = 3, .meleeVsFoot = 4, .defence = 2});
    BattleUnit& target = board.Put(2, 2, UnitValues{.side = 1, .meleeVsFoot = 1, .defence = 1, .strength = 4});
    BattleUnit& other = board.Put(4, 2, UnitValues{.side = 1, .move = 3, .meleeVsFoot = 6, .defence = 2});
    TacticalAI ai({}, &board.ground, 0);
    ai.ComputeMeanRemainingStrength();
    // The two nodes differ only in the mover bit of the second enemy, so a difference between
    // their scores comes from that enemy alone.
    const TacticalNode alone{.cells = ~u64{0}, .shooters = 0, .movers = 0, .cellList = {}};
    const TacticalNode reached{.cells = ~u64{0}, .shooters = 0, .movers = other.SideBit(), .cellList = {}};

    // ScoreAttack reports the standing cell through this pointer. The attacker starts two rows
    // from the target and has to walk to reach it.
    BattleCell* cell = nullptr;
    const f32 safe = ai.ScoreAttack(cell, attacker, target, alone, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(board.ground.IsNeighbour(*cell, *target.Cell())) << "a standing cell beside the target";
    EXPECT_EQ(cell->unit == nullptr || cell->unit == &attacker, true);
    EXPECT_NEAR(safe, ai.ExchangeValue(attacker, target, 0, ai.AverageStrength()), 1e-4f)
        << "with nobody else about, on even ground, the score is the exchange";
    EXPECT_GT(safe, 0.0f) << "a strong attacker on a weak target";

    BattleCell* exposedCell = nullptr;
    const f32 exposed = ai.ScoreAttack(exposedCell, attacker, target, reached, 0);
    EXPECT_LT(exposed, safe) << "an enemy that can reach the attacker afterwards costs score";
    // The exchange is only calculated: the attacker hasn't moved and the target still has its
    // strength of 4.
    EXPECT_EQ(attacker.Cell(), &board.Cell(2, 4)) << "the live units stay where they are";
    EXPECT_EQ(target.Strength(), 4);

    board.Put(1, 2, UnitValues{.side = 0, .ranged = 1, .range = 2, .ammunition = 1});
    EXPECT_NEAR(ai.ScoreAttack(cell, attacker, target, alone, 0), safe + AIParams{}.ShooterSupportBonus, 1e-4f)
        << "an own shooter beside the target adds the support bonus";

    BattleUnit& walledIn = board.Put(0, 7, UnitValues{.side = 0, .move = 0, .meleeVsFoot = 4});
    // Starts on a real cell, so the null found afterwards shows that ScoreAttack cleared it.
    BattleCell* none = &board.Cell(0, 0);
    EXPECT_EQ(ai.ScoreAttack(none, walledIn, target, alone, 0), -1.0f) << "no standing cell: no melee";
    EXPECT_EQ(none, nullptr);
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
    // In each entry the first number is the score and the second the distance to the enemy, with
    // 255 for a unit that stays. In the first list the attack at -3 beats a move scored 0; in the
    // third the distances are 255, 5, 255, 3 and 3, so index 3 wins as the first of the two
    // threes.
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
        // The result points into the list that was passed in, so the subtraction gives the index
        // of the chosen entry.
        EXPECT_EQ(chosen - c.list.data(), static_cast<std::ptrdiff_t>(c.expected)) << c.what;
    }
    EXPECT_EQ(ChooseTacticalAction({}), nullptr);
}

// Plays the AI's orders out on a bare board until it ends its turn or the frames run out.
u32 PlayComputerTurn(BattleBoard& board, TacticalAI& ai, const battletest::TurnEndCounter& owner, u32 frames)
{
    // The owner's counter may already be above zero, so the end of this turn is recognised by a
    // change in it.
    const u32 before = owner.ends;
    u32 orders = 0;
    for (u32 frame = 0; frame < frames && owner.ends == before; ++frame) {
        // An order shows as Running going from set to clear within one Update. Frames spent
        // waiting for an order to finish begin with it clear and aren't counted.
        const u8 wasRunning = ai.Running();
        ai.Update();
        if (wasRunning && !ai.Running())
            ++orders;
        // Walks and shots advance only through these calls. Without them an order would never
        // finish and the AI would wait until the frames ran out.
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
    // A fallen unit of the computer's side: it must get no order, so three are expected from four
    // units.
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

TEST_F(TacticalAIEvaluationTest, ATurnLeftWithNobodyToOrderEndsWithALoggedWarning)
{
    BattleBoard board(0);
    BattleUnit& first = board.Put(0, 0, UnitValues{.side = 0});
    BattleUnit& second = board.Put(2, 0, UnitValues{.side = 0});
    board.Put(3, 6, UnitValues{.side = 1});
    battletest::TurnEndCounter owner;
    TacticalAI ai(&owner, &board.ground, 0);
    Ostrel::Logger logger(nullptr);
    std::vector<std::string> lines;
    logger.SetOutput([&lines](const std::string& line) { lines.push_back(line); });
    // The engine's logger is the test's for the length of the test.
    struct LoggerSwap {
        // Keeps the engine's own logger so that the destructor can put it back, even when a failed
        // ASSERT leaves the test early. The swap is declared after the logger and the lines and so
        // is destroyed before them, which means the engine never points to a dead logger.
        explicit LoggerSwap(Ostrel::Logger* logger) : before(Ostrel::Engine::Instance().logger)
        {
            Ostrel::Engine::Instance().logger = logger;
        }
        ~LoggerSwap() { Ostrel::Engine::Instance().logger = before; }
        Ostrel::Logger* before;
    } swap(&logger);
    // The first stage counts the units still to act. They are marked done only after it, so the
    // count stays at two while nobody can be ordered.
    ai.Update();
    ASSERT_EQ(ai.UnitsToAct(), 2u);
    // Both units count as having acted, as if something outside the AI had moved them.
    first.SetDone(1);
    second.SetDone(1);
    // One Update for each of the stages 2 to 9. Movement needn't be advanced, since no order is
    // given.
    for (int stage = 2; stage <= 9; ++stage)
        ai.Update();
    // Comparing the whole list also proves that the warning is logged just once.
    EXPECT_EQ(lines, std::vector<std::string>{"WARNING (Battle AI): no unit left to order, 2 expected; the turn ends"});
    EXPECT_EQ(owner.ends, 1u) << "the turn is handed back rather than waited on for ever";
    EXPECT_EQ(ai.UnitsToAct(), 0u);
    EXPECT_EQ(ai.Stage(), 1);
    EXPECT_EQ(ai.Running(), 1) << "ready for the next turn";
    EXPECT_EQ(board.ground.ActingAI(), nullptr) << "no order was given";
}

} // namespace
