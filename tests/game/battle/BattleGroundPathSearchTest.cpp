/*
 * Pins down the battlefield's path search: what entering a cell costs, who blocks or ends a path,
 * and what a search leaves behind. FindPath writes steps and a back link into the cells and
 * returns a bit mask of the cells it marked, while StepDistance and PathCost return one number.
 * StepDistance rewrites the same cell fields, so a result has to be read or copied before the next
 * search. The tests clear the running flag themselves after using FindPath. Random boards are
 * compared with a slower reference search, and the spreading of marks is tested apart.
 */
#include "battle/BattleCombat.h"
#include "battle/BattleGround.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>
#include <utility>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;
using Place = std::pair<u8, u8>; // column, row

// The cells a unit can reach: reached, not blocked, without a unit.
std::set<Place> Reach(BattleGround& ground, BattleCell& start, const BattleUnit& unit)
{
    // The unit's own move is the limit and there is no destination. Friends can be walked through,
    // so the filter below drops their cells, and with them the start, which holds the unit itself.
    const u64 mask = ground.FindPath(&start, unit.BattleMove(), &unit, 0, nullptr, 0, 0);
    ground.ClearSearchRunning();
    std::set<Place> places;
    ground.ForEachCell([&](const BattleCell& cell) {
        if ((mask & cell.Bit()) && cell.steps < BattleCell::Unreached && !cell.unit)
            places.insert({cell.Column(), cell.Row()});
    });
    return places;
}

// Leaves out the start, as Reach does, so that the two sets can be compared. Terrain, rivers and
// units make no difference to these distances.
std::set<Place> WithinSteps(BattleGround& ground, BattleCell& start, u8 steps)
{
    std::set<Place> places;
    ground.ForEachCell([&](const BattleCell& cell) {
        if (&cell != &start && ground.StepDistance(&start, &cell) <= steps)
            places.insert({cell.Column(), cell.Row()});
    });
    return places;
}

void RiverEverywhereBut(BattleBoard& board, u8 column)
{
    board.ground.ForEachCell([column](BattleCell& cell) { cell.SetCourse(cell.Column() != column); });
}

TEST(BattleGroundPathSearchTest, HeavyTerrainCostsByClass)
{
    BattleBoard board;
    board.ground.ForEachCell([](BattleCell& cell) { cell.SetTerrain(1); });
    BattleUnit& foot = board.Put(2, 3, {.side = 0, .unitClass = 0, .move = 2});
    // Terrain 1 costs this unit 2 a cell, so its move of 2 covers one step; the pikes below pay 1
    // and cover two.
    EXPECT_EQ(Reach(board.ground, board.Cell(2, 3), foot), WithinSteps(board.ground, board.Cell(2, 3), 1));
    // Frees the start cell for the second unit. The first one still exists and is asked for its
    // path cost below, which comes to 4 although its move is 2.
    board.ground.ForEachCell([](BattleCell& cell) { cell.unit = nullptr; });
    BattleUnit& pikes = board.Put(2, 3, {.side = 0, .unitClass = 1, .move = 2});
    EXPECT_EQ(Reach(board.ground, board.Cell(2, 3), pikes), WithinSteps(board.ground, board.Cell(2, 3), 2));
    EXPECT_EQ(board.ground.PathCost(&board.Cell(2, 3), &board.Cell(2, 5), &foot), 4);
    EXPECT_EQ(board.ground.PathCost(&board.Cell(2, 3), &board.Cell(2, 5), &pikes), 2);
    EXPECT_FALSE(board.ground.SearchRunning());
}

TEST(BattleGroundPathSearchTest, StepsCountEveryCellRiversAndUnitsIncluded)
{
    BattleBoard board;
    RiverEverywhereBut(board, 0);
    board.Put(0, 3, {.side = 1});
    EXPECT_EQ(board.ground.StepDistance(&board.Cell(0, 0), &board.Cell(0, 7)), 7);
    EXPECT_EQ(board.ground.StepDistance(&board.Cell(0, 0), &board.Cell(0, 1)), 1);
    // Five steps across gain at most two rows, by (1, 0), (2, 1), (3, 1), (4, 2) and (5, 2); four
    // more lead down to row 6.
    EXPECT_EQ(board.ground.StepDistance(&board.Cell(0, 0), &board.Cell(5, 6)), 9);
    EXPECT_EQ(board.ground.StepDistance(&board.Cell(2, 2), &board.Cell(2, 2)), 0);
    BattleUnit& walker = board.Put(0, 0, {.side = 0, .move = 9});
    EXPECT_EQ(Reach(board.ground, board.Cell(0, 0), walker), (std::set<Place>{{0, 1}, {0, 2}})) << "no river entered";
    EXPECT_EQ(board.ground.PathCost(&board.Cell(0, 0), &board.Cell(0, 5), &walker), 255) << "behind the enemy";
    EXPECT_EQ(board.ground.PathCost(&board.Cell(0, 0), &board.Cell(2, 0), &walker), 255) << "across the river";
    EXPECT_EQ(board.ground.PathCost(&board.Cell(0, 0), &board.Cell(2, 0), nullptr), 2) << "no unit: steps";
}

TEST(BattleGroundPathSearchTest, FriendsArePassedEnemiesEndThePath)
{
    BattleBoard board;
    RiverEverywhereBut(board, 0);
    BattleUnit& walker = board.Put(0, 0, {.side = 0, .move = 9});
    board.Put(0, 1, {.side = 0});
    board.Put(0, 3, {.side = 1});
    BattleGround& g = board.ground;
    BattleCell& enemy = board.Cell(0, 3);

    u64 mask = g.FindPath(&board.Cell(0, 0), 9, &walker, 0, &enemy, 0, 0);
    EXPECT_EQ(enemy.steps, 3) << "through the friend, then onto the enemy";
    EXPECT_EQ(enemy.previous, &board.Cell(0, 2));
    EXPECT_TRUE(mask & enemy.Bit());
    EXPECT_FALSE(mask & board.Cell(0, 4).Bit()) << "nobody moves on beyond an enemy";

    mask = g.FindPath(&board.Cell(0, 0), 9, &walker, 0, nullptr, 0, 0);
    EXPECT_FALSE(mask & enemy.Bit()) << "an enemy is marked only as the destination";
    mask = g.FindPath(&board.Cell(0, 0), 9, &walker, 0, nullptr, 1, 0);
    EXPECT_TRUE(mask & enemy.Bit());

    // Next to the enemy stands a friend: the enemy cannot be attacked from there.
    board.Put(0, 2, {.side = 0});
    mask = g.FindPath(&board.Cell(0, 0), 9, &walker, 0, &enemy, 1, 0);
    EXPECT_FALSE(mask & enemy.Bit());
    // A step count first gives the enemy's cell steps; the marking search must not keep them.
    EXPECT_EQ(g.StepDistance(&board.Cell(0, 0), &enemy), 3);
    // Only the last argument differs from the search before. The enemy is now marked from the
    // friend's cell and linked to it, but gets no steps because it cannot be attacked from there.
    mask = g.FindPath(&board.Cell(0, 0), 9, &walker, 0, &enemy, 1, 1);
    EXPECT_TRUE(mask & enemy.Bit()) << "marked as an adjacent enemy";
    EXPECT_EQ(enemy.steps, BattleCell::Unreached);
    EXPECT_EQ(enemy.previous, &board.Cell(0, 2));
    g.ClearSearchRunning();
}

TEST(BattleGroundPathSearchTest, EqualPathsKeepTheFirstNeighbourFound)
{
    BattleBoard board;
    // (1, 1) is two steps away both through (0, 1) and through (1, 0); (0, 1) is taken first.
    EXPECT_EQ(board.ground.StepDistance(&board.Cell(0, 0), &board.Cell(1, 1)), 2);
    EXPECT_EQ(board.Cell(1, 1).previous, &board.Cell(0, 1));
    EXPECT_EQ(board.Cell(0, 1).previous, &board.Cell(0, 0));
    // The start links to itself, so a walk back along the links must stop there and not wait for
    // null.
    EXPECT_EQ(board.Cell(0, 0).previous, &board.Cell(0, 0));
}

// A plain shortest-path search by repeated relaxation: the costs FindPath must find.
std::array<u8, 64> ReferenceSteps(const BattleGround& ground, const BattleCell& start, const BattleUnit& unit)
{
    std::array<u8, 64> steps;
    steps.fill(BattleCell::Unreached);
    // Each cell owns one bit of the 64-bit mask; the bit's position is the array index.
    auto index = [](const BattleCell& cell) { return std::countr_zero(cell.Bit()); };
    auto isEnemy = [&unit](const BattleCell& cell) { return cell.unit && cell.unit->Side() != unit.Side(); };
    steps[index(start)] = 0;
    // Negative costs are skipped and steps only ever fall, so the passes end with the first one
    // that changes nothing.
    for (bool changed = true; changed;) {
        changed = false;
        ground.ForEachCell([&](const BattleCell& c) {
            // An enemy's cell can receive steps but hands none on, which ends the path there.
            if (steps[index(c)] == BattleCell::Unreached || (&c != &start && isEnemy(c)))
                return;
            for (const BattleCell* n : c.Neighbours()) {
                const i8 cost = unit.MoveCost(n->EffectiveTerrain());
                if (cost < 0)
                    continue;
                // Enemies are reached only from a free cell or from the walker's own.
                if (isEnemy(*n) && c.unit && c.unit != &unit)
                    continue;
                // Added in 32 bits: 250 + 8 gives 258 and loses the comparison, where eight bits
                // would wrap to 2 and pass for a shorter path.
                const u32 reached = steps[index(c)] + static_cast<u32>(cost);
                if (reached < steps[index(*n)]) {
                    steps[index(*n)] = static_cast<u8>(reached);
                    changed = true;
                }
            }
        });
    }
    return steps;
}

TEST(BattleGroundPathSearchTest, StepsAndLinksMatchAReferenceSearchOnRandomBoards)
{
    for (u32 seed = 1; seed <= 60; ++seed) {
        BattleBoard board(1, seed);
        BattleGround& g = board.ground;
        g.ForEachCell([](BattleCell& cell) {
            cell.SetTerrain(static_cast<i32>(RandomBelow(12)));
            cell.SetCourse(RandomBelow(8) == 0);
        });
        std::vector<BattleUnit*> units;
        for (u32 i = 0; i < 8; ++i) {
            BattleCell* cell = g.CellAt(static_cast<u8>(RandomBelow(6)), static_cast<u8>(RandomBelow(8)));
            // Odd columns have no row 7 and two draws can hit the same cell, so a board may get
            // fewer than eight units.
            if (cell && !cell->unit) {
                units.push_back(&board.Put(cell->Column(), cell->Row(),
                                           {.side = static_cast<u8>(i % 2), .unitClass = RandomBelow(5), .move = 9}));
            }
        }
        for (BattleUnit* unit : units) {
            BattleCell& start = *unit->Cell();
            // A search that stops at its destination first leaves cells in its heap.
            g.StepDistance(&start, g.CellAt(2, 3));
            // The limit of 255 replaces the unit's move of 9, because the reference has no such
            // limit. Enemies are asked for in the mask, since the reference gives them steps too.
            const u64 mask = g.FindPath(&start, 255, unit, 0, nullptr, 1, 0);
            const std::array<u8, 64> expected = ReferenceSteps(g, start, *unit);
            g.ForEachCell([&](const BattleCell& cell) {
                const u8 want = expected[static_cast<u32>(std::countr_zero(cell.Bit()))];
                ASSERT_EQ(cell.steps, want) << "seed " << seed << " cell " << +cell.Column() << "," << +cell.Row();
                ASSERT_EQ((mask & cell.Bit()) != 0, want != BattleCell::Unreached);
                if (&cell == &start || want == BattleCell::Unreached)
                    return;
                // Each link steps back to a neighbour by exactly the cost of entering the cell.
                ASSERT_TRUE(cell.previous && g.IsNeighbour(*cell.previous, cell));
                ASSERT_EQ(cell.previous->steps + unit->MoveCost(cell.EffectiveTerrain()), cell.steps);
            });
        }
        g.ClearSearchRunning();
    }
}

TEST(BattleGroundPathSearchTest, SpreadAddsBreadthFirstDistancesToTheMarks)
{
    BattleBoard board;
    board.Cell(0, 1).SetCourse(1);
    // With 1 the spread crosses rivers, with 0 it goes round them. Marks add up from call to call
    // until they are cleared, and IsMarked returns the sum.
    board.ground.SpreadFromCell(board.Cell(0, 0), 1);
    EXPECT_EQ(board.Cell(0, 0).IsMarked(), 0);
    EXPECT_EQ(board.Cell(0, 7).IsMarked(), 7);
    board.ground.SpreadFromCell(board.Cell(0, 0), 0);
    EXPECT_EQ(board.Cell(0, 1).IsMarked(), 1) << "the river cell is skipped the second time";
    // With (0, 1) closed the way leads by (1, 0) and (1, 1), three steps on top of the two from
    // the first spread.
    EXPECT_EQ(board.Cell(0, 2).IsMarked(), 2 + 3) << "round the river";
    EXPECT_EQ(board.Cell(1, 0).IsMarked(), 2);
    board.ground.ClearCellMarks();
    EXPECT_EQ(board.Cell(0, 7).IsMarked(), 0);
}

} // namespace
