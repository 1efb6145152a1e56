#include "battle/BattleGroundGenerator.h"

#include "battle/BattleCombat.h"
#include "battle/ICanvas.h"

#include <utility>

namespace {
// Mode 0 scatters patches until 70 % of the cells are assigned, mode 1 grows regions until 80 %.
// The fractions are single-precision constants (0.699999988 and 0.800000012) multiplied without
// rounding the product back to single precision (45 x 0.800000012 would round to 36.0): with 45
// cells the fill starts at 32 and 37 assigned cells.
constexpr f32 ScatterShare = 0.7f;
constexpr f32 GrowShare = 0.8f;
// A region grows into a neighbour of an adjacent column when a draw below 100 exceeds this.
constexpr u32 SideGrowthCut = 40;
// The same-column neighbours come first in the neighbour order; they are always grown into.
constexpr std::size_t SameColumnNeighbours = 2;
} // namespace

BattleGroundGenerator::BattleGroundGenerator() = default;

BattleGroundGenerator::~BattleGroundGenerator() = default;

void BattleGroundGenerator::SetMode(u32 mode)
{
    if (!running_)
        mode_ = mode;
}

void BattleGroundGenerator::SetSize(u8 columns, u8 rows)
{
    columns_ = columns;
    rows_ = rows;
}

void BattleGroundGenerator::Reset()
{
    running_ = 0;
    ForEachCell([](GenCell& cell) {
        cell.mark = 0;
        cell.terrain = Unassigned;
    });
}

void BattleGroundGenerator::BuildGrid()
{
    if (columns_ == 0 || rows_ == 0)
        return;
    cells_.assign(columns_, {});
    for (u8 c = 0; c < columns_; ++c) {
        const u8 length = static_cast<u8>(rows_ - c % 2);
        for (u8 r = 0; r < length; ++r) {
            GenCell cell;
            cell.row = r;
            cell.column = c;
            cells_[c].push_back(cell);
        }
    }
}

const GenCell* BattleGroundGenerator::CellAt(u8 column, u8 row) const
{
    if (column >= cells_.size() || row >= cells_[column].size())
        return nullptr;
    return &cells_[column][row];
}

GenCell* BattleGroundGenerator::CellAt(u8 column, u8 row)
{
    return const_cast<GenCell*>(std::as_const(*this).CellAt(column, row));
}

const GenCell* BattleGroundGenerator::CellAtPosition(i32 column, i32 row) const
{
    if (column < 0 || row < 0 || column > 255 || row > 255)
        return nullptr;
    return CellAt(static_cast<u8>(column), static_cast<u8>(row));
}

GenCell* BattleGroundGenerator::CellAtPosition(i32 column, i32 row)
{
    return const_cast<GenCell*>(std::as_const(*this).CellAtPosition(column, row));
}

std::array<BattleGroundGenerator::Position, 6> BattleGroundGenerator::NeighbourPositions(i32 column, i32 row)
{
    const i32 second = SecondRow(column, row);
    return {{{column, row + 1},
             {column, row - 1},
             {column + 1, row},
             {column + 1, second},
             {column - 1, row},
             {column - 1, second}}};
}

void BattleGroundGenerator::Generate(ICanvas* canvas, const std::vector<BattleGroundShare>& shares)
{
    if (!canvas || columns_ == 0 || rows_ == 0)
        return;
    canvas_ = canvas;
    BuildGrid();
    total_ = static_cast<u16>(CellCount());
    assigned_ = 0;
    // A template without shares would leave nothing to paint with: the map becomes plain
    // terrain 0 on background 0.
    shares_ = shares.empty() ? std::vector<BattleGroundShare>{BattleGroundShare{0, 100}} : shares;
    ComputeCellShares();
    SelectLargestShare();
    // The cells lost by dropping the fractions go to the largest share.
    while (assigned_ < total_) {
        ++CurrentShare().cellShare;
        ++assigned_;
    }
    canvas_->SetBackground(CurrentShare().terrain);

    assigned_ = 0;
    progress_ = 0;
    ForEachCell([](GenCell& cell) { cell.terrain = Unassigned; });
    running_ = 1;
    if (mode_ > 1)
        mode_ = 0;
    while (running_) {
        if (mode_ == 0)
            ScatterStep();
        else
            GrowStep();
    }
    if (rivers_)
        BuildRiver();
    PaintCanvas();
}

void BattleGroundGenerator::ComputeCellShares()
{
    for (BattleGroundShare& share : shares_) {
        // Single precision, truncated: 50 % of 45 cells is 22, 60 % is 27.
        share.cellShare = static_cast<u16>(static_cast<f32>(share.percent) / 100.0f * static_cast<f32>(total_));
        assigned_ = static_cast<u16>(assigned_ + share.cellShare);
    }
}

void BattleGroundGenerator::SelectLargestShare()
{
    // Among equal shares the last one wins.
    for (std::size_t i = 0; i < shares_.size(); ++i)
        if (shares_[current_].cellShare <= shares_[i].cellShare)
            current_ = i;
}

void BattleGroundGenerator::AdvanceShareIfFull()
{
    if (progress_ != CurrentShare().cellShare)
        return;
    CurrentShare().cellShare = 0;
    progress_ = 0;
    SelectLargestShare();
}

void BattleGroundGenerator::PaintWithCurrentShare(GenCell& cell)
{
    cell.terrain = CurrentShare().terrain;
    if (CurrentShare().flag1)
        cell.courseFlag = 1;
}

void BattleGroundGenerator::AssignCurrentShare(GenCell& cell)
{
    if (cell.terrain != Unassigned)
        return;
    ++assigned_;
    ++progress_;
    PaintWithCurrentShare(cell);
    AdvanceShareIfFull();
}

bool BattleGroundGenerator::MarkForCurrentShare(GenCell& cell)
{
    cell.mark = 1;
    ++assigned_;
    ++progress_;
    return progress_ == CurrentShare().cellShare;
}

void BattleGroundGenerator::ClearMarks()
{
    ForEachCell([](GenCell& cell) { cell.mark = 0; });
}

void BattleGroundGenerator::Fill()
{
    ForEachCell([this](GenCell& cell) {
        if (assigned_ < total_)
            AssignCurrentShare(cell);
    });
    running_ = 0;
}

bool BattleGroundGenerator::IsThresholdReached(f32 fraction) const
{
    return static_cast<double>(assigned_) >= static_cast<double>(total_) * static_cast<double>(fraction);
}

void BattleGroundGenerator::ScatterStep()
{
    if (IsThresholdReached(ScatterShare)) {
        Fill();
        return;
    }
    const i32 c = RandomBelow(columns_);
    const i32 r = RandomBelow(rows_);
    // The cell drawn and then its neighbours; a row 7 drawn in an odd column is no cell.
    if (GenCell* cell = CellAtPosition(c, r))
        AssignCurrentShare(*cell);
    for (const Position& at : NeighbourPositions(c, r))
        if (GenCell* cell = CellAtPosition(at[0], at[1]))
            AssignCurrentShare(*cell);
}

void BattleGroundGenerator::GrowStep()
{
    if (IsThresholdReached(GrowShare)) {
        Fill();
        return;
    }
    if (assigned_ == 0) {
        // The first region starts on a random cell, the row drawn first.
        previousTerrain_ = CurrentShare().terrain;
        GenCell* seed = nullptr;
        do {
            const i32 r = RandomBelow(rows_);
            const i32 c = RandomBelow(columns_);
            seed = CellAtPosition(c, r);
        } while (!seed || seed->terrain != Unassigned);
        AssignCurrentShare(*seed);
    }
    // A region enclosed by other regions and the border before its share is full can grow no
    // further: the rest of the map is then filled.
    bool full = false;
    while (!full) {
        bool found = false;
        full = GrowRing(found);
        if (!full && !found) {
            Fill();
            return;
        }
    }
    previousTerrain_ = CurrentShare().terrain;
    AdvanceShareIfFull();
}

bool BattleGroundGenerator::GrowRing(bool& found)
{
    const u16 terrain = CurrentShare().terrain;
    bool full = false;
    for (std::vector<GenCell>& column : cells_) {
        for (GenCell& from : column) {
            if (full || (from.terrain != terrain && from.terrain != previousTerrain_))
                continue;
            const auto positions = NeighbourPositions(from.column, from.row);
            for (std::size_t i = 0; i < positions.size() && !full; ++i) {
                GenCell* cell = CellAtPosition(positions[i][0], positions[i][1]);
                if (!cell || cell->terrain != Unassigned || cell->mark)
                    continue;
                found = true;
                if (i >= SameColumnNeighbours && RandomBelow(100) <= SideGrowthCut)
                    continue;
                full = MarkForCurrentShare(*cell);
            }
        }
    }
    ForEachCell([this](GenCell& cell) {
        if (cell.mark)
            PaintWithCurrentShare(cell);
    });
    ClearMarks();
    return full;
}

void BattleGroundGenerator::PaintCanvas()
{
    ForEachCell([this](const GenCell& cell) {
        canvas_->SetCellTerrain(cell.column, cell.row, cell.terrain, cell.courseFlag);
        if (cell.onCourse)
            canvas_->SetCourse(cell.column, cell.row, cell.entry, cell.exit, cell.terrain == None ? 1 : 0);
    });
}
