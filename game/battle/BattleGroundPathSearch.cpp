// The battleground's path search: one best-first search over the 45 cells serves reach, paths,
// step distances and attack targets; a breadth-first spread marks distances for the tactical AI.
#include "battle/BattleGround.h"
#include "battle/BattleSearchHeap.h"

namespace {
constexpr u8 Impassable = 255;
constexpr u8 MaxQueuedSpread = BattleGround::CellCount;
} // namespace

u64 BattleGround::FindPath(BattleCell* start, u8 maxCost, const BattleUnit* unit, u8 unitSteps,
                           const BattleCell* destination, u8 markEnemyDestination, u8 markAdjacentEnemies)
{
    searchRunning_ = 1;
    // The heap places go too: a search that stopped at its destination left cells queued, and a
    // stale place would make the next search sift a slot that holds another cell.
    ForEachCell([](BattleCell& cell) {
        cell.steps = BattleCell::Unreached;
        cell.previous = nullptr;
        cell.heapPosition = 0;
    });
    // A search without a unit can only count steps.
    const bool counting = unitSteps || !unit;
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
            if (!n)
                continue;
            u32 cost = c->steps + 1u;
            if (!counting) {
                const u8 m = static_cast<u8>(unit->MoveCost(n->EffectiveTerrain()));
                cost = m == Impassable ? Impassable : c->steps + static_cast<u32>(m);
            }
            if (cost >= n->steps || cost > maxCost)
                continue;
            if (counting || !n->unit || n->unit->Side() == unit->Side()) {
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
            if (!n || (visited & n->Bit()) || (!allowCourse && n->HasCourse()))
                continue;
            visited |= n->Bit();
            const u8 distance = static_cast<u8>(entry.distance + 1);
            queue[tail++] = {n, distance};
            n->searchMark = static_cast<u8>(n->searchMark + distance);
        }
    }
}
