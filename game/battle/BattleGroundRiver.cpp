// The river course of a generated battleground: a random walk from one edge of the grid to
// another, whose cells record where the river comes from and where it goes, followed by the
// bridges.
#include "battle/BattleCombat.h"
#include "battle/BattleGroundGenerator.h"

#include <algorithm>
#include <deque>

namespace {

// Sides of the grid a river starts from: 0 the first column, 1 the last rows, 2 the last column,
// 3 row 0. Sides 0 and 2 walk across the columns, sides 1 and 3 along them.
constexpr u32 SideCount = 4;
bool WalksAcrossColumns(u32 side)
{
    return side == 0 || side == 2;
}

// Sides 0 and 2: a draw up to this moves the river along its column.
constexpr u32 AlongColumnCut = 10;
// Sides 1 and 3: below the first cut the river goes straight on, below the second it turns to
// the next column, otherwise to the one before; once turned, below the third it goes straight on.
constexpr u32 StraightCut = 20;
constexpr u32 TurnUpCut = 60;
constexpr u32 StraightAfterTurnCut = 70;
// Even chances: a draw up to 50 of 100.
constexpr u32 EvenCut = 50;
// A course of more than eight cells gets a random bridge among its first eight, each with this
// chance in percent.
constexpr u32 RandomBridgeChance = 20;
constexpr u32 LongCourse = 8;
constexpr u32 RandomBridgeCells = 8;
// Neighbour counts: six inside the grid, fewer on the border.
constexpr u8 Inside = 6;
constexpr u8 NearBorder = 5;
constexpr u8 NoCount = 99;

bool IsEven(i32 column)
{
    return column % 2 == 0;
}

// The walk's state between steps: the position (which may lie off the grid), the direction of
// the side it started from, and its sideways drift.
struct RiverWalk {
    u32 side = 0;
    i32 column = 0;
    i32 row = 0;
    i32 step = 1;
    i32 lateral = 0;
    i32 lastLateral = 0;

    // Sides 0 and 2: along the column, or on to the next column at r' (lateral +1) or r' - 1.
    void StepAcrossColumns(u32 draw)
    {
        const bool even = IsEven(column);
        if (draw <= AlongColumnCut) {
            if (lateral == 0) {
                lateral = lastLateral;
                if (lateral == 0)
                    lateral = RandomBelow(100) <= EvenCut ? 1 : -1;
            }
            row += lateral;
            return;
        }
        if (lateral == 1) {
            row += even ? 0 : 1;
            lastLateral = 1;
        } else if (lateral == -1) {
            row -= even ? 1 : 0;
            lastLateral = -1;
        } else {
            const bool shifted = RandomBelow(100) <= EvenCut;
            if (shifted)
                row += even ? -1 : 1;
            lastLateral = even != shifted ? 1 : -1;
        }
        column += step;
        lateral = 0;
    }

    // Sides 1 and 3: along the column toward the far edge, or into an adjacent column at the
    // neighbour that lies toward that edge.
    void StepAlongColumns(u32 draw)
    {
        const bool even = IsEven(column);
        const i32 toward = side == 1 ? (even ? -1 : 0) : (even ? 0 : 1);
        if (lateral == 0) {
            if (draw < StraightCut) {
                row += step;
                return;
            }
            row += toward;
            lateral = draw < TurnUpCut ? 1 : -1;
            column += lateral;
            return;
        }
        if (draw < StraightAfterTurnCut) {
            row += step;
            lateral = 0;
        } else {
            row += toward;
            column += lateral;
        }
    }

    void Step()
    {
        const u32 draw = RandomBelow(100);
        if (WalksAcrossColumns(side))
            StepAcrossColumns(draw);
        else
            StepAlongColumns(draw);
    }
};

} // namespace

u8 CourseDirection(const GenCell& from, const GenCell& to)
{
    const bool even = IsEven(from.column);
    if (to.column == from.column)
        return to.row < from.row ? 5 : 2;
    const bool sameRow = to.row == from.row;
    if (to.column > from.column)
        return even == sameRow ? 3 : 4;
    return even == sameRow ? 1 : 0;
}

u8 BattleGroundGenerator::NeighbourCount(const GenCell& cell) const
{
    u8 count = 0;
    for (const Position& at : NeighbourPositions(cell.column, cell.row))
        if (CellAtPosition(at[0], at[1]))
            ++count;
    return count;
}

GenCell* BattleGroundGenerator::NextCourseCell(const GenCell* cell, const GenCell* exclude)
{
    for (const Position& at : NeighbourPositions(cell->column, cell->row)) {
        GenCell* next = CellAtPosition(at[0], at[1]);
        if (next && next->onCourse && next != exclude)
            return next;
    }
    return nullptr;
}

void BattleGroundGenerator::BuildRiver()
{
    const i32 columns = columns_;
    const i32 rows = rows_;
    RiverWalk walk;
    walk.side = RandomBelow(SideCount);
    const auto startRow = [&] { return static_cast<i32>(RandomBelow(static_cast<u16>(rows - 4 - rows % 2))) + 1; };
    const auto startColumn = [&] { return static_cast<i32>(RandomBelow(static_cast<u16>(columns - 4))) + 1; };
    switch (walk.side) {
    case 0:
        walk.column = 0;
        walk.row = startRow();
        walk.step = 1;
        break;
    case 1:
        walk.column = startColumn();
        walk.row = rows - 1 - walk.column % 2;
        walk.step = -1;
        break;
    case 2:
        walk.column = columns - 1;
        walk.row = startRow();
        walk.step = -1;
        break;
    default:
        walk.column = startColumn();
        walk.row = 0;
        walk.step = 1;
        break;
    }

    GenCell* start = CellAtPosition(walk.column, walk.row);
    GenCell* cur = start;
    GenCell* prev = nullptr;
    GenCell* before = nullptr;
    // The walk ends with its first step off the grid; that last round only gives the last cell
    // its exit toward the edge (and still makes its draws).
    while (cur || prev) {
        SetCourseThrough(cur, prev, before);
        walk.Step();
        before = prev;
        prev = cur;
        if (!prev)
            break;
        cur = CellAtPosition(walk.column, walk.row);
    }
    TrimCourse(start, nullptr);
    JoinPockets();
}

void BattleGroundGenerator::SetCourseThrough(GenCell* next, GenCell* cell, GenCell* before)
{
    if (!cell || (!next && !before))
        return;
    const u16 lastColumn = static_cast<u16>(columns_ - 1);
    u8 entry = GenCell::NoDirection;
    if (before) {
        entry = CourseDirection(*cell, *before);
    } else if (cell->column == 0) {
        // The first cell enters through the edge it lies on.
        if (next->column == 0)
            entry = next->row <= cell->row ? 1 : 0;
        else
            entry = static_cast<u8>(RandomBelow(2));
    } else if (cell->column == lastColumn) {
        if (next->column == lastColumn)
            entry = next->row > cell->row ? 4 : 3;
        else
            entry = static_cast<u8>(RandomBelow(2) + 3);
    } else {
        entry = cell->row != 0 ? 2 : 5;
    }

    u8 exit = GenCell::NoDirection;
    if (next) {
        exit = CourseDirection(*cell, *next);
    } else if (cell->column == 0) {
        // The last cell leaves through the edge.
        exit = before->row < cell->row ? 1 : 0;
    } else if (cell->column == lastColumn) {
        exit = before->row + (IsEven(cell->column) ? 1 : 0) > cell->row ? 4 : 3;
    } else {
        exit = cell->row != 0 ? 2 : 5;
    }
    cell->onCourse = 1;
    cell->courseFlag = 1;
    cell->entry = entry;
    cell->exit = exit;
}

void BattleGroundGenerator::MakeBridge(GenCell& cell)
{
    cell.courseFlag = 0;
    cell.terrain = None;
}

void BattleGroundGenerator::TrimCourse(GenCell* start, GenCell* from)
{
    if (!start)
        return;
    // First walk: a bridge where the course passes from the inside of the grid to its border,
    // and where it runs along the border's second line.
    GenCell* cell = start;
    GenCell* prev = from;
    u8 last = NoCount;
    u32 count = 0;
    while (cell) {
        const u8 n = NeighbourCount(*cell);
        if (prev && last == Inside && n < Inside) {
            MakeBridge(*prev);
            TrimCourse(NextCourseCell(cell, prev), cell);
            break;
        }
        if ((last < NearBorder && n == NearBorder) || (last == NearBorder && n < Inside))
            MakeBridge(*prev);
        last = n;
        GenCell* next = NextCourseCell(cell, prev);
        ++count;
        prev = cell;
        cell = next;
    }
    if (count > LongCourse)
        RandomBridgeOnLongCourse(start, from);
}

void BattleGroundGenerator::RandomBridgeOnLongCourse(GenCell* start, GenCell* from)
{
    // Second walk: at most one random bridge among the first cells, before the course first
    // reaches the border from the inside.
    GenCell* cell = start;
    GenCell* prev = from;
    u8 last = NoCount;
    for (u32 k = 1; cell; ++k) {
        const u8 n = NeighbourCount(*cell);
        if (prev && last == Inside && n < Inside)
            return;
        last = n;
        GenCell* next = NextCourseCell(cell, prev);
        const u32 draw = RandomBelow(100);
        prev = cell;
        if (draw < RandomBridgeChance) {
            MakeBridge(*cell);
            return;
        }
        if (k >= RandomBridgeCells)
            return;
        cell = next;
    }
}

namespace {
constexpr i32 NoArea = -1;

// Cells a unit can stand on: not river (bridges are) and not impassable terrain.
bool IsLand(const GenCell& cell)
{
    return !cell.courseFlag && cell.terrain != BattleTerrain::River && cell.terrain != BattleTerrain::Impassable;
}

// River cells that can still become bridges.
bool IsRiver(const GenCell& cell)
{
    return cell.onCourse && cell.courseFlag;
}
} // namespace

std::size_t BattleGroundGenerator::CellIndex(const GenCell& cell) const
{
    // Column c starts after c full columns less the missing last cell of each odd one.
    return static_cast<std::size_t>(cell.column * rows_ - cell.column / 2 + cell.row);
}

std::vector<std::size_t> BattleGroundGenerator::NumberLandAreas(std::vector<i32>& area)
{
    area.assign(CellCount(), NoArea);
    std::vector<std::size_t> sizes;
    ForEachCell([&](GenCell& first) {
        if (!IsLand(first) || area[CellIndex(first)] != NoArea)
            return;
        const i32 id = static_cast<i32>(sizes.size());
        area[CellIndex(first)] = id;
        std::deque<GenCell*> open{&first};
        std::size_t size = 0;
        for (; !open.empty(); open.pop_front(), ++size)
            for (const Position& p : NeighbourPositions(open.front()->column, open.front()->row)) {
                GenCell* next = CellAtPosition(p[0], p[1]);
                if (next && IsLand(*next) && area[CellIndex(*next)] == NoArea) {
                    area[CellIndex(*next)] = id;
                    open.push_back(next);
                }
            }
        sizes.push_back(size);
    });
    return sizes;
}

bool BattleGroundGenerator::BridgeShortestCrossing(const std::vector<i32>& area, i32 pocket)
{
    // Breadth-first from the pocket through river cells to the first land of another area.
    std::vector<GenCell*> cameFrom(CellCount(), nullptr);
    std::vector<u8> seen(CellCount(), 0);
    std::deque<GenCell*> open;
    ForEachCell([&](GenCell& cell) {
        if (area[CellIndex(cell)] == pocket) {
            seen[CellIndex(cell)] = 1;
            open.push_back(&cell);
        }
    });
    for (; !open.empty(); open.pop_front()) {
        GenCell* at = open.front();
        for (const Position& p : NeighbourPositions(at->column, at->row)) {
            GenCell* next = CellAtPosition(p[0], p[1]);
            if (!next || seen[CellIndex(*next)])
                continue;
            if (IsLand(*next) && IsRiver(*at)) {
                for (GenCell* cell = at; cell && IsRiver(*cell); cell = cameFrom[CellIndex(*cell)])
                    MakeBridge(*cell);
                return true;
            }
            if (IsRiver(*next)) {
                seen[CellIndex(*next)] = 1;
                cameFrom[CellIndex(*next)] = at;
                open.push_back(next);
            }
        }
    }
    return false;
}

void BattleGroundGenerator::JoinPockets()
{
    // Each round joins the first area in grid order that is not the largest and that the river
    // separates from other land; areas walled in by impassable terrain alone stay as they are.
    std::vector<i32> area;
    for (bool joined = true; joined;) {
        const std::vector<std::size_t> sizes = NumberLandAreas(area);
        const auto largest = std::max_element(sizes.begin(), sizes.end()) - sizes.begin();
        joined = false;
        for (i32 pocket = 0; pocket < static_cast<i32>(sizes.size()) && !joined; ++pocket)
            joined = pocket != largest && BridgeShortestCrossing(area, pocket);
    }
}
