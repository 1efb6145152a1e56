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
        u32 slot = ++count_;
        while (slot > 1 && slots_[slot / 2].steps > steps) {
            slots_[slot] = slots_[slot / 2];
            slot /= 2;
        }
        slots_[slot] = {steps, cell};
    }

    // Takes the entry of slot 1; the last entry moves to slot 1 and sinks.
    Entry Pop()
    {
        const Entry top = slots_[1];
        const Entry last = slots_[count_];
        // The freed slot holds a key above every other, so that a node with one child reads a
        // right child that never wins.
        slots_[count_--].steps = 255;
        if (count_ > 0)
            SiftDown(last);
        return top;
    }

private:
    // The hole at slot 1 goes down along the smaller children to the bottom, then the entry
    // climbs back while its parent's steps are not below its own. Along that path the steps
    // never fall, so the entry ends above the first node whose steps are not below its own:
    // where sinking from the top while a child's steps are strictly smaller puts it.
    void SiftDown(Entry entry)
    {
        u32 slot = 1;
        for (u32 child = 2; child <= count_; child = 2 * slot) {
            child += slots_[child + 1].steps < slots_[child].steps ? 1u : 0u;
            slots_[slot] = slots_[child];
            slot = child;
        }
        while (slot > 1 && slots_[slot / 2].steps >= entry.steps) {
            slots_[slot] = slots_[slot / 2];
            slot /= 2;
        }
        slots_[slot] = entry;
    }

    std::array<Entry, SlotCount> slots_;
    u32 count_ = 0;
};
