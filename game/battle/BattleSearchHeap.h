#pragma once
// The path search's queue: a 1-based binary heap of 65 slots (64 usable) ordered by the cells'
// steps. Every queued cell knows its slot, so a lowered key rises in place. The order in which
// equal keys leave decides the previous links, hence every path shown and walked: a node rises
// only while its parent's steps are strictly greater, and sinks towards the smaller child (the
// left one on a tie) only while that child's steps are strictly smaller.
//
// Defined here in full: the tactical AI runs many searches a frame.
#include "battle/BattleCell.h"
#include "core/Types.h"

#include <array>

class BattleSearchHeap {
public:
    static constexpr u32 SlotCount = 65;

    bool Empty() const { return count_ == 0; }

    // Appends the cell and lets it rise. At most the 45 cells are queued at once, so the 64
    // slots never run out.
    void Push(BattleCell* cell)
    {
        Put(++count_, cell);
        SiftUp(count_);
    }

    // The cell's steps were lowered: it rises from its slot.
    void Raise(BattleCell* cell) { SiftUp(cell->heapPosition); }

    // Takes the cell of slot 1 (its heap position becomes 0); the last cell moves to slot 1 and
    // sinks.
    BattleCell* Pop()
    {
        BattleCell* top = slots_[1];
        top->heapPosition = 0;
        BattleCell* last = slots_[count_--];
        if (count_ > 0) {
            Put(1, last);
            SiftDown(1);
        }
        return top;
    }

private:
    void Put(u32 slot, BattleCell* cell)
    {
        slots_[slot] = cell;
        cell->heapPosition = slot;
    }

    void SiftUp(u32 slot)
    {
        BattleCell* cell = slots_[slot];
        while (slot > 1 && slots_[slot / 2]->steps > cell->steps) {
            Put(slot, slots_[slot / 2]);
            slot /= 2;
        }
        Put(slot, cell);
    }

    void SiftDown(u32 slot)
    {
        BattleCell* cell = slots_[slot];
        for (;;) {
            const u32 left = 2 * slot;
            if (left > count_)
                break;
            u32 child = left;
            if (left + 1 <= count_ && slots_[left + 1]->steps < slots_[left]->steps)
                child = left + 1;
            if (slots_[child]->steps >= cell->steps)
                break;
            Put(slot, slots_[child]);
            slot = child;
        }
        Put(slot, cell);
    }

    std::array<BattleCell*, SlotCount> slots_;
    u32 count_ = 0;
};
