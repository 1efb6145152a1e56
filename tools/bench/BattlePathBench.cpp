/*
 * Times the game's own path search against a plain reference search on one fixed board, and checks
 * that both give the same step distances. RunBattlePaths builds the board and the probe units
 * outside the timed stretches, then runs the four measurements one after another in each round, so
 * that a slow spell of the machine is likely to touch both sides. The comparison of distances
 * comes after the timing and alone decides the exit code.
 */
#include "BattlePathBench.h"

#include "battle/BattleCombat.h"
#include "battle/BattleGround.h"
#include "core/GameRandom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr u32 BoardSeed = 20240601;
constexpr u8 UnitsPerSide = 6;

// Random terrain, a river winding from the first column to the last, and zones of rows 0..2 and
// 5..7 in which each side's units are placed at random.
std::unique_ptr<BattleGround> MakeRiverBoard()
{
    GameRandom::Seed(BoardSeed);
    auto ground = std::make_unique<BattleGround>(1, 0);
    ground->ForEachCell([](BattleCell& cell) {
        const i32 code = static_cast<i32>(RandomBelow(10));
        // Codes from River upward move up by two, so River and the code after it are never dealt
        // here; the river is laid separately below.
        cell.SetTerrain(code >= BattleTerrain::River ? code + 2 : code);
        if (cell.Row() >= 5)
            cell.SetDeploymentZone(NoNation, 1, 1);
        else if (cell.Row() <= 2)
            cell.SetDeploymentZone(NoNation, 1, 0);
    });
    u8 row = 3;
    for (u8 column = 0; column < BattleGround::ColumnCount; ++column) {
        // The course shifts by -1, 0 or 1 row per column and stays within rows 2 to 5: from row 2
        // a draw of 0 gives 1, which is clamped back to 2.
        row = static_cast<u8>(std::clamp<i32>(row + static_cast<i32>(RandomBelow(3)) - 1, 2, 5));
        if (BattleCell* cell = ground->CellAt(column, row))
            cell->SetCourse(1);
    }
    for (u8 i = 0; i < UnitsPerSide; ++i) {
        for (u8 side = 0; side < 2; ++side) {
            auto unit = std::make_unique<BattleUnit>(side, i, i % 5u, 4, 5, 5, 3, 0, 0, 0, 0, 10, nullptr);
            ground->PlaceUnitRandomly(std::move(unit), side);
        }
    }
    return ground;
}

// Each cell's Bit is a single set bit, so counting the zeros below it gives the cell's number: a
// Bit of 8 gives 3.
u32 Index(const BattleCell& cell)
{
    return static_cast<u32>(std::countr_zero(cell.Bit()));
}

// Plain breadth-first search over the cells' neighbour links; stops at the destination when one
// is given. Answers the destination's distance (255 when none or unreached).
u8 BreadthFirst(const BattleCell& start, const BattleCell* destination)
{
    struct Entry {
        const BattleCell* cell;
        u8 distance;
    };
    // Cells are marked as visited when they are queued, not when they are taken out, so each
    // enters once and CellCount entries are enough.
    std::array<Entry, BattleGround::CellCount> queue;
    u32 head = 0;
    u32 tail = 0;
    u64 visited = start.Bit();
    queue[tail++] = {&start, 0};
    while (head < tail) {
        const Entry entry = queue[head++];
        // Entries leave the queue in order of distance, so the first match is the shortest way; a
        // start equal to the destination gives 0. A null destination matches no cell, so
        // everything linked to the start is searched and 255 returned.
        if (entry.cell == destination)
            return entry.distance;
        for (const BattleCell* n : entry.cell->Neighbours()) {
            const u64 bit = n->Bit();
            if (visited & bit)
                continue;
            visited |= bit;
            queue[tail++] = {n, static_cast<u8>(entry.distance + 1)};
        }
    }
    return 255;
}

template <class Fn>
f64 MicrosecondsOf(Fn fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<f64, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so the caller's samples keep their order. With an even count it answers the upper
// of the two middle values, and it needs at least one value.
f64 Median(std::vector<f64> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int RunBattlePaths(u32 rounds)
{
    std::unique_ptr<BattleGround> ground = MakeRiverBoard();
    std::vector<BattleCell*> cells;
    ground->ForEachCell([&cells](BattleCell& cell) { cells.push_back(&cell); });
    std::vector<std::unique_ptr<BattleUnit>> probes;
    for (const BattleCell* cell : cells) {
        // Kept at the same index as cells; null where a unit already stands, since that unit is
        // used instead.
        probes.push_back(cell->unit ? nullptr
                                    : std::make_unique<BattleUnit>(0, 0, Index(*cell) % 5u, 4, 5, 5, 3, 0, 0, 0, 0, 10,
                                                                   nullptr));
    }

    // Every figure is checked against the other so that neither side can be optimised away.
    u32 checksum = 0;
    u32 mismatches = 0;
    std::vector<f64> step, stepBfs, move, moveBfs;
    for (u32 round = 0; round < rounds; ++round) {
        step.push_back(MicrosecondsOf([&] {
            for (BattleCell* from : cells) {
                for (const BattleCell* to : cells)
                    checksum += ground->StepDistance(from, to);
            }
        }));
        stepBfs.push_back(MicrosecondsOf([&] {
            for (const BattleCell* from : cells) {
                for (const BattleCell* to : cells)
                    checksum -= BreadthFirst(*from, to);
            }
        }));
        move.push_back(MicrosecondsOf([&] {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const BattleUnit* unit = cells[i]->unit ? cells[i]->unit : probes[i].get();
                checksum += static_cast<u32>(std::popcount(ground->FindPath(cells[i], 255, unit, 0, nullptr, 1, 1)));
                // Cleared after each search inside the timed stretch, so this work counts towards
                // the move figure.
                ground->ClearSearchRunning();
            }
        }));
        moveBfs.push_back(MicrosecondsOf([&] {
            // Without a destination each search returns 255, so this subtracts a constant per
            // cell. The checksum is unsigned and may wrap round; it is only printed.
            for (const BattleCell* from : cells)
                checksum -= BreadthFirst(*from, nullptr);
        }));
    }
    for (BattleCell* from : cells) {
        for (const BattleCell* to : cells)
            mismatches += ground->StepDistance(from, to) != BreadthFirst(*from, to);
    }
    const f64 stepMedian = Median(step), stepBfsMedian = Median(stepBfs);
    const f64 moveMedian = Median(move), moveBfsMedian = Median(moveBfs);
    std::printf("rounds %u\n", rounds);
    std::printf("step_us %.1f\nstep_bfs_us %.1f\nstep_ratio %.2f\n", stepMedian, stepBfsMedian,
                stepMedian / stepBfsMedian);
    std::printf("move_us %.1f\nmove_bfs_us %.1f\nmove_ratio %.2f\n", moveMedian, moveBfsMedian,
                moveMedian / moveBfsMedian);
    std::printf("mismatches %u\nchecksum %u\n", mismatches, checksum);
    return mismatches == 0 ? 0 : 1;
}
