// The battleground's path search: one best-first search over the 45 cells serves reach, paths,
// step distances and attack targets; a breadth-first spread marks distances for the tactical AI.
#include "battle/BattleGround.h"
#include "battle/BattleSearchHeap.h"

#include <bit>
#include <type_traits>

namespace {
constexpr u8 Impassable = 255;
constexpr u8 MaxQueuedSpread = BattleGround::CellCount;
constexpr u8 NoCell = 255;

u64 BitOf(u8 cell)
{
    return u64{1} << cell;
}

struct SearchRequest {
    u8 start;
    u8 maxCost;
    const BattleUnit* unit;
    u8 destination;
    u8 markEnemyDestination;
    u8 markAdjacentEnemies;
};

// One search; Counting: every step costs 1 and units are ignored (compiled apart, since step
// distances are asked for most). The steps are followed in a table of the search's own; the
// cells get their steps and links as they are set. Answers the mask; written gets the cells
// whose state was set.
//
// Entering a cell costs the same from every neighbour and cells leave the heap in order of
// their steps, so no later offer ever beats the first one a cell got: a cell that has steps is
// passed over at once, and what a cell holds is looked at only when it is first offered.
template <bool Counting>
u64 Search(const BattleSearchGrid& grid, const SearchRequest& request, u64& written)
{
    std::array<u8, BattleSearchGrid::MaxCells> steps;
    steps.fill(BattleCell::Unreached);
    const MoveCostTable* costs = Counting ? nullptr : &request.unit->MoveCosts();
    const auto set = [&steps, &written](u8 cell, BattleCell& at, u8 cost, BattleCell* from) {
        steps[cell] = cost;
        at.steps = cost;
        at.previous = from;
        written |= BitOf(cell);
    };

    BattleSearchHeap heap;
    BattleCell* start = grid.Cell(request.start);
    set(request.start, *start, 0, start);
    heap.Push(request.start, 0);
    u64 mask = 0;
    while (!heap.Empty()) {
        const BattleSearchHeap::Entry top = heap.Pop();
        const u8 c = top.cell;
        mask |= BitOf(c);
        if (c == request.destination)
            break;
        BattleCell* current = grid.Cell(c);
        for (const u8 n : grid.Neighbours(c)) {
            if (steps[n] != BattleCell::Unreached)
                continue;
            BattleCell& next = *grid.Cell(n);
            u32 cost = top.steps + 1u;
            if constexpr (!Counting) {
                const u8 m = (*costs)[TerrainCostIndex(next.EffectiveTerrain())];
                cost = m == Impassable ? Impassable : top.steps + static_cast<u32>(m);
            }
            if (cost >= BattleCell::Unreached || cost > request.maxCost)
                continue;
            if (Counting || !next.unit || next.unit->Side() == request.unit->Side()) {
                // Relaxed; units pass through cells of their own side.
                set(n, next, static_cast<u8>(cost), current);
                heap.Push(n, static_cast<u8>(cost));
            } else if ((!current->unit || current->unit == request.unit) &&
                       (n == request.destination || request.markEnemyDestination)) {
                // An enemy ends the path: marked, never queued.
                mask |= BitOf(n);
                set(n, next, static_cast<u8>(cost), current);
            } else if (request.markAdjacentEnemies) {
                mask |= BitOf(n);
                next.previous = current;
                written |= BitOf(n);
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
    const SearchRequest request{start->BitIndex(), maxCost,  unit, destination ? destination->BitIndex() : NoCell,
                                markEnemyDestination, markAdjacentEnemies};
    u64 written = 0;
    // A search without a unit can only count steps.
    const u64 mask = unitSteps || !unit ? Search<true>(searchGrid_, request, written)
                                        : Search<false>(searchGrid_, request, written);
    // The cells the last search left state in and this one did not reach go back to unreached.
    for (u64 stale = searchGrid_.StateLeft() & ~written; stale; stale &= stale - 1) {
        BattleCell* cell = searchGrid_.Cell(static_cast<u8>(std::countr_zero(stale)));
        cell->steps = BattleCell::Unreached;
        cell->previous = nullptr;
    }
    searchGrid_.SetStateLeft(written);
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
            if ((visited & n->Bit()) || (!allowCourse && n->HasCourse()))
                continue;
            visited |= n->Bit();
            const u8 distance = static_cast<u8>(entry.distance + 1);
            queue[tail++] = {n, distance};
            n->searchMark = static_cast<u8>(n->searchMark + distance);
        }
    }
}
