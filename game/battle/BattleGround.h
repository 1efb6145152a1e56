#pragma once
// The model of one tactical battle: the 45-cell grid, the battle units standing on it (both
// sides, in placement order), the selection and turn state, the path search over the cells,
// deployment and the automatic resolution of the rest of a battle.
//
// The grid has six columns: even columns hold 8 cells (rows 0..7), odd ones 7 (rows 0..6). Sets
// of cells are 64-bit masks (BattleCellBit); bits 45..63 are never used.
#include "battle/BattleCell.h"
#include "battle/BattleSearchGrid.h"
#include "battle/BattleUnit.h"
#include "battle/MovementQueue.h"
#include "battle/ProjectileAnimator.h"
#include "core/Types.h"
#include "shell/GInputManager.h"

#include <array>
#include <memory>
#include <vector>

class Army;
class BattleInfoPanels;
class FactionSpriteCache;
class TacticalAI;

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
    // The cell's hit box on screen (world units).
    GInputManager::Area CellArea(const BattleCell& cell) const;
    // The pointer's label naming the cell: under it, or over it when the place under it would
    // hide another unit and the place over it would not.
    void ShowCellLabel(const BattleCell& cell) const;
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
    u8 ComputerSide() const { return computerSide_; }
    // The computer side and the movement queue's own side (the screen rewrites both at each turn
    // switch of a hot-seat battle).
    void SetComputerSide(u8 side);
    u8 SecondArmySide() const { return secondArmySide_; }
    u8 HotSeat() const { return hotSeat_; }
    f32 Zoom() const { return zoom_; }
    // Read and clear.
    u8 TakeTurnSwitchPending();
    u8 BattleOver() const { return battleOver_; }
    // The side left with living units once the battle is over.
    u8 WinningSide() const { return winningSide_; }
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
    // Up to six of the units, picked in random order, each placed as above; the list keeps the
    // units not picked.
    void PlaceArmyRandomly(Units& units, u8 side);
    // A primary click at a world point: picks up one of the side's units, or drops the held
    // one. False when the click did nothing (or put the held unit back).
    bool DeploymentClick(u8 side, f32 x, f32 y);
    void DragHeldUnit(f32 x, f32 y);
    BattleUnit* DraggedUnit() const { return dragged_; }
    void SwapUnits(BattleUnit& a, BattleUnit& b);
    void MoveUnitToCell(BattleUnit& unit, BattleCell& cell);

    // Fights the rest of the battle out at once (the battle screen's automatic resolution).
    void AutoResolve();

    // Turn and selection (phase 0 is deployment, 1 the battle).
    static constexpr u8 DeploymentPhase = 0;
    static constexpr u8 BattlePhase = 1;
    enum SelectionMode : u32 { NothingSelected = 0, UnitSelected = 1, ChoosingTarget = 2 };
    // Starts the side's turn: every unit fresh, menus closed; the computer's side takes the
    // input away, a human side gets its first able unit shown when battle hints are on.
    void SetSideToMove(u8 side);
    // Drops the marks and selection, then shows the unit's choices when hints are on or forced.
    void SelectUnit(BattleUnit* unit, u8 force);
    // Marks the unit's targets and the cells it can reach with the allowance; selection mode 1.
    void SelectUnitForMove(BattleUnit* unit, u8 allowance);
    // The next (previous) living, unfinished unit of the unit's side after it, wrapping round,
    // selected; the unit itself when it is the only one. Null for none or a computer unit.
    BattleUnit* NextUnitOf(BattleUnit* unit, u8 force);
    BattleUnit* PreviousUnitOf(BattleUnit* unit);
    // Cycle the units of the side, or in mode 2 the targets (true then).
    bool SelectNextUnit(u8 side);
    bool SelectPreviousUnit(u8 side);
    // Left and right cycle the side's units during its battle turn; true when a key was taken.
    bool HandleKeys(u8 phase, u8 side);
    u32 Mode() const { return selectionMode_; }
    const std::vector<BattleCell*>& TargetCells() const { return targetCells_; }
    BattleCell* PendingAttacker() const { return pendingAttacker_; }
    u8 HoverLocked() const { return hoverLocked_; }
    u8 TurnEnding() const { return turnEnding_; }

    // Pointer.
    // The cursor, its label and the panels for the point; the cell under it becomes the hovered
    // cell while no unit's choice of targets holds the hover.
    void HoverAt(f32 x, f32 y, u8 phase);
    // A unit died: the panels and the pointer's label say again what stands under the pointer
    // (the panels would keep a repeated pair of cells, and no hover comes while orders play).
    void RefreshHover();
    // Once per frame after the input: when the selection or the side to move changed and the
    // pointer gave the panels nothing since, they describe the cell under the pointer, else the
    // selected unit alone (else the last hovered cell), never a unit no longer selected.
    void KeepPanelsCurrent(u8 phase);
    bool ClickAt(u8 phase, u8 side, f32 x, f32 y, u8 primary);
    bool ClickCell(BattleCell* cell, u8 side);
    // The first option of the context menu.
    void ConfirmMenuChoice();
    void FinishSelectedUnit();

    // Human orders, on the selected and target cells.
    void MoveUnit(BattleCell* from, BattleCell* to, u8 markDone);
    void MoveOnly();
    void MoveThenAttack();
    void MeleeInPlace();
    void StartHumanRangedAttack();
    // Orders of the tactical AI, which is resumed when each has played out.
    void StartMove(BattleCell* from, BattleCell* to, TacticalAI* ai);
    void StartMeleeAttack(BattleCell* attacker, BattleCell* standing, BattleCell* target, TacticalAI* ai);
    void StartRangedAttack(BattleCell* from, BattleCell* to, TacticalAI* ai);
    void MeleeAfterMove(BattleUnit* unit, BattleCell* standing);
    // The player (or the screen) ends the side's turn.
    void EndTurn(u8 unused);
    // The unit's action is over: it may choose a target after a move, or the side is done.
    void EndOfUnitAction(BattleUnit* unit, u8 force);

    // Path markers: an arrow on the destination, plain markers on the cells between.
    void ShowPath(BattleCell* from, BattleCell* to, const BattleUnit* unit);
    void PlacePathMarker(BattleCell& cell, u8 arrow, const BattleCell* previous);
    void ClearPathMarkers();

    // Drawing: the cells on their layers, the panels and the graphics attached.
    void AttachPanels(BattleInfoPanels* panels);
    void AttachGraphics(FactionSpriteCache* hud);
    BattleInfoPanels* Panels() const { return panels_; }
    FactionSpriteCache* Hud() const { return hud_; }
    MovementQueue& Movement() { return movement_; }
    ProjectileAnimator& Projectile() { return projectile_; }
    TacticalAI* ActingAI() const { return actingAI_; }
    BattleUnit* MovingUnit() const { return movingUnit_; }
    u8 AttackDistance() const { return static_cast<u8>(attackDistance_); }

    // The battle graphics' marks, nothing while no graphics are attached.
    void HudShowDamage(const BattleUnit& unit, u8 hits);
    void HudShowRangedMark(const BattleUnit& unit);
    void HudShowMeleeMark(const BattleUnit& unit);
    void HudDropMarks(const BattleUnit& unit);

    // Once per frame: markers, pulses, the victory check after a death, the turn switch request
    // and the two animation players, which advance by the frame's time (the engine timer's
    // delta, or a fixed time in a battle fought without a window).
    void Update(u8 sideToMove);
    void Update(u8 sideToMove, f32 frameMs);
    // The end of the battle seen from the local player (in hot seat from the side to move).
    void EndBattle(u8 won);
    // Strengths and kills back to the two armies, the dead removed from them. firstArmy holds
    // the units not on the second army side.
    void WriteBackResults(Army* firstArmy, Army* secondArmy);

private:
    void QueueMove(BattleUnit& unit, BattleCell* to, MovementQueue::Action end);
    void MoveSelectedToTarget(u8 markDone);
    void CollectAdjacentTargets(BattleUnit& unit);
    void ReleaseAfterDeath(BattleCell* cell);
    void TakeOffIfDead(BattleCell* cell);
    void MeleeStrike();
    void RangedHit(MovementQueue::Action end);
    void EndMeleeAction();
    void EndRangedAction();
    void EndAIAction();
    void MoveFinished();
    void ResumeActingAI();
    void OpenContextMenu(BattleCell& cell);
    void ShowMenu(BattleCell& cell, u32 firstText, MovementQueue::Action second);
    void UpdateHoverCursor(BattleCell& cell, u8 phase);
    // The cells the panels describe with the pointer over the cell (null: off the field): no
    // hovered cell when the pointer asks nothing new of them.
    struct PanelCells {
        const BattleCell* hovered = nullptr;
        const BattleCell* other = nullptr;
        u8 paired = 0;
    };
    PanelCells PanelCellsAt(const BattleCell* cell, u8 phase) const;
    void ShowPanels(const PanelCells& cells);
    // What the panels were last given for: the selected cell and unit and the side to move.
    struct PanelSubject {
        const BattleCell* cell = nullptr;
        const BattleUnit* unit = nullptr;
        u8 side = 255;
        bool operator==(const PanelSubject&) const = default;
    };
    PanelSubject CurrentPanelSubject() const;
    // Forgets the selected and target cells after un-highlighting them.
    void ForgetSelection();
    // The unit's cell link changes; its picture stays where it is (it walks there).
    void Relocate(BattleUnit& unit, BattleCell* cell);
    BattleUnit* FirstAbleUnit(u8 side) const;
    BattleUnit* CycleFrom(BattleUnit* unit, bool forward);
    bool CycleSelection(u8 side, bool forward);

    void BuildGrid();
    void LinkNeighbours();
    // The search state of the cells: the walk's for the given cells (the rest unreached), or
    // unreached outside the cells kept.
    void LeaveWalkState(const BattleSearchGrid::Walk& walk, u8 start, u64 cells);
    void ClearStaleSearchState(u64 kept);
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

    MovementQueue movement_;
    ProjectileAnimator projectile_;
    BattleInfoPanels* panels_ = nullptr;
    std::array<Column, ColumnCount> columns_;
    // The same cells in one row, columns then rows in order.
    std::array<BattleCell*, CellCount> cells_{};
    BattleSearchGrid searchGrid_;
    Units units_;
    std::vector<BattleCell*> targetCells_;
    BattleCell* pendingAttacker_ = nullptr;
    TacticalAI* actingAI_ = nullptr;
    BattleUnit* movingUnit_ = nullptr;
    u32 selectionMode_ = NothingSelected;
    u8 turnEnding_ = 0;
    u32 attackDistance_ = 0;
    FactionSpriteCache* hud_ = nullptr;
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
    u8 winningSide_ = 0;
    PanelSubject panelSubject_;
};
