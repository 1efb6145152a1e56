#pragma once
// The model of one tactical battle: the 45-cell grid, the battle units standing on it (both
// sides, in placement order), the selection and turn state, the path search over the cells,
// deployment and the automatic resolution of the rest of a battle.
//
// The grid has six columns: even columns hold 8 cells (rows 0..7), odd ones 7 (rows 0..6). Sets
// of cells are 64-bit masks (BattleCellBit); bits 45..63 are never used.
#include "battle/BattleCell.h"
#include "battle/BattleUnit.h"
#include "core/Types.h"

#include <array>
#include <memory>
#include <vector>

// The single-bit mask of cell (column, row): row + 8 * (column / 2) in even columns,
// row + 7 * (column / 2) + 24 in odd ones.
u64 BattleCellBit(u8 row, u8 column);

class BattleGround {
public:
    static constexpr u8 ColumnCount = 6;
    static constexpr u8 CellCount = 45;
    static constexpr u8 MaxUnits = 12;
    // Deployment: side 1 draws its rows from 0..2, every other side from 5..7.
    static constexpr u8 DeploymentRows = 3;
    static constexpr u8 FarDeploymentRow = 5;

    using Units = std::vector<std::unique_ptr<BattleUnit>>;
    using Column = std::vector<std::unique_ptr<BattleCell>>;

    BattleGround(u8 computerSide, u8 hotSeat);
    ~BattleGround();
    BattleGround(const BattleGround&) = delete;
    BattleGround& operator=(const BattleGround&) = delete;

    // Grid and lookups.
    static bool IsValidCell(u8 row, u8 column);
    BattleCell* CellAt(u8 column, u8 row) const;
    // The cell of the lowest set bit; null for an empty mask or a bit past the grid.
    BattleCell* CellFromBit(u64 mask) const;
    bool IsNeighbour(const BattleCell& a, const BattleCell& b) const;
    // Some neighbour holds a unit of another side.
    bool HasEnemyNeighbour(const BattleCell& cell, u8 side) const;
    bool IsEngaged(const BattleUnit& unit) const;
    // The first cell, columns then rows in order, whose hit box holds the point; null if none.
    BattleCell* CellAtPoint(f32 x, f32 y) const;
    const std::array<Column, ColumnCount>& Columns() const { return columns_; }
    // Every cell, columns then rows in order.
    template <class Fn>
    void ForEachCell(Fn fn) const
    {
        for (BattleCell* cell : cells_)
            fn(*cell);
    }

    // Units.
    const Units& GetUnits() const { return units_; }
    // The unit stands on the cell (which must be empty), joins the units list, gets this
    // battleground and its zoom, and is placed on the cell's position.
    BattleUnit* PlaceUnit(std::unique_ptr<BattleUnit> unit, BattleCell& cell);
    // Units left off a full field keep their strength and never fight.
    const Units& OffFieldUnits() const { return offField_; }

    // Marks and selection.
    void ClearCellMarks();
    void ResetUnitMarks();
    void ClearHover(u8 alsoTarget);
    void SelectPair(BattleCell* a, BattleCell* b);
    void SetCursorCell(u8 column, u8 row);
    void MoveCursor(u8 row, u8 column);
    BattleCell* HoveredCell() const { return hovered_; }
    BattleCell* SelectedCell() const { return selected_; }
    BattleCell* TargetCell() const { return target_; }

    // Turn state.
    u8 SideToMove() const { return sideToMove_; }
    void SetSideToMove(u8 side) { sideToMove_ = side; }
    u8 ComputerSide() const { return computerSide_; }
    void SetComputerSide(u8 side) { computerSide_ = side; }
    u8 SecondArmySide() const { return secondArmySide_; }
    u8 HotSeat() const { return hotSeat_; }
    f32 Zoom() const { return zoom_; }
    // Read and clear.
    u8 TakeTurnSwitchPending();
    u8 BattleOver() const { return battleOver_; }
    u8 UnitDied() const { return unitDied_; }
    void RaiseUnitDied() { unitDied_ = 1; }
    u8 SearchRunning() const { return searchRunning_; }
    void ClearSearchRunning() { searchRunning_ = 0; }

    // Path search. FindPath answers the mask of the cells taken from the search (start
    // included) and the enemy cells marked on the way; the steps and previous links stay in the
    // cells. unit may be null when unitSteps is set (every step costs 1 and units are ignored).
    u64 FindPath(BattleCell* start, u8 maxCost, const BattleUnit* unit, u8 unitSteps, const BattleCell* destination,
                 u8 markEnemyDestination, u8 markAdjacentEnemies);
    // The move cost from one cell to another for the unit (steps when unit is null); 255 when
    // unreachable.
    u8 PathCost(BattleCell* from, const BattleCell* to, const BattleUnit* unit);
    // Steps between two cells, whatever stands or flows on them.
    u8 StepDistance(BattleCell* from, const BattleCell* to);
    // Adds breadth-first distances from the start to the cells' search marks; river cells are
    // entered only when allowCourse is set.
    void SpreadFromCell(const BattleCell& start, u8 allowCourse);

    // Deployment.
    void ClearDeploymentZones();
    // Places the unit on a random empty, river-free zone cell of the side's rows. When none is
    // left it takes the first free cell of the side's zone, and with none of those it stays off
    // the field. False when the unit was left off.
    bool PlaceUnitRandomly(std::unique_ptr<BattleUnit> unit, u8 side);
    // A primary click at a world point: picks up one of the side's units, or drops the held
    // one. False when the click did nothing (or put the held unit back).
    bool DeploymentClick(u8 side, f32 x, f32 y);
    void DragHeldUnit(f32 x, f32 y);
    BattleUnit* DraggedUnit() const { return dragged_; }
    void SwapUnits(BattleUnit& a, BattleUnit& b);
    void MoveUnitToCell(BattleUnit& unit, BattleCell& cell);

    // Fights the rest of the battle out at once (the battle screen's automatic resolution).
    void AutoResolve();

    // The battle graphics' marks. The model draws nothing itself: no graphics object is
    // attached to it yet, so these only keep the callers' order of events.
    void HudShowDamage(const BattleUnit&, u8) {}
    void HudShowRangedMark(const BattleUnit&) {}
    void HudShowMeleeMark(const BattleUnit&) {}
    void HudDropMarks(const BattleUnit&) {}

private:
    void BuildGrid();
    void LinkNeighbours();
    void Unhighlight(BattleCell* cell);
    void Highlight(BattleCell* cell);
    // Whether the side may drop a unit on the cell.
    static bool IsDropCell(const BattleCell* cell, u8 side);
    // A random empty, river-free zone cell of the side's rows, drawn as the game always did;
    // null when none is left.
    BattleCell* DrawDeploymentCell(u8 side) const;
    BattleCell* FirstFreeZoneCell(u8 side) const;
    bool HasFreeDeploymentCell(u8 side) const;
    void StandOn(BattleUnit& unit, BattleCell& cell);

    std::array<Column, ColumnCount> columns_;
    // The same cells in one row, columns then rows in order.
    std::array<BattleCell*, CellCount> cells_{};
    Units units_;
    Units offField_;
    BattleCell* hovered_ = nullptr;
    BattleCell* selected_ = nullptr;
    BattleCell* target_ = nullptr;
    BattleUnit* dragged_ = nullptr;
    u8 sideToMove_;
    f32 zoom_ = 1.0f;
    u8 hotSeat_;
    u8 computerSide_;
    u8 secondArmySide_;
    u8 searchRunning_ = 0;
    u8 hoverLocked_ = 0;
    u8 turnSwitchPending_ = 0;
    u8 unitDied_ = 0;
    u8 battleOver_ = 0;
};
