/*
 * Turns the linked cells into tables keyed by bit number, then runs CountSteps from each start and
 * records what it reports. The take and set callbacks share two running masks, so the walk keeps a
 * snapshot of both for each pop. The cells' neighbours must be in place before Link is called.
 */
#include "battle/BattleSearchGrid.h"

#include "battle/BattleGround.h"

#include <bit>

void BattleSearchGrid::Link(std::span<BattleCell* const> cells)
{
    count_ = static_cast<u8>(cells.size());
    for (BattleCell* cell : cells)
        cells_[cell->BitIndex()] = cell;
    for (BattleCell* cell : cells) {
        const u8 bit = cell->BitIndex();
        neighbourCount_[bit] = 0;
        u64 all = 0;
        for (const BattleCell* n : cell->Neighbours()) {
            neighbours_[bit][neighbourCount_[bit]++] = n->BitIndex();
            all |= n->Bit();
        }
        // The first bit of an odd column's cell: the lowest bit of its own column's.
        neighbourTurn_[bit] = cell->Column() % 2 ? static_cast<u8>(std::countr_zero(BattleCellBit(0, 1))) : 0;
        // Turning by column 1's first bit brings the odd columns' bits to the bottom and wraps the
        // even columns' bits round to the top.
        turnedNeighbours_[bit] = std::rotr(all, neighbourTurn_[bit]);
    }
    // Starts run from 0 to count_ - 1, so the cells' bit numbers must have no gaps.
    for (u8 start = 0; start < count_; ++start) {
        Walk& walk = walks_[start];
        walk = Walk{};
        walk.steps.fill(BattleCell::Unreached);
        walk.previous.fill(NoCell);
        u64 taken = 0;
        u64 set = 0;
        CountSteps(
            start, BattleCell::Unreached, NoCell,
            [&](u8 cell) {
                // Stored before this cell's neighbours are offered; taken is stored after the
                // count goes up, so taken[0] stays 0.
                walk.set[walk.count] = set;
                walk.order[walk.count] = cell;
                walk.place[cell] = walk.count;
                taken |= u64{1} << cell;
                walk.taken[++walk.count] = taken;
            },
            [&](u8 cell, u8 steps, u8 from) {
                set |= u64{1} << cell;
                walk.steps[cell] = steps;
                walk.previous[cell] = from;
            });
        // The closing entry holds the full set, for a search that empties the heap.
        walk.set[walk.count] = set;
    }
    stateLeft_ = 0;
    stateWalk_ = NoCell;
}
