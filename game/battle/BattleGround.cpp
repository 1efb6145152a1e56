/*
 * Builds the hexagon-like grid of a battle, converts between cells, mask bits and screen points,
 * and keeps units, hover and selection tied to cells. The cells are owned by columns_, while
 * cells_ lists the same objects flat for whole-grid loops. Units are owned by units_ and linked
 * both ways with their cell, a link StandOn maintains. The constructor builds the grid first,
 * since placing units and every lookup depend on it.
 */
#include "battle/BattleGround.h"

#include "battle/BattleSprites.h"
#include "shell/GLayerManager.h"

#include <bit>

namespace {
// Cell spacing and the grid's origin in designed pixels.
constexpr f32 CellSpacing = 80.0f;
// Half a cell spacing, so each cell of an odd column lies between two of the neighbouring columns.
constexpr f32 OddColumnShift = 40.0f;
constexpr f32 FirstColumnY = -300.0f + 1.875f * 35.0f;
constexpr u8 EvenColumnRows = 8;
constexpr u8 OddColumnRows = 7;
// The three even columns of 8 cells take bits 0..23; the three odd columns of 7 follow in bits
// 24..44.
constexpr u8 FirstOddBit = 24;

u8 RowsOf(u8 column)
{
    return column % 2 == 0 ? EvenColumnRows : OddColumnRows;
}
} // namespace

// Row 3 of column 5 gives 3 + 7 * 2 + 24 = bit 41. The arguments are not checked: row 8 of column
// 0 would give bit 8, which is row 0 of column 2.
u64 BattleCellBit(u8 row, u8 column)
{
    const u32 half = column / 2;
    const u32 bit = column % 2 == 0 ? row + EvenColumnRows * half : row + OddColumnRows * half + FirstOddBit;
    return u64{1} << bit;
}

// One argument seeds four values. SetComputerSide later changes only computerSide_ and the
// movement queue's side, so secondArmySide_ still tells the armies apart.
BattleGround::BattleGround(u8 computerSide, u8 hotSeat)
    : movement_(computerSide),
      sideToMove_(computerSide),
      hotSeat_(hotSeat),
      computerSide_(computerSide),
      secondArmySide_(computerSide)
{
    units_.reserve(MaxUnits);
    BuildGrid();
}

BattleGround::~BattleGround()
{
    // Units first: they only observe their cells.
    units_.clear();
    offField_.clear();
}

void BattleGround::BuildGrid()
{
    const f32 left = GLayerManager::Instance()->ViewLeft();
    u32 next = 0;
    for (u8 c = 0; c < ColumnCount; ++c) {
        Column& column = columns_[c];
        const u8 rows = RowsOf(c);
        column.reserve(rows);
        for (u8 r = 0; r < rows; ++r) {
            auto cell = std::make_unique<BattleCell>(this);
            // Rows advance along x and columns along y, so a column is a horizontal line on
            // screen. Row 2 of column 1 lies 80 * 2 + 40 = 200 design pixels from the left edge of
            // the view.
            const f32 px = CellSpacing * r + (c % 2 ? OddColumnShift : 0.0f);
            cell->Place(left + PixelsX(px), PixelsY(FirstColumnY + CellSpacing * c), r, c);
            cells_[next++] = cell.get();
            column.push_back(std::move(cell));
        }
    }
    // Only after the loop, because CellAt indexes into columns that must already be filled.
    LinkNeighbours();
}

// The six neighbours of (c, r), with r' = r + 1 in odd columns and r in even ones, in this order:
// (c, r - 1), (c, r + 1), (c - 1, r' - 1), (c - 1, r'), (c + 1, r' - 1), (c + 1, r'). The
// arithmetic is on bytes, so -1 wraps to 255 and is no cell.
void BattleGround::LinkNeighbours()
{
    ForEachCell([this](BattleCell& cell) {
        const u8 c = cell.Column();
        const u8 r = cell.Row();
        // Row 0 of column 1 has shifted = 1 and so touches rows 0 and 1 of columns 0 and 2; in
        // column 0 the same row touches only row 0 of column 1.
        const u8 shifted = c % 2 ? static_cast<u8>(r + 1) : r;
        cell.SetNeighbours({CellAt(c, static_cast<u8>(r - 1)), CellAt(c, static_cast<u8>(r + 1)),
                            CellAt(static_cast<u8>(c - 1), static_cast<u8>(shifted - 1)),
                            CellAt(static_cast<u8>(c - 1), shifted),
                            CellAt(static_cast<u8>(c + 1), static_cast<u8>(shifted - 1)),
                            CellAt(static_cast<u8>(c + 1), shifted)});
    });
    searchGrid_.Link(cells_);
}

bool BattleGround::IsValidCell(u8 row, u8 column)
{
    // The column test is what rejects a wrapped 255, for which RowsOf would still answer 7.
    return column < ColumnCount && row < RowsOf(column);
}

BattleCell* BattleGround::CellAt(u8 column, u8 row) const
{
    return IsValidCell(row, column) ? columns_[column][row].get() : nullptr;
}

// Inverse of BattleCellBit: bit 41 gives odd = 17, hence column 2 * (17 / 7) + 1 = 5 and row 17 %
// 7 = 3.
BattleCell* BattleGround::CellFromBit(u64 mask) const
{
    if (mask == 0)
        return nullptr;
    const u32 bit = static_cast<u32>(std::countr_zero(mask));
    if (bit < FirstOddBit)
        return CellAt(static_cast<u8>(2 * (bit / EvenColumnRows)), static_cast<u8>(bit % EvenColumnRows));
    if (bit < CellCount) {
        const u32 odd = bit - FirstOddBit;
        return CellAt(static_cast<u8>(2 * (odd / OddColumnRows) + 1), static_cast<u8>(odd % OddColumnRows));
    }
    return nullptr;
}

bool BattleGround::IsNeighbour(const BattleCell& a, const BattleCell& b) const
{
    for (const BattleCell* n : a.Neighbours()) {
        if (n == &b)
            return true;
    }
    return false;
}

bool BattleGround::HasEnemyNeighbour(const BattleCell& cell, u8 side) const
{
    for (const BattleCell* n : cell.Neighbours()) {
        // Any unit linked to the cell counts, whatever its strength, so a dead one matters until
        // its link is cleared.
        if (n->unit && n->unit->Side() != side)
            return true;
    }
    return false;
}

bool BattleGround::IsEngaged(const BattleUnit& unit) const
{
    return unit.Cell() && HasEnemyNeighbour(*unit.Cell(), unit.Side());
}

BattleCell* BattleGround::CellAtPoint(f32 x, f32 y) const
{
    BattleCell* found = nullptr;
    ForEachCell([&](BattleCell& cell) {
        // ForEachCell cannot stop early. The box edges are inclusive, so a point on a shared edge
        // fits two cells and this test keeps the first.
        if (found)
            return;
        const f32 s = cell.Scale();
        const bool inX = x >= cell.X() && x <= cell.X() + PixelsX(CellSpacing * s);
        const bool inY = y >= cell.Y() + PixelsY(CellSpacing / 3.0f * s) &&
                         y <= cell.Y() + PixelsY(CellSpacing * 4.0f / 3.0f * s);
        if (inX && inY)
            found = &cell;
    });
    return found;
}

// Same box as in CellAtPoint: it begins a third of a spacing below the cell's Y and is one spacing
// high. Change both together.
GInputManager::Area BattleGround::CellArea(const BattleCell& cell) const
{
    const f32 s = cell.Scale();
    return {cell.X(), cell.Y() + PixelsY(CellSpacing / 3.0f * s), PixelsX(CellSpacing * s), PixelsY(CellSpacing * s)};
}

BattleUnit* BattleGround::PlaceUnit(std::unique_ptr<BattleUnit> unit, BattleCell& cell)
{
    // Taken before the move below empties the pointer. It stays valid when units_ grows, because
    // the vector holds pointers to the units.
    BattleUnit* placed = unit.get();
    units_.push_back(std::move(unit));
    StandOn(*placed, cell);
    placed->SetBattleGround(this);
    placed->SetScale(zoom_);
    return placed;
}

void BattleGround::StandOn(BattleUnit& unit, BattleCell& cell)
{
    // The old cell is cleared only if it still points to this unit; if another unit has already
    // been put there, that unit's link survives.
    if (unit.Cell() && unit.Cell()->unit == &unit)
        unit.Cell()->unit = nullptr;
    cell.unit = &unit;
    unit.SetCell(&cell);
    unit.RefreshPosition();
}

void BattleGround::ClearCellMarks()
{
    ForEachCell([](BattleCell& cell) { cell.searchMark = 0; });
}

void BattleGround::ResetUnitMarks()
{
    ForEachCell([](BattleCell& cell) {
        cell.SetReachable(0);
        if (cell.unit)
            cell.unit->ResetMarks();
    });
}

void BattleGround::Unhighlight(BattleCell* cell)
{
    if (cell)
        cell->SetHighlighted(0);
}

void BattleGround::Highlight(BattleCell* cell)
{
    if (cell)
        cell->SetHighlighted(1);
}

// Leaves hovered_ as it is; with alsoTarget zero the target keeps its highlight too.
void BattleGround::ClearHover(u8 alsoTarget)
{
    Unhighlight(selected_);
    selected_ = nullptr;
    if (alsoTarget) {
        Unhighlight(target_);
        target_ = nullptr;
    }
    hoverLocked_ = 0;
}

void BattleGround::SelectPair(BattleCell* a, BattleCell* b)
{
    // All three are un-highlighted before anything is highlighted, since they may be the same
    // cell. The hover ends on b when given, otherwise on a.
    Unhighlight(selected_);
    Unhighlight(target_);
    Unhighlight(hovered_);
    selected_ = target_ = nullptr;
    hoverLocked_ = 0;
    selected_ = hovered_ = a;
    Highlight(a);
    if (b) {
        target_ = hovered_ = b;
        Highlight(b);
    }
}

// Takes the column first, unlike MoveCursor, and drops the selection. Coordinates off the grid
// leave no hovered cell.
void BattleGround::SetCursorCell(u8 column, u8 row)
{
    Unhighlight(selected_);
    Unhighlight(target_);
    selected_ = target_ = nullptr;
    Unhighlight(hovered_);
    hovered_ = CellAt(column, row);
    Highlight(hovered_);
}

void BattleGround::MoveCursor(u8 row, u8 column)
{
    // Out of range requests leave the hover untouched; the selection and target are not changed
    // here in any case.
    if (row >= 8 || column >= ColumnCount)
        return;
    Unhighlight(hovered_);
    hovered_ = CellAt(column, row);
    Highlight(hovered_);
}

// The movement queue holds its own copy of the side, so both are set here to stay equal.
void BattleGround::SetComputerSide(u8 side)
{
    computerSide_ = side;
    movement_.SetOwnSide(side);
}

u8 BattleGround::TakeTurnSwitchPending()
{
    // Clearing on read means one request is answered once, however often the caller asks.
    const u8 pending = turnSwitchPending_;
    turnSwitchPending_ = 0;
    return pending;
}
