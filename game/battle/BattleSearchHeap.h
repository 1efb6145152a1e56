#pragma once
// The path search's queue: a 1-based binary heap of 65 slots (64 usable) ordered by the cells'
// steps. Every queued cell knows its slot, so a lowered key rises in place. The order in which
// equal keys leave decides the previous links, hence every path shown and walked: a node rises
// only while its parent's steps are strictly greater, and sinks towards the smaller child (the
// left one on a tie) only while that child's steps are strictly smaller.
#include "battle/BattleCell.h"
#include "core/Types.h"

#include <array>

class BattleSearchHeap {
public:
    static constexpr u32 SlotCount = 65;

    bool Empty() const { return count_ == 0; }
    // Appends the cell and lets it rise.
    void Push(BattleCell* cell);
    // The cell's steps were lowered: it rises from its slot.
    void Raise(BattleCell* cell);
    // Takes the cell of slot 1 (its heap position becomes 0); the last cell moves to slot 1 and
    // sinks.
    BattleCell* Pop();

private:
    void Put(u32 slot, BattleCell* cell);
    void SiftUp(u32 slot);
    void SiftDown(u32 slot);

    std::array<BattleCell*, SlotCount> slots_{};
    u32 count_ = 0;
};
