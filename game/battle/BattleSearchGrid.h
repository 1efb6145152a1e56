#pragma once
// The grid as the path search walks it: the cells by bit number and each cell's neighbours as
// bit numbers, in search order, kept side by side so that a search reads a few small tables
// instead of following cell pointers.
//
// Step counting (every step costs 1, units ignored) depends on nothing but the grid, so it is
// walked once from every cell when the grid is linked: the order in which the cells leave the
// search's heap, each cell's steps and previous cell, and which cells are taken and set after
// each pop. A counting search that stops at a destination is that walk cut where the
// destination leaves the heap; one limited to some steps is the walk's first cells up to the
// last one within them (no cell beyond the limit is queued before every cell within it has left
// the heap, and the order of the last ones sets no link).
//
// It also remembers which cells the last search left state in (steps, previous link), and when
// that was a walk, from which cell, so that the next search clears and writes only the cells
// that change.
#include "battle/BattleCell.h"
#include "battle/BattleSearchHeap.h"
#include "core/Types.h"

#include <array>
#include <span>

class BattleSearchGrid {
public:
    static constexpr u32 MaxCells = 45;
    static constexpr u8 NoCell = 255;

    struct Walk {
        u8 count = 0;                             // cells taken (every cell of the grid)
        std::array<u8, MaxCells> order{};         // the k-th cell taken
        std::array<u8, MaxCells> place{};         // by cell: where in order it was taken
        std::array<u8, MaxCells> steps{};         // by cell
        std::array<u8, MaxCells> previous{};      // by cell; the start links to itself
        std::array<u64, MaxCells + 1> taken{};    // the first k cells taken
        std::array<u64, MaxCells + 1> set{};      // the cells set before the k-th cell's neighbours were looked at
    };

    // Takes the cells (each at its bit number) and their neighbours once the grid stands, and
    // walks the grid from every cell.
    void Link(std::span<BattleCell* const> cells);

    u8 CellCount() const { return count_; }
    BattleCell* Cell(u8 bit) const { return cells_[bit]; }
    std::span<const u8> Neighbours(u8 bit) const { return {neighbours_[bit].data(), neighbourCount_[bit]}; }
    // The same neighbours as a mask turned right by NeighbourTurn bits, whose bits, lowest
    // first, come in search order: the neighbours in the cell's own column first, then those
    // in the columns beside it. (Even columns are numbered before odd ones; in each group
    // search order runs up the bit numbers, so only a cell of an odd column, whose own column
    // comes first, needs its mask turned.)
    u64 TurnedNeighbours(u8 bit) const { return turnedNeighbours_[bit]; }
    u8 NeighbourTurn(u8 bit) const { return neighbourTurn_[bit]; }
    const Walk& WalkFrom(u8 bit) const { return walks_[bit]; }

    // The step-counting search itself: from start, the cells leave the heap in order until the
    // destination has (NoCell: none) or none is left, no cell beyond maxCost steps queued.
    // set(cell, steps, from) is called for each cell given steps (the start from itself),
    // take(cell) for each cell leaving the heap.
    template <class Take, class Set>
    void CountSteps(u8 start, u8 maxCost, u8 destination, Take take, Set set) const
    {
        std::array<u8, MaxCells> steps;
        steps.fill(BattleCell::Unreached);
        BattleSearchHeap heap;
        steps[start] = 0;
        set(start, u8{0}, start);
        heap.Push(start, 0);
        while (!heap.Empty()) {
            const BattleSearchHeap::Entry top = heap.Pop();
            take(top.cell);
            if (top.cell == destination)
                return;
            const u32 cost = top.steps + 1u;
            if (cost >= BattleCell::Unreached || cost > maxCost)
                continue;
            for (const u8 n : Neighbours(top.cell)) {
                if (steps[n] != BattleCell::Unreached)
                    continue;
                steps[n] = static_cast<u8>(cost);
                set(n, static_cast<u8>(cost), top.cell);
                heap.Push(n, static_cast<u8>(cost));
            }
        }
    }

    // The cells whose steps or previous link the last search set; every other cell is unreached
    // and unlinked. walkStart: the cell whose walk the state was taken from, NoCell when the
    // search ran.
    u64 StateLeft() const { return stateLeft_; }
    u8 StateWalk() const { return stateWalk_; }
    void SetStateLeft(u64 cells, u8 walkStart = NoCell)
    {
        stateLeft_ = cells;
        stateWalk_ = walkStart;
    }

private:
    std::array<BattleCell*, MaxCells> cells_{};
    std::array<std::array<u8, BattleCell::NeighbourCount>, MaxCells> neighbours_{};
    std::array<u8, MaxCells> neighbourCount_{};
    std::array<u64, MaxCells> turnedNeighbours_{};
    std::array<u8, MaxCells> neighbourTurn_{};
    std::array<Walk, MaxCells> walks_{};
    u8 count_ = 0;
    u64 stateLeft_ = 0;
    u8 stateWalk_ = NoCell;
};
