/*
 * Checks the battlefield grid on a freshly built board: which coordinates exist, which cells
 * touch, how a cell maps to a single bit and back, how points and terrain are read, and how
 * selection changes a cell's sprites. Each test builds its own BattleBoard and works through its
 * ground. Argument order differs between calls: CellAt, Cell and SetCursorCell take the column
 * first, while IsValidCell, BattleCellBit and MoveCursor take the row first.
 */
#include "battle/BattleGround.h"
#include "battle/BattleSprites.h"
#include "battle/ComputerTurnFlag.h"
#include "game/battle/BattleTestSupport.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using battletest::BattleBoard;
using Place = std::pair<u8, u8>; // column, row

// The cell must be on the grid, because CellAt answers null elsewhere and the result is
// dereferenced. Returning a set keeps the comparisons independent of the order in which neighbours
// are listed.
std::set<Place> NeighboursOf(const BattleGround& ground, u8 column, u8 row)
{
    std::set<Place> places;
    for (const BattleCell* n : ground.CellAt(column, row)->Neighbours())
        places.insert({n->Column(), n->Row()});
    return places;
}

TEST(BattleGroundTest, GridHasEightAndSevenRowColumnsOf45Cells)
{
    struct Case {
        u8 row, column;
        bool valid;
    };
    // Even columns end at row 7 and odd ones at row 6, so row 7 is valid in column 4 but not in
    // column 5. 255 is what -1 becomes in a u8, as when stepping off the low edge.
    for (const Case& c : {Case{7, 0, true}, Case{7, 1, false}, Case{6, 1, true}, Case{0, 6, false}, Case{7, 4, true},
                          Case{7, 5, false}, Case{255, 0, false}, Case{0, 255, false}}) {
        EXPECT_EQ(BattleGround::IsValidCell(c.row, c.column), c.valid) << "row " << +c.row << " column " << +c.column;
    }
    BattleBoard board;
    u32 cells = 0;
    board.ground.ForEachCell([&](const BattleCell&) { ++cells; });
    // Three columns of eight and three of seven: 24 + 21 = 45.
    EXPECT_EQ(cells, 45u);
    EXPECT_EQ(board.ground.CellAt(1, 7), nullptr);
}

TEST(BattleGroundTest, NeighboursStopAtTheEdgesAndFollowTheOddColumnShift)
{
    BattleBoard board;
    EXPECT_EQ(NeighboursOf(board.ground, 0, 0), (std::set<Place>{{0, 1}, {1, 0}}));
    // Odd columns sit half a cell further along, so they touch rows r and r + 1 of the columns
    // beside them, here 6 and 7. Even columns touch r - 1 and r, as (2, 3) does below.
    EXPECT_EQ(NeighboursOf(board.ground, 1, 6), (std::set<Place>{{1, 5}, {0, 6}, {0, 7}, {2, 6}, {2, 7}}));
    EXPECT_EQ(NeighboursOf(board.ground, 2, 3), (std::set<Place>{{2, 2}, {2, 4}, {1, 2}, {1, 3}, {3, 2}, {3, 3}}));
    // The relation is symmetric over the whole grid.
    board.ground.ForEachCell([&](const BattleCell& a) {
        for (const BattleCell* b : a.Neighbours())
            EXPECT_TRUE(board.ground.IsNeighbour(*b, a)) << +a.Column() << "," << +a.Row();
    });
    EXPECT_TRUE(board.Cell(0, 0).HasNeighbour());
}

TEST(BattleGroundTest, CellBitsRoundTripOverEveryCell)
{
    BattleBoard board;
    u64 all = 0;
    board.ground.ForEachCell([&](BattleCell& cell) {
        const u64 bit = cell.Bit();
        EXPECT_EQ(all & bit, 0u) << "bits are distinct";
        all |= bit;
        EXPECT_EQ(board.ground.CellFromBit(bit), &cell);
    });
    // With the bits already shown to be distinct, this mask proves that the 45 cells fill bits 0
    // to 44 without a gap.
    EXPECT_EQ(all, (u64{1} << 45) - 1);
    EXPECT_EQ(BattleCellBit(6, 5), u64{1} << 44);
    EXPECT_EQ(BattleCellBit(0, 1), u64{1} << 24);
    // Several bits answer the lowest; none or a bit past the grid answer nothing.
    EXPECT_EQ(board.ground.CellFromBit(BattleCellBit(3, 2) | BattleCellBit(4, 5)), &board.Cell(2, 3));
    EXPECT_EQ(board.ground.CellFromBit(0), nullptr);
    EXPECT_EQ(board.ground.CellFromBit(u64{1} << 45), nullptr);
}

TEST(BattleGroundTest, EffectiveTerrainReadsRiversAndBackground)
{
    BattleBoard board;
    BattleCell& cell = board.Cell(2, 2);
    cell.SetTerrain(BattleTerrain::None);
    EXPECT_EQ(cell.EffectiveTerrain(), 0);
    cell.SetTerrain(3);
    EXPECT_EQ(cell.EffectiveTerrain(), 3);
    // The course wins over the terrain 3 still set on the cell.
    cell.SetCourse(1);
    EXPECT_EQ(cell.EffectiveTerrain(), BattleTerrain::River);
}

TEST(BattleGroundTest, PointOnTheEdgeOfTwoCellsFindsTheFirstInGridOrder)
{
    BattleBoard board;
    // Rows advance along x, so these two cells of one column share the edge at right.X().
    const BattleCell& left = board.Cell(1, 2);
    const BattleCell& right = board.Cell(1, 3);
    // Between the hit boxes of columns 0 and 2, inside those of column 1.
    const f32 insideY = left.Y() + 60.0f * GLayerManager::Instance()->PixelsToWorldY(1);
    EXPECT_EQ(board.ground.CellAtPoint(left.X() + 0.25f * (right.X() - left.X()), insideY), &left);
    // On the shared edge of (1, 2) and (1, 3): both hit boxes hold the point.
    EXPECT_EQ(board.ground.CellAtPoint(right.X(), insideY), &left);
    EXPECT_EQ(board.ground.CellAtPoint(right.X() + 1e-4f, insideY), &right);
    EXPECT_EQ(board.ground.CellAtPoint(-1000.0f, -1000.0f), nullptr);
}

TEST(BattleGroundTest, NewCellsHandInputBackToThePlayers)
{
    // Set before the board is built, since building its cells is what resets the flag.
    ComputerTurnFlag = 1;
    BattleBoard board;
    EXPECT_EQ(ComputerTurnFlag, 0);
    EXPECT_EQ(board.Cell(0, 0).steps, BattleCell::Unreached);
}

TEST(BattleGroundTest, SelectionHighlightsHideTheOutlineOfReachableCells)
{
    BattleBoard board;
    BattleCell& a = board.Cell(0, 0);
    BattleCell& b = board.Cell(0, 1);
    // Reachability outlasts the selection, so b's outline can come back once the highlight goes.
    b.SetReachable(1);
    board.ground.SelectPair(&a, &b);
    EXPECT_EQ(board.ground.SelectedCell(), &a);
    EXPECT_EQ(board.ground.TargetCell(), &b);
    EXPECT_EQ(board.ground.HoveredCell(), &b);
    EXPECT_TRUE(b.Highlighted());
    EXPECT_FALSE(SpriteVisible(b.Outline()));
    board.ground.ClearHover(1);
    EXPECT_EQ(board.ground.SelectedCell(), nullptr);
    EXPECT_EQ(board.ground.TargetCell(), nullptr);
    EXPECT_FALSE(b.Highlighted());
    EXPECT_TRUE(SpriteVisible(b.Outline()));
    // Neither ClearHover(1) nor this rejected move changes the hovered cell, which is still b.
    board.ground.MoveCursor(8, 0);
    EXPECT_EQ(board.ground.HoveredCell(), &b) << "rows past 7 are ignored";
    board.ground.SetCursorCell(3, 6);
    EXPECT_EQ(board.ground.HoveredCell(), &board.Cell(3, 6));
}

} // namespace
