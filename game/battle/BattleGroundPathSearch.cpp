// The battleground's path search: one best-first search over the 45 cells serves reach, paths,
// step distances and attack targets; a breadth-first spread marks distances for the tactical AI.
#include "battle/BattleGround.h"
#include "battle/BattleSearchHeap.h"

#include <algorithm>
#include <bit>

namespace {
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

// The search for a unit. The steps are followed in a table of the search's own; the cells get
// their steps and links as they are set. Answers the mask; written gets the cells whose state
// was set.
//
// Entering a cell costs the same from every neighbour and cells leave the heap in order of
// their steps, so no later offer ever beats the first one a cell got: a cell that has steps, or
// that was once offered more than the limit, is passed over at once. Most offers go to a free
// or friendly cell within the limit; that path is the one laid out straight.
u64 SearchForUnit(const BattleSearchGrid& grid, const SearchRequest& request, u64& written)
{
    const MoveCostTable& costs = request.unit->MoveCosts();
    const u8 side = request.unit->Side();
    // No cell is given 255 steps; an impassable cell's cost (255) passes the limit too.
    const u32 limit = std::min<u32>(request.maxCost, BattleCell::Unreached - 1);
    u64 offerable = ~u64{0};
    const auto set = [&offerable, &written](u8 cell, BattleCell& at, u8 cost, BattleCell* from) {
        offerable &= ~BitOf(cell);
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
        const auto offer = [&](u8 n) {
            BattleCell& next = *grid.Cell(n);
            const u32 cost = top.steps + static_cast<u32>(costs[next.CostIndex()]);
            if (cost > limit) [[unlikely]] {
                // Later offers cost no less: the cell is closed.
                offerable &= ~BitOf(n);
                return;
            }
            if (!next.unit || next.unit->Side() == side) [[likely]] {
                // Relaxed; units pass through cells of their own side.
                set(n, next, static_cast<u8>(cost), current);
                heap.Push(n, static_cast<u8>(cost));
            } else if ((!current->unit || current->unit == request.unit) &&
                       (n == request.destination || request.markEnemyDestination)) {
                // An enemy ends the path: marked, never queued.
                mask |= BitOf(n);
                set(n, next, static_cast<u8>(cost), current);
            } else if (request.markAdjacentEnemies) {
                // Marked and linked, but not reached: a previous search's steps must not stay.
                mask |= BitOf(n);
                next.steps = BattleCell::Unreached;
                next.previous = current;
                written |= BitOf(n);
            }
        };
        // Only cells without steps, and not closed, are offered anything.
        const u8 turn = grid.NeighbourTurn(c);
        for (u64 open = grid.TurnedNeighbours(c) & std::rotr(offerable, turn); open; open &= open - 1)
            offer(static_cast<u8>((std::countr_zero(open) + turn) % 64));
    }
    return mask;
}

// The step-counting search read from the start's walk: the cells taken and the cells set (the
// mask and written), or false when the walk cannot tell (a destination exactly at the limit,
// where the order of the last cells taken may differ from the walk's).
bool CountFromWalk(const BattleSearchGrid::Walk& walk, const SearchRequest& request, u64& mask, u64& written)
{
    if (request.destination != NoCell && walk.steps[request.destination] != BattleCell::Unreached) {
        const u8 steps = walk.steps[request.destination];
        if (steps == request.maxCost)
            return false;
        if (steps < request.maxCost) {
            const u8 cut = walk.place[request.destination];
            mask = walk.taken[cut + 1u];
            written = walk.set[cut];
            return true;
        }
    }
    // Every cell within maxCost is taken.
    u32 within = walk.count;
    while (within > 0 && walk.steps[walk.order[within - 1]] > request.maxCost)
        --within;
    mask = walk.taken[within];
    written = mask;
    return true;
}

} // namespace

u64 BattleGround::FindPath(BattleCell* start, u8 maxCost, const BattleUnit* unit, u8 unitSteps,
                           const BattleCell* destination, u8 markEnemyDestination, u8 markAdjacentEnemies)
{
    searchRunning_ = 1;
    const SearchRequest request{start->BitIndex(), maxCost,  unit, destination ? destination->BitIndex() : NoCell,
                                markEnemyDestination, markAdjacentEnemies};
    u64 written = 0;
    u64 mask = 0;
    // A search without a unit can only count steps.
    if (unitSteps || !unit) {
        const BattleSearchGrid::Walk& walk = searchGrid_.WalkFrom(request.start);
        if (CountFromWalk(walk, request, mask, written)) {
            LeaveWalkState(walk, request.start, written);
            return mask;
        }
        searchGrid_.CountSteps(
            request.start, maxCost, request.destination, [&mask](u8 cell) { mask |= BitOf(cell); },
            [this, &written](u8 cell, u8 steps, u8 from) {
                BattleCell* at = searchGrid_.Cell(cell);
                at->steps = steps;
                at->previous = searchGrid_.Cell(from);
                written |= BitOf(cell);
            });
    } else {
        mask = SearchForUnit(searchGrid_, request, written);
    }
    ClearStaleSearchState(written);
    searchGrid_.SetStateLeft(written);
    return mask;
}

void BattleGround::LeaveWalkState(const BattleSearchGrid::Walk& walk, u8 start, u64 cells)
{
    // Cells the same walk set last time hold their state already.
    u64 fresh = cells;
    if (searchGrid_.StateWalk() == start)
        fresh &= ~searchGrid_.StateLeft();
    for (; fresh; fresh &= fresh - 1) {
        const u8 bit = static_cast<u8>(std::countr_zero(fresh));
        BattleCell* cell = searchGrid_.Cell(bit);
        cell->steps = walk.steps[bit];
        cell->previous = searchGrid_.Cell(walk.previous[bit]);
    }
    ClearStaleSearchState(cells);
    searchGrid_.SetStateLeft(cells, start);
}

void BattleGround::ClearStaleSearchState(u64 kept)
{
    for (u64 stale = searchGrid_.StateLeft() & ~kept; stale; stale &= stale - 1) {
        BattleCell* cell = searchGrid_.Cell(static_cast<u8>(std::countr_zero(stale)));
        cell->steps = BattleCell::Unreached;
        cell->previous = nullptr;
    }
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
