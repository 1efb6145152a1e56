// The pointer on the battleground: what a click on a cell does in each selection mode, the
// context menu of a secondary click, the first option of that menu, and the cursor, label and
// panels while the pointer hovers.
#include "battle/BattleGround.h"

#include "battle/BattleInfoPanels.h"
#include "core/WideFormat.h"
#include "shell/GInputManager.h"
#include "shell/GameTexts.h"
#include "ui/ContextMenuManager.h"
#include "ui/UiFeedback.h"

#include <string>

namespace {
// The first five numbers are looked up with ButtonText, the three names after them with OtherText,
// so the two groups index different texts.
constexpr u32 SelectText = 100;
constexpr u32 CancelText = 1;
constexpr u32 MoveText = 20;
constexpr u32 AttackText = 19;
constexpr u32 ShootText = 21;
constexpr u32 FirstTerrainName = 60;
constexpr u32 RiverName = 66;
constexpr u32 BridgeName = 72;

bool MenuOpen()
{
    return ContextMenuManager::Instance()->IsOpen();
}

bool IsEnemyOf(const BattleCell& cell, u8 side)
{
    return cell.unit && cell.unit->Side() != side;
}

// The hover label: the unit's name on its own line, then the cell's terrain (a space stands in for
// a missing unit).
std::u16string HoverLabel(const BattleCell& cell)
{
    const GameTexts* texts = GameTexts::Instance();
    std::u16string label;
    if (const BattleUnit* unit = cell.LivingUnit()) {
        char16_t line[64] = {};
        const char16_t* name = texts->UnitName(static_cast<u8>(unit->UnitType()));
        Ostrel::FormatWideString(line, 64, u"%ls\n", name ? name : u"");
        label = line;
    } else {
        label = u" ";
    }
    // Terrain names follow each other from 60, so effective terrain 2 reads text 62. The bridge is
    // tested before the river because a bridge cell may show a river piece as well.
    u32 terrain = FirstTerrainName + static_cast<u32>(cell.EffectiveTerrain());
    if (cell.CourseSprite())
        terrain = BridgeName;
    else if (cell.CoursePieceShown())
        terrain = RiverName;
    if (const char16_t* name = texts->OtherText(terrain))
        label += name;
    return label;
}
} // namespace

// Only a primary click on a cell in the battle phase can return true, passed on from ClickCell.
// The side is stored first because the menu and hover code read sideToMove_ later, without being
// given a side.
bool BattleGround::ClickAt(u8 phase, u8 side, f32 x, f32 y, u8 primary)
{
    sideToMove_ = side;
    if (primary && phase == DeploymentPhase) {
        DeploymentClick(side, x, y);
        return false;
    }
    if (phase != BattlePhase)
        return false;
    BattleCell* cell = CellAtPoint(x, y);
    if (!primary) {
        if (cell)
            OpenContextMenu(*cell);
        return false;
    }
    if (cell)
        return ClickCell(cell, side);
    // While a unit is choosing its target, a click beside the grid is ignored so that the choice
    // is not lost. With a menu open, or in any other mode, it clears the marks and the path.
    if (selectionMode_ == ChoosingTarget && !MenuOpen())
        return false;
    ResetUnitMarks();
    ClearPathMarkers();
    ClearHover(1);
    return false;
}

// Acts on the click by selection mode: pick a unit, then move, shoot or strike with it, or pick
// one of the offered targets. ConfirmMenuChoice calls it too, so a menu's first option does the
// same as a primary click on the cell.
bool BattleGround::ClickCell(BattleCell* cell, u8 side)
{
    ClearPathMarkers();
    // A mode left over without a selected cell would make the cases below work on nothing, so the
    // click starts again from NothingSelected.
    if (!selected_ && selectionMode_ != NothingSelected) {
        ResetUnitMarks();
        selectionMode_ = NothingSelected;
    }
    BattleUnit* clicked = cell->unit;
    const bool own = clicked && clicked->Side() == side;
    switch (selectionMode_) {
    case NothingSelected:
        if (own)
            UiFeedback::PlayEffect(SoundButton3);
        if (own && !clicked->Done()) {
            ResetUnitMarks();
            SelectUnitForMove(clicked, clicked->RemainingMoves());
        } else if (cell == hovered_ && !clicked && !cell->Reachable() && !MenuOpen()) {
            return false;
        }
        if (own && !clicked->Acted())
            SelectPair(cell, nullptr);
        return true;
    case UnitSelected: {
        BattleCell* from = selected_;
        BattleUnit* unit = from ? from->unit : nullptr;
        // An enemy 3 steps away is shot at with attackDistance_ 3 if it is marked as a ranged
        // target; if not, the marks and hover are cleared and nothing else happens. An adjacent
        // enemy gets a melee attack even when it is also marked for ranged attack.
        if (clicked && !own) {
            if (!unit)
                return true;
            const u8 distance = StepDistance(from, cell);
            PathCost(from, cell, unit);
            if (distance >= 2 && !clicked->RangedTarget()) {
                ResetUnitMarks();
                ClearHover(1);
            }
            const bool adjacent = IsNeighbour(*from, *cell);
            if (!adjacent && clicked->RangedTarget()) {
                SelectPair(from, cell);
                attackDistance_ = distance;
                StartHumanRangedAttack();
            }
            if (adjacent) {
                ResetUnitMarks();
                SelectPair(from, cell);
                ShowPath(from, cell, unit);
                MeleeInPlace();
            }
            return true;
        }
        // Clicking the selected unit again, or one that is done, only plays the sound; another own
        // unit takes over the selection.
        if (own) {
            UiFeedback::PlayEffect(SoundButton3);
            if (cell == from || clicked->Done())
                return true;
            ResetUnitMarks();
            ClearHover(1);
            SelectUnitForMove(clicked, clicked->RemainingMoves());
            return true;
        }
        if (!unit)
            return true;
        // The cost may equal the remaining moves: with 3 left, a path of 3 is walked, while one of
        // 4 drops the selection.
        if (PathCost(from, cell, unit) > unit->RemainingMoves()) {
            ResetUnitMarks();
            ClearHover(1);
            selectionMode_ = NothingSelected;
            return true;
        }
        SelectPair(from, cell);
        ShowPath(from, cell, unit);
        // The destination's neighbours decide, not the unit's present ones: arriving beside an
        // enemy leads to MoveThenAttack.
        if (HasEnemyNeighbour(*cell, unit->Side()))
            MoveThenAttack();
        else
            MoveOnly();
        return true;
    }
    case ChoosingTarget: {
        if (!clicked || !clicked->MeleeTarget())
            return false;
        bool listed = false;
        // The cell is looked up before the list is cleared, and only a cell that was on it starts
        // the melee.
        for (const BattleCell* target : targetCells_)
            listed = listed || target == cell;
        targetCells_.clear();
        if (listed) {
            SelectPair(selected_, cell);
            MeleeInPlace();
            selectionMode_ = NothingSelected;
        }
        return true;
    }
    default:
        return false;
    }
}

// The first option runs ConfirmMenuChoice, which clicks on hovered_ and not on the cell given
// here, so the caller must have made this cell the hovered one. The second option is the cancel
// entry and runs the action passed in, which may be empty.
void BattleGround::ShowMenu(BattleCell& cell, u32 firstText, MovementQueue::Action second)
{
    ContextMenuManager* menus = ContextMenuManager::Instance();
    const GameTexts* texts = GameTexts::Instance();
    menus->CloseAll();
    ContextMenu* menu = menus->Open(cell.X(), cell.Y(), true);
    menu->AddOption(menus->CreateOption(texts->ButtonText(firstText), [this] { ConfirmMenuChoice(); }, nullptr, 0));
    menu->AddOption(menus->CreateOption(texts->ButtonText(CancelText), std::move(second), nullptr, 0));
    menus->ShowMenu({}, {});
}

// Offers the one action that suits the cell, tested in this order: select, move, attack, shoot. If
// none applies, the click ends a pending choice of target or drops the selection.
void BattleGround::OpenContextMenu(BattleCell& cell)
{
    Unhighlight(hovered_);
    // This must be set before a menu opens, because ConfirmMenuChoice acts on hovered_.
    hovered_ = &cell;
    Highlight(&cell);
    BattleUnit* selectedUnit = selected_ ? selected_->unit : nullptr;
    BattleUnit* unit = cell.unit;
    if (unit && unit->Side() == sideToMove_ && !unit->Done()) {
        if (&cell == selected_)
            return;
        if (selectedUnit) {
            ResetUnitMarks();
            ClearHover(1);
        } else {
            Unhighlight(selected_);
            selected_ = nullptr;
        }
        ShowMenu(cell, SelectText, {});
        return;
    }
    if (selectedUnit && !unit && cell.Reachable()) {
        Unhighlight(&cell);
        ShowMenu(cell, MoveText, {});
        return;
    }
    // Tested before the ranged case, so an adjacent unit marked for both is offered the attack and
    // not the shot.
    if (selectedUnit && unit && unit->MeleeTarget() && StepDistance(&cell, selected_) == 1) {
        Unhighlight(&cell);
        BattleCell* target = &cell;
        // Cancelling ends the selected unit's action when the target cell is reachable. That is
        // checked when the option runs, so the captured cell must still exist then.
        ShowMenu(cell, AttackText, [this, target] {
            if (target->Reachable())
                FinishSelectedUnit();
        });
        return;
    }
    if (selectedUnit && unit && unit->RangedTarget()) {
        Unhighlight(&cell);
        ShowMenu(cell, ShootText, {});
        return;
    }
    // A secondary click away from the melee targets gives up the attack: the unit is marked done
    // and its action ends.
    if (selected_ && selectionMode_ == ChoosingTarget && !(unit && unit->MeleeTarget())) {
        if (selectedUnit)
            selectedUnit->SetDone(1);
        pendingAttacker_ = nullptr;
        selectionMode_ = NothingSelected;
        ResetUnitMarks();
        EndOfUnitAction(selectedUnit, 1);
        return;
    }
    if (selected_ && !(unit && &cell == selected_)) {
        if (selectedUnit)
            selectedUnit->SetPictureColour(false);
        ResetUnitMarks();
        ClearPathMarkers();
        ClearHover(1);
        Unhighlight(&cell);
    }
}

void BattleGround::ConfirmMenuChoice()
{
    // The usual way: the choice is carried out as a click on the hovered cell. The code below runs
    // only when no cell is hovered.
    if (hovered_) {
        ClickCell(hovered_, sideToMove_);
        return;
    }
    if (selectionMode_ == ChoosingTarget && !MenuOpen()) {
        BattleUnit* unit = selected_ ? selected_->unit : nullptr;
        if (unit)
            unit->SetDone(1);
        pendingAttacker_ = nullptr;
        selectionMode_ = NothingSelected;
        EndOfUnitAction(unit, 0);
        return;
    }
    ResetUnitMarks();
    ClearPathMarkers();
    ForgetSelection();
    hoverLocked_ = 0;
}

void BattleGround::FinishSelectedUnit()
{
    // The unit is fetched first and kept in a local, so the steps below do not depend on selected_
    // staying set.
    BattleUnit* unit = selected_ ? selected_->unit : nullptr;
    if (!unit)
        return;
    unit->SetDone(1);
    pendingAttacker_ = nullptr;
    selectionMode_ = NothingSelected;
    ResetUnitMarks();
    EndOfUnitAction(unit, 1);
}

void BattleGround::HoverAt(f32 x, f32 y, u8 phase)
{
    GInputManager* input = GInputManager::Instance();
    BattleCell* cell = CellAtPoint(x, y);
    // Off the grid only the cursor and its label are reset; hovered_ keeps the last cell.
    if (!cell) {
        input->SetCursor(CursorFrames::Pointer);
        input->SetCursorLabel(u"");
        return;
    }
    // The cell under the pointer is the hovered one, unless a unit's choice of targets holds it.
    if (phase == BattlePhase && !hoverLocked_ && cell != hovered_) {
        // The selected and the target cell keep their highlight when the pointer leaves them.
        if (hovered_ != selected_ && hovered_ != target_)
            Unhighlight(hovered_);
        hovered_ = cell;
        Highlight(cell);
    }
    // Beside the cell, on its plate: the unit it names stays in sight.
    ShowCellLabel(*cell);
    UpdateHoverCursor(*cell, phase);
}

void BattleGround::RefreshHover()
{
    if (!panels_)
        return;
    panels_->Refresh();
    // Once the battle is decided the pointer carries no label.
    if (battleOver_)
        return;
    GInputManager* input = GInputManager::Instance();
    const BattleCell* cell = CellAtPoint(input->pointerPosition.x, input->pointerPosition.y);
    if (cell)
        ShowCellLabel(*cell);
    else
        input->SetCursorLabel(u"");
}

// Tries the label in its normal place, then above the cell if the plate would cover another living
// unit. If that covers one too, it goes back to the normal place. The label has to be set before
// each test, because the test reads the plate from the input manager.
void BattleGround::ShowCellLabel(const BattleCell& cell) const
{
    GInputManager* input = GInputManager::Instance();
    const std::u16string label = HoverLabel(cell);
    const GInputManager::Area area = CellArea(cell);
    const auto hidesAUnit = [this, input, &cell] {
        const GInputManager::Area plate = input->CursorLabelPlate();
        bool hides = false;
        ForEachCell([&](const BattleCell& other) {
            if (&other == &cell || !other.LivingUnit())
                return;
            const GInputManager::Area box = CellArea(other);
            // Two boxes overlap only if they do so on both axes. The comparisons are strict, so
            // touching edges do not count: a plate from x 10 with width 30 ends at 40 and does not
            // hide a unit whose box starts at 40.
            hides = hides || (plate.x < box.x + box.width && box.x < plate.x + plate.width &&
                              plate.y < box.y + box.height && box.y < plate.y + plate.height);
        });
        return hides;
    };
    input->SetCursorLabel(label.c_str(), area);
    if (!hidesAUnit())
        return;
    input->SetCursorLabelAbove(label.c_str(), area);
    if (hidesAUnit())
        input->SetCursorLabel(label.c_str(), area);
}

// Chooses the cells the panels compare. A result without a hovered cell tells ShowPanels to leave
// the panels as they are; paired is 1 when the second cell belongs to the dragged or selected
// unit.
BattleGround::PanelCells BattleGround::PanelCellsAt(const BattleCell* cell, u8 phase) const
{
    if (!cell)
        return {};
    if (phase == DeploymentPhase)
        return dragged_ ? PanelCells{cell, dragged_->Cell(), 1} : PanelCells{cell, cell, 0};
    if (!selected_ || !selected_->unit)
        return {cell, cell, 0};
    // With a unit selected, a cell it can neither enter nor face leaves the panels as they are.
    if (!cell->Reachable() && !cell->unit)
        return {};
    return {cell, selected_, 1};
}

// What the panels were last drawn for: KeepPanelsCurrent compares this with panelSubject_ to see
// whether the selection, its unit or the side has changed since.
BattleGround::PanelSubject BattleGround::CurrentPanelSubject() const
{
    return {selected_, selected_ ? selected_->unit : nullptr, sideToMove_};
}

void BattleGround::ShowPanels(const PanelCells& cells)
{
    if (!panels_ || !cells.hovered)
        return;
    panels_->Update(cells.hovered, cells.other, cells.paired);
    if (cells.paired)
        panels_->ShowCurrent();
    panelSubject_ = CurrentPanelSubject();
}

// Redraws the panels when the selection or the side changes without the pointer moving, such as
// after a unit leaves the selected cell.
void BattleGround::KeepPanelsCurrent(u8 phase)
{
    if (!panels_ || battleOver_ || CurrentPanelSubject() == panelSubject_)
        return;
    const GInputManager* input = GInputManager::Instance();
    PanelCells cells = PanelCellsAt(CellAtPoint(input->pointerPosition.x, input->pointerPosition.y), phase);
    // The pointer gives no usable cell, so the selected unit's cell is shown alone, or the last
    // hovered cell if no unit is selected.
    if (!cells.hovered) {
        const BattleCell* alone = selected_ && selected_->unit ? selected_ : hovered_;
        cells = {alone, alone, 0};
    }
    ShowPanels(cells);
    // ShowPanels returns before recording the subject when there is no cell at all. Recording it
    // here keeps later calls from repeating the attempt until something changes.
    panelSubject_ = CurrentPanelSubject();
}

void BattleGround::UpdateHoverCursor(BattleCell& cell, u8 phase)
{
    GInputManager* input = GInputManager::Instance();
    ShowPanels(PanelCellsAt(&cell, phase));
    if (phase == DeploymentPhase) {
        const bool drop = cell.InZone() && cell.ZoneSide() != sideToMove_;
        input->SetCursor(drop ? CursorFrames::Pointer : CursorFrames::Blocked);
        return;
    }
    const BattleUnit* selectedUnit = selected_ ? selected_->unit : nullptr;
    // With nothing selected, a unit under the pointer leaves the cursor as it was; only an empty
    // cell resets it.
    if (!selectedUnit) {
        if (!cell.unit)
            input->SetCursor(CursorFrames::Pointer);
        return;
    }
    if (!cell.Reachable() && !cell.unit) {
        input->SetCursor(CursorFrames::Blocked);
        return;
    }
    if (IsEnemyOf(cell, selectedUnit->Side())) {
        // Follows the order in ClickCell, where an adjacent enemy is struck and not shot at. A
        // melee target that is not adjacent falls through to the ranged test, and is shown as
        // blocked if that fails too.
        if (cell.unit->MeleeTarget() && IsNeighbour(*selected_, cell))
            input->SetCursor(CursorFrames::Attack);
        else if (cell.unit->RangedTarget())
            input->SetCursor(CursorFrames::RangedAttack);
        else
            input->SetCursor(CursorFrames::Blocked);
    } else if (cell.unit) {
        input->SetCursor(CursorFrames::Pointer);
    } else {
        // Only an empty, reachable cell gets here, since the unreachable ones have returned above.
        input->SetCursor(CursorFrames::Move);
    }
}
