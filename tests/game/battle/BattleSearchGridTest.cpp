#include "battle/BattleGround.h"
#include "battle/BattleSearchGrid.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <vector>

// The search offers a cell's neighbours by walking its turned mask; that must be the order of
// the neighbour list, for every cell of the grid.
TEST(BattleSearchGridTest, NeighbourMasksComeInSearchOrder)
{
    battletest::BattleBoard board;
    std::vector<BattleCell*> cells;
    board.ground.ForEachCell([&cells](BattleCell& cell) { cells.push_back(&cell); });
    auto grid = std::make_unique<BattleSearchGrid>();
    grid->Link(cells);
    for (const BattleCell* cell : cells) {
        std::vector<u8> listed, walked;
        for (const BattleCell* n : cell->Neighbours())
            listed.push_back(n->BitIndex());
        const u8 turn = grid->NeighbourTurn(cell->BitIndex());
        for (u64 open = grid->TurnedNeighbours(cell->BitIndex()); open; open &= open - 1)
            walked.push_back(static_cast<u8>((std::countr_zero(open) + turn) % 64));
        EXPECT_EQ(walked, listed) << "cell " << +cell->Column() << "," << +cell->Row();
    }
}
