#pragma once
// Generates one battle map from a template's shares and paints it onto a canvas.
//
// Every share gets its part of the cells (the fractions dropped go to the largest share), and the
// shares are painted largest first, either in scattered patches (mode 0) or as regions grown ring
// by ring from the region painted before (mode 1); the last cells of either mode are filled in
// grid order. With rivers set a river is then laid from edge to edge with its bridges.
//
// The generator walks the grid in its own neighbour order: with r2 = r + 1 in odd columns and
// r - 1 in even ones, the neighbours of (c, r) are (c, r + 1), (c, r - 1), (c + 1, r),
// (c + 1, r2), (c - 1, r), (c - 1, r2). The battleground's own order differs; the random draws
// and the river pieces follow this one, so a seed gives the same map as long as it is kept.
#include "battle/BattleGroundTemplates.h"
#include "battle/BattleTerrain.h"
#include "core/Types.h"

#include <array>
#include <vector>

class ICanvas;

// One cell of the generator's working grid.
struct GenCell {
    static constexpr u8 NoDirection = 99;

    u16 row = 0;
    u16 column = 0;
    u16 terrain = BattleTerrain::Unassigned;  // or BattleTerrain::None on a bridge cell
    u8 mark = 0;        // marked for the share being grown (mode 1)
    u8 onCourse = 0;    // part of the river course
    u8 courseFlag = 0;  // the rules treat the cell as river
    u8 entry = NoDirection;  // direction code the river comes from
    u8 exit = NoDirection;   // direction code the river goes to
};

// The direction code (0..5) of the neighbour `to` seen from `from`:
//   0 (c - 1, r' - 1), 1 (c - 1, r'), 2 (c, r + 1), 3 (c + 1, r'), 4 (c + 1, r' - 1), 5 (c, r - 1)
// with r' = r + 1 in odd columns and r in even ones.
u8 CourseDirection(const GenCell& from, const GenCell& to);

class BattleGroundGenerator {
public:
    static constexpr u8 GridColumns = 6;
    static constexpr u8 GridRows = 8;
    static constexpr u16 Unassigned = BattleTerrain::Unassigned;
    static constexpr u16 None = BattleTerrain::None;

    // Empty grid and shares, mode 1, no rivers, size 0 x 0, no canvas.
    BattleGroundGenerator();
    ~BattleGroundGenerator();
    BattleGroundGenerator(const BattleGroundGenerator&) = delete;
    BattleGroundGenerator& operator=(const BattleGroundGenerator&) = delete;

    // Ignored while a mode is working; any mode but 0 and 1 is generated as 0.
    void SetMode(u32 mode);
    void SetRivers(u8 rivers) { rivers_ = rivers; }
    void SetSize(u8 columns, u8 rows);
    // Not running; every cell unmarked and unassigned.
    void Reset();
    // Column c gets rows - (c mod 2) new cells; nothing for a zero size.
    void BuildGrid();
    // Null when (column, row) is not a cell.
    GenCell* CellAt(u8 column, u8 row);
    const GenCell* CellAt(u8 column, u8 row) const;

    // Paints a new map onto the canvas; nothing without a canvas or with a zero size. A template
    // without shares paints every cell with terrain 0 on background 0.
    void Generate(ICanvas* canvas, const std::vector<BattleGroundShare>& shares);

    // River course (BattleGroundRiver.cpp).
    void BuildRiver();
    // Gives `cell` its entry (toward `before`, or the edge for the first cell) and exit (toward
    // `next`, or the edge for the last cell) and puts it on the course.
    void SetCourseThrough(GenCell* next, GenCell* cell, GenCell* before);
    // Places the fixed bridges where the course meets the border and, on a long course, one
    // random bridge among its first cells.
    void TrimCourse(GenCell* start, GenCell* from);
    // The first neighbour of cell, in the generator's order, on the course and not `exclude`.
    GenCell* NextCourseCell(const GenCell* cell, const GenCell* exclude);
    // How many of the six neighbours are cells.
    u8 NeighbourCount(const GenCell& cell) const;
    // Land the course has cut off from the rest without a bridge gets bridges on the course
    // cells of the shortest crossing, until every cell a unit can stand on reaches every other
    // (or only other impassable cells wall a pocket in). Draws nothing.
    void JoinPockets();

    // Read access for the tests.
    u8 Mode() const { return static_cast<u8>(mode_); }
    u16 Total() const { return total_; }
    u16 Assigned() const { return assigned_; }
    const std::vector<BattleGroundShare>& Shares() const { return shares_; }

private:
    using Position = std::array<i32, 2>;  // column, row; may lie off the grid

    static i32 SecondRow(i32 column, i32 row) { return column % 2 != 0 ? row + 1 : row - 1; }
    const GenCell* CellAtPosition(i32 column, i32 row) const;
    GenCell* CellAtPosition(i32 column, i32 row);
    // The six neighbour positions in the generator's order.
    static std::array<Position, 6> NeighbourPositions(i32 column, i32 row);
    template <class Fn>
    void ForEachCell(Fn fn)
    {
        for (std::vector<GenCell>& column : cells_)
            for (GenCell& cell : column)
                fn(cell);
    }

    void ComputeCellShares();
    BattleGroundShare& CurrentShare() { return shares_[current_]; }
    void SelectLargestShare();
    void AdvanceShareIfFull();
    void PaintWithCurrentShare(GenCell& cell);
    void AssignCurrentShare(GenCell& cell);
    bool MarkForCurrentShare(GenCell& cell);
    void ClearMarks();
    void Fill();
    bool IsThresholdReached(f32 fraction) const;
    void ScatterStep();
    void GrowStep();
    // One ring of mode 1: marks and then paints cells next to the region; true once the share is
    // full. found is set when some cell next to the region could be marked at all.
    bool GrowRing(bool& found);
    void PaintCanvas();

    // River helpers (BattleGroundRiver.cpp).
    void MakeBridge(GenCell& cell);
    void RandomBridgeOnLongCourse(GenCell* start, GenCell* from);
    // Cells of a grid of this size: the odd columns are one cell shorter.
    std::size_t CellCount() const { return static_cast<std::size_t>(columns_ * rows_ - columns_ / 2); }
    // Place of the cell in grid order.
    std::size_t CellIndex(const GenCell& cell) const;
    // Numbers the areas of cells a unit can stand on, in grid order; the size of each.
    std::vector<std::size_t> NumberLandAreas(std::vector<i32>& area);
    // Bridges the river cells of the shortest crossing from the area to other land; false when
    // the river does not reach other land.
    bool BridgeShortestCrossing(const std::vector<i32>& area, i32 pocket);

    std::vector<std::vector<GenCell>> cells_;
    std::vector<BattleGroundShare> shares_;
    std::size_t current_ = 0;
    u32 mode_ = 1;
    u8 running_ = 0;
    u8 rivers_ = 0;
    u8 columns_ = 0;
    u8 rows_ = 0;
    u16 total_ = 0;
    u16 assigned_ = 0;
    u16 progress_ = 0;
    u16 previousTerrain_ = 0;
    ICanvas* canvas_ = nullptr;
};
