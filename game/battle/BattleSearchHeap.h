#pragma once
// The path search's queue: a 1-based binary heap of 65 slots (64 usable) of cells (by bit
// number) ordered by their steps. The order in which equal keys leave decides the previous
// links, hence every path shown and walked: a node rises only while its parent's steps are
// strictly greater, and sinks towards the smaller child (the left one on a tie) only while that
// child's steps are strictly smaller.
//
// A queued cell's steps never change: entering a cell costs the same whichever neighbour it is
// entered from, and cells leave the heap in order of their steps, so the first offer a cell gets
// is already its cheapest. Each entry therefore carries its key, and no entry is ever raised.
//
// Defined here in full: the tactical AI runs many searches a frame.
#include "core/Types.h"

#include <array>

class BattleSearchHeap {
public:
    static constexpr u32 SlotCount = 65;

    struct Entry {
        u8 steps;
        u8 cell;
    };

    bool Empty() const { return count_ == 0; }

    // Appends the cell and lets it rise. Each of the at most 45 cells is queued at most once
    // per search, so the 64 slots never run out.
    void Push(u8 cell, u8 steps)
    {
        const Slot entry = Pack(steps, cell);
        u32 slot = ++count_;
        while (slot > 1 && StepsOf(slots_[slot / 2]) > steps) {
            slots_[slot] = slots_[slot / 2];
            slot /= 2;
        }
        slots_[slot] = entry;
    }

    // Takes the entry of slot 1; the last entry moves to slot 1 and sinks.
    Entry Pop()
    {
        const Slot top = slots_[1];
        const Slot last = slots_[count_];
        // The freed slot holds a key above every other, so that a node with one child reads a
        // right child that never wins.
        slots_[count_--] = Pack(255, 255);
        if (count_ > 0)
            SiftDown(last);
        return {StepsOf(top), static_cast<u8>(top & CellBits)};
    }

private:
    // A slot holds the steps in its high byte and the cell in its low one. It is always written
    // whole, so that reading a slot never waits on two narrower writes; slots are compared by
    // their steps alone.
    using Slot = u16;
    static constexpr Slot CellBits = 0xFF;
    static constexpr Slot Pack(u8 steps, u8 cell) { return static_cast<Slot>(steps << 8 | cell); }
    static constexpr u8 StepsOf(Slot slot) { return static_cast<u8>(slot >> 8); }

    // The entry sinks from slot 1 towards the smaller child (the left one on a tie) while that
    // child's steps are strictly smaller than its own. Both children are read at once and the
    // smaller one is picked from what was read, so that each level waits on one read, not on a
    // second read of the slot just chosen.
    void SiftDown(Slot entry)
    {
        u32 slot = 1;
        const u8 steps = StepsOf(entry);
        for (u32 child = 2; child <= count_; child = 2 * slot) {
            const Slot left = slots_[child];
            const Slot right = slots_[child + 1];
            const bool takeRight = StepsOf(right) < StepsOf(left);
            const Slot smaller = takeRight ? right : left;
            if (StepsOf(smaller) >= steps)
                break;
            slots_[slot] = smaller;
            slot = child + (takeRight ? 1u : 0u);
        }
        slots_[slot] = entry;
    }

    std::array<Slot, SlotCount> slots_;
    u32 count_ = 0;
};
