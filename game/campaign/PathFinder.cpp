/*
 * Searches the hex map for low-cost paths, keeping g, h, heap index and parent in the hexes
 * themselves. FindReachable spreads out from the start by cost and returns linked steps, from
 * which BuildPath reads a route. FindAIArmyPath heads for one target and leaves its result as
 * parent links on the hexes, which CutPathToMovementPoints trims to what the army can walk with
 * its movement left. Reset has to run between searches, or hexes with an old g are taken for
 * closed, but only after those links have been used.
 */
#include "campaign/PathFinder.h"

#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/Army.h"
#include "campaign/CampaignManagers.h"
#include "campaign/HexMap.h"

#include <cstdlib>

// A 1-based binary min-heap of the hexes' heap records keyed by g + h; each record keeps its
// place in its heap index. Sized once for every hex of the map, so no search outgrows it.
class CampaignPathExplorer::Heap {
public:
    // Slot 0 stays unused, so a record at place p has its parent at p / 2 and its children at 2p
    // and 2p + 1.
    explicit Heap(size_t capacity) : slots_(capacity + 1, nullptr) {}

    bool Empty() const { return count_ == 0; }
    void Clear() { count_ = 0; }

    void Push(PathHeapRecord* record)
    {
        slots_[++count_] = record;
        record->heapIndex = static_cast<i32>(count_);
        SiftUp(count_);
    }

    CampaignNode* Pop()
    {
        PathHeapRecord* top = slots_[1];
        // Index 0 means no longer open; g stays set, so the hex now counts as closed. The heap
        // must not be empty here.
        top->heapIndex = 0;
        slots_[1] = slots_[count_--];
        if (count_ > 0) {
            slots_[1]->heapIndex = 1;
            SiftDown(1);
        }
        return top->self;
    }

    void ChangeKey(PathHeapRecord* record, u16 g, u16 h)
    {
        const u32 old = record->Key();
        record->g = g;
        record->h = h;
        const size_t place = static_cast<size_t>(record->heapIndex);
        if (record->Key() < old)
            SiftUp(place);
        else if (record->Key() > old)
            SiftDown(place);
    }

private:
    void Place(size_t place, PathHeapRecord* record)
    {
        slots_[place] = record;
        record->heapIndex = static_cast<i32>(place);
    }

    void SiftUp(size_t place)
    {
        PathHeapRecord* record = slots_[place];
        while (place > 1 && slots_[place / 2]->Key() > record->Key()) {
            Place(place, slots_[place / 2]);
            place /= 2;
        }
        Place(place, record);
    }

    void SiftDown(size_t place)
    {
        for (;;) {
            size_t smallest = place;
            const size_t left = place * 2;
            if (left <= count_ && slots_[left]->Key() < slots_[smallest]->Key())
                smallest = left;
            if (left + 1 <= count_ && slots_[left + 1]->Key() < slots_[smallest]->Key())
                smallest = left + 1;
            if (smallest == place)
                return;
            PathHeapRecord* moved = slots_[smallest];
            Place(smallest, slots_[place]);
            Place(place, moved);
            place = smallest;
        }
    }

    std::vector<PathHeapRecord*> slots_;
    size_t count_ = 0;
};

namespace {
bool IsOpen(const CampaignNode* node) { return node->heap.heapIndex > 0; }
bool IsUnreached(const CampaignNode* node) { return node->heap.g == PathHeapRecord::Unreached; }
// g set and not in the heap: a hex already expanded, or a blocked end hex that got a cost without
// being queued.
bool IsClosed(const CampaignNode* node) { return !IsOpen(node) && !IsUnreached(node); }
} // namespace

void PathFinder::BuildPath(HexPath& out, const ReachSet& reachable, const HexCoord*, const HexCoord* to) const
{
    out.clear();
    for (const auto& step : reachable) {
        if (step->hex != *to)
            continue;
        // The start's step has no parent and ends the walk, so the path leaves the start out and
        // is empty when the target is the start.
        for (const ReachStep* at = step.get(); at->parent; at = at->parent)
            out.push_front(at->hex);
        return;
    }
}

CampaignPathExplorer::CampaignPathExplorer(HexMap* map)
    : map_(map), visited_(static_cast<size_t>(map->Width()) * map->Height(), nullptr),
      capacity_(static_cast<u16>(visited_.size())), heap_(std::make_unique<Heap>(visited_.size()))
{
}

CampaignPathExplorer::~CampaignPathExplorer() = default;

u32 CampaignPathExplorer::Neighbours(const CampaignNode* node, CampaignNode* (&out)[6]) const
{
    const u8 c = node->coord.column;
    const u8 r = node->coord.row;
    // Odd rows lie half a hex to the right: (4, 3) touches columns 4 and 5 in the rows above and
    // below, (4, 2) touches columns 3 and 4.
    const u8 b = r % 2 == 1 ? static_cast<u8>(c + 1) : c;
    const auto byte = [](i32 v) { return static_cast<u8>(v); };
    const HexCoord around[6] = {
        {byte(c - 1), r}, {byte(c + 1), r}, {byte(b - 1), byte(r - 1)},
        {b, byte(r - 1)}, {byte(b - 1), byte(r + 1)}, {b, byte(r + 1)},
    };
    u32 count = 0;
    // A coordinate below 0 has wrapped to 255 and is dropped when the map has no hex there, so
    // edge hexes return fewer than six.
    for (const HexCoord& at : around)
        if (CampaignNode* hex = map_->HexAtCoord(at))
            out[count++] = hex;
    return count;
}

void CampaignPathExplorer::Visit(CampaignNode* node)
{
    // Reset restores only the hexes listed here, so every hex that gets a g has to pass through
    // Visit.
    if (visitedCount_ < capacity_)
        visited_[visitedCount_++] = node;
}

void CampaignPathExplorer::StartSearch(CampaignNode* start)
{
    searched_ = true;
    heap_->Clear();
    // A start left over from an unreset search is already in the visited list.
    if (IsUnreached(start))
        Visit(start);
    start->heap.g = 0;
    start->heap.h = 0;
    start->pathParent = nullptr;
    heap_->Push(&start->heap);
}

void CampaignPathExplorer::RecordStep(CampaignNode* node)
{
    auto step = std::make_unique<ReachStep>();
    // A hex is recorded before those reached from it, so the parent's step exists. Steps are
    // allocated singly, so these pointers survive the move into the caller's set.
    step->parent = node->pathParent ? node->pathParent->pathStep : nullptr;
    step->hex = node->coord;
    step->cost = node->heap.g;
    node->pathStep = step.get();
    steps_.push_back(std::move(step));
}

void CampaignPathExplorer::Explore(CampaignNode* start, u16 maxCost, CostAlgorithm* alg, bool recordSteps)
{
    StartSearch(start);
    std::vector<CampaignNode*> endHexes;
    if (recordSteps) {
        steps_.clear();
        steps_.reserve(capacity_);
    }
    CampaignNode* around[6];
    while (!heap_->Empty()) {
        CampaignNode* current = heap_->Pop();
        if (recordSteps)
            RecordStep(current);
        const u32 count = Neighbours(current, around);
        for (u32 i = 0; i < count; ++i) {
            CampaignNode* n = around[i];
            if (IsClosed(n))
                continue;
            u8 cost = alg->CostAt(n->coord.column, n->coord.row);
            bool blocked = false;
            if (cost == CostAlgorithm::Impassable && alg->CanEndOnBlocked(n)) {
                blocked = true;
                cost = alg->TerrainCost(n->terrain);
            }
            if (cost == CostAlgorithm::Impassable)
                continue;
            // Added in 32 bits so the sum cannot wrap before the limit check; with 4 spent, a cost
            // of 3 fails a maxCost of 6.
            const u32 g = static_cast<u32>(current->heap.g) + cost;
            if (g > maxCost)
                continue;
            if (IsOpen(n) || blocked) {
                if (g >= n->heap.g)
                    continue;
                n->pathParent = current;
                if (IsOpen(n)) {
                    heap_->ChangeKey(&n->heap, static_cast<u16>(g), 0);
                    continue;
                }
                if (IsUnreached(n)) {
                    Visit(n);
                    // Kept apart since it never enters the heap: it gets a cost and a parent, but
                    // no path leads on through it.
                    endHexes.push_back(n);
                }
                n->heap.g = static_cast<u16>(g);
                n->heap.h = 0;
                continue;
            }
            n->heap.g = static_cast<u16>(g);
            n->heap.h = 0;
            n->pathParent = current;
            heap_->Push(&n->heap);
            Visit(n);
        }
    }
    if (recordSteps)
        for (CampaignNode* end : endHexes)
            RecordStep(end);
    targetSearch_ = false;
}

ReachSet& CampaignPathExplorer::FindReachable(ReachSet& out, const HexCoord* from, CostAlgorithm* alg, u16 maxCost)
{
    CampaignNode* start = map_->HexAtCoord(*from);
    if (!start)
        return out;
    Explore(start, maxCost, alg, true);
    for (auto& step : steps_)
        out.push_back(std::move(step));
    steps_.clear();
    return out;
}

void CampaignPathExplorer::FindAIArmyPath(Army* army, CampaignNode* target, u16 maxCost, bool avoidOccupiedApproach)
{
    CampaignNode* start = map_->HexAtCoord(army->Position());
    if (!start || !target)
        return;
    AIArmyAStarPenaltyCostAlg alg(map_, army->SlowestUnitClass(), army->Owner());
    const i8 m = static_cast<i8>(alg.MinStepCost());
    StartSearch(start);
    CampaignNode* around[6];
    while (!heap_->Empty()) {
        CampaignNode* current = heap_->Pop();
        if (current == target)
            break;
        const bool approachOccupied = current->army && current->army != army;
        const u32 count = Neighbours(current, around);
        for (u32 i = 0; i < count; ++i) {
            CampaignNode* n = around[i];
            if (IsClosed(n))
                continue;
            u8 cost = alg.CostAt(n->coord.column, n->coord.row);
            bool blocked = false;
            if (n == target) {
                // A blocked target gets a cost and a parent but is not queued, so the loop then
                // runs until the heap is empty.
                blocked = cost == CostAlgorithm::Impassable;
                cost = alg.TerrainCost(n->terrain);
            }
            if (cost == CostAlgorithm::Impassable)
                continue;
            const u32 g = static_cast<u32>(current->heap.g) + cost;
            if (g > maxCost)
                continue;
            if (avoidOccupiedApproach && n == target && approachOccupied)
                continue;
            if (!IsOpen(n) && !blocked) {
                // h is the distance times the cheapest step: 6 hexes at a least cost of 2 give 12.
                // Only the low byte is kept.
                n->heap.h = static_cast<u16>(HexDistance(&n->coord, &target->coord, m) & 0xFF);
                n->heap.g = static_cast<u16>(g);
                n->pathParent = current;
                heap_->Push(&n->heap);
                Visit(n);
                continue;
            }
            if (g >= n->heap.g)
                continue;
            n->pathParent = current;
            if (IsOpen(n)) {
                heap_->ChangeKey(&n->heap, static_cast<u16>(g), n->heap.h);
                continue;
            }
            if (IsUnreached(n))
                Visit(n);
            n->heap.g = static_cast<u16>(g);
        }
    }
    targetSearch_ = true;
}

CampaignNode* CampaignPathExplorer::CutPathToMovementPoints(Army* army, CampaignNode* target, HexPath& out, bool)
{
    // The parents and g values come from the last search, so this has to run before Reset. On this
    // early return out is left as it was.
    if (!target || IsUnreached(target))
        return nullptr;
    CampaignNode* start = map_->HexAtCoord(army->Position());
    if (start == target)
        return target;
    i8 moves = static_cast<i8>(army->movementLeft);
    const auto alg = MakeMovementCostAlg(map_, army);
    std::vector<CampaignNode*> chain;
    for (CampaignNode* at = target; at && at != start; at = at->pathParent)
        chain.push_back(at);
    CampaignNode* lastFree = start;
    CampaignNode* result = start;
    bool previousFree = true;
    CampaignNode* taken = nullptr;
    for (auto at = chain.rbegin(); at != chain.rend() && moves > 0 && taken != target; ++at) {
        // Steps are charged by the army's movement cost, not the search's penalty cost: with 3
        // points left and steps of 2 and 2, the second gives -1 and ends the walk.
        const i8 left = static_cast<i8>(static_cast<u8>(moves) - alg->Cost(*at));
        if (left < 0)
            break;
        moves = left;
        taken = *at;
        // Only the first occupied hex after a free one becomes the result. With A free and B and C
        // occupied, the result is B while out ends at A; a free D within reach would make D the
        // end of both.
        if (previousFree) {
            result = taken;
            previousFree = false;
        }
        if (!CitiesManager::Instance()->FindCity(taken->coord, NoNation) && !taken->army) {
            lastFree = taken;
            result = taken;
            previousFree = true;
        }
    }
    out.clear();
    if (lastFree != start) {
        for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
            out.push_back((*at)->coord);
            if (*at == lastFree)
                break;
        }
    }
    return result;
}

void CampaignPathExplorer::Reset()
{
    for (u16 i = 0; i < visitedCount_; ++i) {
        CampaignNode* node = visited_[i];
        node->heap.g = PathHeapRecord::Unreached;
        node->heap.h = PathHeapRecord::Unreached;
        // A search that stops at its target leaves hexes queued; a nonzero index would make them
        // look open next time.
        node->heap.heapIndex = 0;
        node->pathParent = nullptr;
        node->pathStep = nullptr;
    }
    visitedCount_ = 0;
    searched_ = false;
    targetSearch_ = false;
}

i16 HexDistance(const HexCoord* a, const HexCoord* b, i8 stepCost)
{
    const i32 dy = std::abs(static_cast<i32>(a->row) - b->row);
    const i32 evenRow = a->row % 2 == 0 ? 1 : 0;
    // The dy row steps can also shift sideways, reaching columns left to right at no extra cost;
    // beyond them each column is one more step. From (4, 2) to (8, 4), dy is 2, left 3 and right
    // 5, so d is 2 + 3 = 5.
    const i32 left = a->column - (dy + evenRow) / 2;
    const i32 right = a->column + (dy + (1 - evenRow)) / 2;
    i32 d = dy;
    if (b->column < left)
        d = dy + (left - b->column);
    else if (b->column > right)
        d = dy + (b->column - right);
    return static_cast<i16>(static_cast<i8>(d) * stepCost);
}
