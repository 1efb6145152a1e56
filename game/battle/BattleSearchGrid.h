#pragma once
// The grid as the path search walks it: the cells by bit number and each cell's neighbours as
// bit numbers, in search order, kept side by side so that a search reads a few small tables
// instead of following cell pointers. It also remembers which cells the last search left
// state in (steps, previous link), so that the next one clears only those.
#include "battle/BattleCell.h"
#include "core/Types.h"

#include <array>
#include <span>

class BattleSearchGrid {
public:
    static constexpr u32 MaxCells = 64;

    // Takes the cells (each at its bit number) and their neighbours once the grid stands.
    template <std::size_t N>
    void Link(const std::array<BattleCell*, N>& cells)
    {
        static_assert(N <= MaxCells);
        count_ = static_cast<u8>(N);
        for (BattleCell* cell : cells)
            cells_[cell->BitIndex()] = cell;
        for (BattleCell* cell : cells) {
            const u8 bit = cell->BitIndex();
            neighbourCount_[bit] = 0;
            for (const BattleCell* n : cell->Neighbours())
                neighbours_[bit][neighbourCount_[bit]++] = n->BitIndex();
        }
        stateLeft_ = 0;
    }

    u8 CellCount() const { return count_; }
    BattleCell* Cell(u8 bit) const { return cells_[bit]; }
    std::span<const u8> Neighbours(u8 bit) const { return {neighbours_[bit].data(), neighbourCount_[bit]}; }

    // The cells whose steps or previous link the last search set; every other cell is unreached
    // and unlinked.
    u64 StateLeft() const { return stateLeft_; }
    void SetStateLeft(u64 cells) { stateLeft_ = cells; }

private:
    std::array<BattleCell*, MaxCells> cells_{};
    std::array<std::array<u8, BattleCell::NeighbourCount>, MaxCells> neighbours_{};
    std::array<u8, MaxCells> neighbourCount_{};
    u8 count_ = 0;
    u64 stateLeft_ = 0;
};
