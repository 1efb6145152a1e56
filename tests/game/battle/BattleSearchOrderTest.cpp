// The order in which the path search takes cells decides every previous link, hence every path
// shown and walked. These tests hold the search to its rules stated plainly: a 1-based binary
// heap of cells by steps, a pushed node rising while its parent's steps are strictly greater, a
// popped heap's last node sinking towards the smaller child (the left one on a tie) while that
// child's steps are strictly smaller, and a queued cell's key lowered in place.
#include "battle/BattleCombat.h"
#include "battle/BattleGround.h"
#include "battle/BattleSearchHeap.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <utility>
#include <vector>

namespace {

using battletest::BattleBoard;

u8 IndexOf(const BattleCell& cell)
{
    return static_cast<u8>(std::countr_zero(cell.Bit()));
}

// The heap as the rules state it, over numbered nodes whose keys live outside it.
class PlainHeap {
public:
    explicit PlainHeap(std::array<u8, 64>& keys) : keys_(keys) { slots_.push_back(0); }

    bool Empty() const { return slots_.size() == 1; }
    u32 PositionOf(u8 node) const { return positions_[node]; }

    void Push(u8 node)
    {
        slots_.push_back(node);
        positions_[node] = static_cast<u32>(slots_.size() - 1);
        Rise(node);
    }

    // The node's key has been lowered: it rises from where it stands.
    void Rise(u8 node)
    {
        u32 slot = positions_[node];
        while (slot > 1 && keys_[slots_[slot / 2]] > keys_[node]) {
            Place(slots_[slot / 2], slot);
            slot /= 2;
        }
        Place(node, slot);
    }

    u8 Pop()
    {
        const u8 top = slots_[1];
        positions_[top] = 0;
        const u8 last = slots_.back();
        slots_.pop_back();
        if (slots_.size() == 1)
            return top;
        u32 slot = 1;
        const u32 count = static_cast<u32>(slots_.size() - 1);
        while (2 * slot <= count) {
            u32 child = 2 * slot;
            if (child + 1 <= count && keys_[slots_[child + 1]] < keys_[slots_[child]])
                ++child;
            if (keys_[slots_[child]] >= keys_[last])
                break;
            Place(slots_[child], slot);
            slot = child;
        }
        Place(last, slot);
        return top;
    }

private:
    void Place(u8 node, u32 slot)
    {
        slots_[slot] = node;
        positions_[node] = slot;
    }

    std::array<u8, 64>& keys_;
    std::vector<u8> slots_;
    std::array<u32, 64> positions_{};
};

struct Request {
    BattleCell* start;
    u8 maxCost;
    const BattleUnit* unit;
    u8 unitSteps;
    const BattleCell* destination;
    u8 markEnemyDestination;
    u8 markAdjacentEnemies;
};

// The search step by step as its rules state it, with state of its own: the mask, and every
// cell's steps and previous cell.
struct PlainSearch {
    u64 mask = 0;
    std::array<u8, 64> steps{};
    std::array<const BattleCell*, 64> previous{};

    PlainSearch(const Request& r)
    {
        steps.fill(BattleCell::Unreached);
        PlainHeap heap(steps);
        steps[IndexOf(*r.start)] = 0;
        previous[IndexOf(*r.start)] = r.start;
        heap.Push(IndexOf(*r.start));
        std::array<const BattleCell*, 64> cells{};
        r.start->Owner()->ForEachCell([&cells](const BattleCell& cell) { cells[IndexOf(cell)] = &cell; });
        while (!heap.Empty()) {
            const BattleCell& c = *cells[heap.Pop()];
            mask |= c.Bit();
            if (&c == r.destination)
                return;
            for (const BattleCell* n : c.Neighbours())
                Offer(r, heap, c, *n);
        }
    }

    void Offer(const Request& r, PlainHeap& heap, const BattleCell& c, const BattleCell& n)
    {
        const u8 at = IndexOf(n);
        u32 cost = steps[IndexOf(c)] + 1u;
        if (!r.unitSteps) {
            const u8 m = static_cast<u8>(r.unit->MoveCost(n.EffectiveTerrain()));
            cost = m == 255 ? 255 : steps[IndexOf(c)] + u32{m};
        }
        if (cost >= steps[at] || cost > r.maxCost)
            return;
        if (r.unitSteps || !n.unit || n.unit->Side() == r.unit->Side()) {
            steps[at] = static_cast<u8>(cost);
            previous[at] = &c;
            if (heap.PositionOf(at) != 0)
                heap.Rise(at);
            else
                heap.Push(at);
        } else if ((!c.unit || c.unit == r.unit) && (&n == r.destination || r.markEnemyDestination)) {
            mask |= n.Bit();
            steps[at] = static_cast<u8>(cost);
            previous[at] = &c;
        } else if (r.markAdjacentEnemies && steps[at] == BattleCell::Unreached) {
            mask |= n.Bit();
            previous[at] = &c;
        }
    }
};

// Random terrain with some river, and units of both sides and every class at random places.
std::vector<BattleUnit*> FillBoard(BattleBoard& board)
{
    std::vector<BattleUnit*> units;
    BattleGround& g = board.ground;
    g.ForEachCell([](BattleCell& cell) {
        cell.SetTerrain(static_cast<i32>(RandomBelow(12)));
        cell.SetCourse(RandomBelow(6) == 0);
    });
    for (u32 i = 0; i < 14; ++i) {
        BattleCell* cell = g.CellAt(static_cast<u8>(RandomBelow(6)), static_cast<u8>(RandomBelow(9)));
        if (cell && !cell->unit) {
            units.push_back(&board.Put(cell->Column(), cell->Row(),
                                       {.side = static_cast<u8>(RandomBelow(2)),
                                        .unitClass = RandomBelow(6),
                                        .ignoresTerrain = static_cast<u8>(RandomBelow(5) == 0)}));
        }
    }
    return units;
}

BattleCell* RandomCell(BattleGround& g)
{
    std::vector<BattleCell*> cells;
    g.ForEachCell([&cells](BattleCell& cell) { cells.push_back(&cell); });
    return cells[RandomBelow(static_cast<u32>(cells.size()))];
}

TEST(BattleSearchOrderTest, MaskStepsAndLinksFollowTheHeapRulesOnRandomBoards)
{
    // A unit standing on no cell searches as well (the tactical AI asks where a unit could go).
    const std::unique_ptr<BattleUnit> stranger = battletest::MakeUnit({.side = 0, .unitClass = 2});
    for (u32 seed = 1; seed <= 150; ++seed) {
        BattleBoard board(1, seed);
        BattleGround& g = board.ground;
        std::vector<BattleUnit*> units = FillBoard(board);
        units.push_back(stranger.get());
        for (u32 search = 0; search < 60; ++search) {
            // Searches run one after another, so that each starts from what the last one left.
            BattleUnit* unit = units[RandomBelow(static_cast<u32>(units.size()))];
            const u8 unitSteps = RandomBelow(4) == 0;
            const Request r{unit->Cell() ? unit->Cell() : RandomCell(g),
                            RandomBelow(3) == 0 ? static_cast<u8>(RandomBelow(7)) : u8{255},
                            unitSteps && RandomBelow(2) ? nullptr : unit,
                            unitSteps,
                            RandomBelow(2) ? RandomCell(g) : nullptr,
                            static_cast<u8>(RandomBelow(2)),
                            static_cast<u8>(RandomBelow(2))};
            const u64 mask = g.FindPath(r.start, r.maxCost, r.unit, r.unitSteps, r.destination,
                                        r.markEnemyDestination, r.markAdjacentEnemies);
            g.ClearSearchRunning();
            const PlainSearch expected(r);
            ASSERT_EQ(mask, expected.mask) << "seed " << seed << " search " << search;
            g.ForEachCell([&](const BattleCell& cell) {
                ASSERT_EQ(cell.steps, expected.steps[IndexOf(cell)]) << "seed " << seed << " search " << search;
                ASSERT_EQ(cell.previous, expected.previous[IndexOf(cell)])
                    << "seed " << seed << " search " << search << " cell " << +IndexOf(cell);
            });
        }
    }
}

TEST(BattleSearchOrderTest, EqualKeysLeaveTheHeapInTheRulesOrder)
{
    // Keys from a narrow band, so that most of them tie, pushed and popped at random.
    GameRandom::Seed(11);
    for (u32 round = 0; round < 2000; ++round) {
        BattleSearchHeap heap;
        std::array<u8, 64> keys{};
        PlainHeap plain(keys);
        u8 next = 0;
        u8 floor = 0;
        while (next < 64 || !plain.Empty()) {
            if (next < 64 && (plain.Empty() || RandomBelow(3) != 0)) {
                keys[next] = static_cast<u8>(floor + RandomBelow(3));
                heap.Push(next, keys[next]);
                plain.Push(next++);
                continue;
            }
            ASSERT_FALSE(heap.Empty());
            const BattleSearchHeap::Entry top = heap.Pop();
            const u8 want = plain.Pop();
            ASSERT_EQ(std::pair(top.cell, top.steps), std::pair(want, keys[want])) << "round " << round;
            floor = keys[want];
        }
        EXPECT_TRUE(heap.Empty());
    }
}

} // namespace
