// The battleground's path search: one best-first search over the 45 cells serves reach, paths,
// step distances and attack targets; a breadth-first spread marks distances for the tactical AI.
#include "battle/BattleGround.h"
#include "battle/BattleSearchHeap.h"

namespace {
constexpr u8 Impassable = 255;
constexpr u8 MaxQueuedSpread = BattleGround::CellCount;
} // namespace

namespace {

// One search; Counting: every step costs 1 and units are ignored (compiled apart, since step
// distances are asked for most).
template <bool Counting>
u64 Search(const std::array<BattleCell*, BattleGround::CellCount>& cells, BattleCell* start, u8 maxCost,
           const BattleUnit* unit, const BattleCell* destination, u8 markEnemyDestination, u8 markAdjacentEnemies)
{
    // The unit's cost of entering each cell, by bit number, taken once.
    std::array<u8, BattleGround::CellCount> enterCost;
    if constexpr (!Counting) {
        for (const BattleCell* cell : cells)
            enterCost[cell->BitIndex()] = static_cast<u8>(unit->MoveCost(cell->EffectiveTerrain()));
    }
    BattleSearchHeap heap;
    start->steps = 0;
    start->previous = start;
    heap.Push(start);
    u64 mask = 0;
    while (!heap.Empty()) {
        BattleCell* c = heap.Pop();
        mask |= c->Bit();
        if (c == destination)
            break;
        for (BattleCell* n : c->Neighbours()) {
            u32 cost = c->steps + 1u;
            if constexpr (!Counting) {
                const u8 m = enterCost[n->BitIndex()];
                cost = m == Impassable ? Impassable : c->steps + static_cast<u32>(m);
            }
            if (cost >= n->steps || cost > maxCost)
                continue;
            if (Counting || !n->unit || n->unit->Side() == unit->Side()) {
                // Relaxed; units pass through cells of their own side.
                n->steps = static_cast<u8>(cost);
                n->previous = c;
                if (n->heapPosition)
                    heap.Raise(n);
                else
                    heap.Push(n);
            } else if ((!c->unit || c->unit == unit) && (n == destination || markEnemyDestination)) {
                // An enemy ends the path: marked, never queued.
                mask |= n->Bit();
                n->steps = static_cast<u8>(cost);
                n->previous = c;
            } else if (markAdjacentEnemies && n->steps == BattleCell::Unreached) {
                mask |= n->Bit();
                n->previous = c;
            }
        }
    }
    return mask;
}

} // namespace

u64 BattleGround::FindPath(BattleCell* start, u8 maxCost, const BattleUnit* unit, u8 unitSteps,
                           const BattleCell* destination, u8 markEnemyDestination, u8 markAdjacentEnemies)
{
    searchRunning_ = 1;
    // The heap places go too: a search that stopped at its destination left cells queued, and a
    // stale place would make the next search sift a slot that holds another cell.
    for (BattleCell* cell : cells_) {
        cell->steps = BattleCell::Unreached;
        cell->previous = nullptr;
        cell->heapPosition = 0;
    }
    // A search without a unit can only count steps.
    if (unitSteps || !unit)
        return Search<true>(cells_, start, maxCost, unit, destination, markEnemyDestination, markAdjacentEnemies);
    return Search<false>(cells_, start, maxCost, unit, destination, markEnemyDestination, markAdjacentEnemies);
}

u8 BattleGround::PathCost(BattleCell* from, const BattleCell* to, const BattleUnit* unit)
{
    FindPath(from, 255, unit, unit == nullptr, to, unit == nullptr, 0);
    searchRunning_ = 0;
    return to->steps;
}

u8 BattleGround::StepDistance(BattleCell* from, const BattleCell* to)
{
    FindPath(from, 255, nullptr, 1, to, 1, 0);
    searchRunning_ = 0;
    return to->steps;
}

void BattleGround::SpreadFromCell(const BattleCell& start, u8 allowCourse)
{
    struct Entry {
        const BattleCell* cell;
        u8 distance;
    };
    std::array<Entry, MaxQueuedSpread> queue{};
    u32 head = 0;
    u32 tail = 0;
    queue[tail++] = {&start, 0};
    u64 visited = start.Bit();
    while (head < tail) {
        const Entry entry = queue[head++];
        for (BattleCell* n : entry.cell->Neighbours()) {
            if ((visited & n->Bit()) || (!allowCourse && n->HasCourse()))
                continue;
            visited |= n->Bit();
            const u8 distance = static_cast<u8>(entry.distance + 1);
            queue[tail++] = {n, distance};
            n->searchMark = static_cast<u8>(n->searchMark + distance);
        }
    }
}
