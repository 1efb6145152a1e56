/*
 * Keeps a binary heap of cell pointers with the fewest steps in slot 1. The key is read from the
 * cell itself, and Put writes the slot back into the cell, so Raise can find it without a search.
 */
#include "battle/BattleSearchHeap.h"

void BattleSearchHeap::Put(u32 slot, BattleCell* cell)
{
    slots_[slot] = cell;
    cell->heapPosition = slot;
}

void BattleSearchHeap::Push(BattleCell* cell)
{
    // At most the 45 cells are queued at once, so the 64 slots never run out.
    Put(++count_, cell);
    SiftUp(count_);
}

void BattleSearchHeap::Raise(BattleCell* cell)
{
    // The cell must be queued and its steps may only have fallen, as it is moved towards slot 1
    // only.
    SiftUp(cell->heapPosition);
}

BattleCell* BattleSearchHeap::Pop()
{
    BattleCell* top = slots_[1];
    // Slots start at 1, so 0 means not queued.
    top->heapPosition = 0;
    BattleCell* last = slots_[count_--];
    // When the last cell leaves, top and last are the same and must not be put back.
    if (count_ > 0) {
        Put(1, last);
        SiftDown(1);
    }
    return top;
}

void BattleSearchHeap::SiftUp(u32 slot)
{
    BattleCell* cell = slots_[slot];
    while (slot > 1 && slots_[slot / 2]->steps > cell->steps) {
        Put(slot, slots_[slot / 2]);
        slot /= 2;
    }
    Put(slot, cell);
}

void BattleSearchHeap::SiftDown(u32 slot)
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
