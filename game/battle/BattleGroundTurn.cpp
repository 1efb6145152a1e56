// A side's turn on the battleground: starting it, selecting units and showing their choices,
// cycling units with the keys, carrying out the human's and the tactical AI's orders with their
// animations, and finishing each unit's action until the side has nothing left to do.
#include "battle/BattleGround.h"

#include "battle/ComputerTurnFlag.h"
#include "battle/TacticalAI.h"
#include "campaign/GameModeSettings.h"
#include "shell/GInputManager.h"
#include "shell/GSoundManager.h"
#include "ui/ContextMenuManager.h"
#include "ui/UiFeedback.h"

namespace {
constexpr u32 HorseLoopClass = 2;
constexpr u32 ChariotLoopClass = 3;

// The walking loop by unit class: loop 1 for class 2, loop 2 for class 3, feet otherwise.
void PlayUnitMoveSound(const BattleUnit& unit)
{
    WalkLoopKind kind = WalkInfantry;
    if (unit.UnitClass() == HorseLoopClass)
        kind = WalkHorse;
    else if (unit.UnitClass() == ChariotLoopClass)
        kind = WalkChariot;
    GSoundManager::Instance()->PlayWalkLoop(kind);
}

void StopWalkLoop()
{
    GSoundManager::Instance()->StopWalkLoop();
}

bool BattleHintsOn()
{
    return GameModeSettings::Instance()->BattleHints();
}
} // namespace

// The highlights come off before the pointers are dropped, since afterwards nothing here tells
// which cells carried them. hovered_ and selectionMode_ are left as they are.
void BattleGround::ForgetSelection()
{
    Unhighlight(selected_);
    Unhighlight(target_);
    selected_ = target_ = nullptr;
}

void BattleGround::Relocate(BattleUnit& unit, BattleCell* cell)
{
    // The old cell is emptied only if it still names this unit, so a unit that has since taken the
    // cell is not erased. The new cell is overwritten unchecked and must be free or the unit's
    // own.
    if (unit.Cell() && unit.Cell()->unit == &unit)
        unit.Cell()->unit = nullptr;
    cell->unit = &unit;
    unit.SetCell(cell);
}

BattleUnit* BattleGround::FirstAbleUnit(u8 side) const
{
    for (const std::unique_ptr<BattleUnit>& unit : units_) {
        if (unit->Side() == side && unit->IsAlive() && !unit->Done())
            return unit.get();
    }
    return nullptr;
}

void BattleGround::SetSideToMove(u8 side)
{
    ContextMenuManager::Instance()->CloseAll();
    ForgetSelection();
    // Units of both sides on the grid are reset, not just those about to move.
    ForEachCell([](BattleCell& cell) {
        cell.SetReachable(0);
        if (cell.unit) {
            cell.unit->ResetMarks();
            cell.unit->SetDone(0);
        }
    });
    if (side == computerSide_) {
        ComputerTurnFlag = 1;
        sideToMove_ = side;
        UiFeedback::PlayEffect(SoundGong);
        return;
    }
    BattleUnit* first = nullptr;
    for (const std::unique_ptr<BattleUnit>& unit : units_) {
        if (unit->IsAlive() && unit->Side() == side) {
            first = unit.get();
            break;
        }
    }
    ResetUnitMarks();
    selected_ = target_ = nullptr;
    if (first && BattleHintsOn())
        SelectUnitForMove(first, first->RemainingMoves());
    ComputerTurnFlag = 0;
    sideToMove_ = side;
    UiFeedback::PlayEffect(SoundGong);
}

// With hints off and no force, the old selection is dropped and no new one is made.
void BattleGround::SelectUnit(BattleUnit* unit, u8 force)
{
    if (!unit)
        return;
    ResetUnitMarks();
    ForgetSelection();
    hoverLocked_ = 0;
    if (BattleHintsOn() || force)
        SelectUnitForMove(unit, unit->RemainingMoves());
}

// Marks first what the unit can attack from where it stands, then where it can go within the
// allowance and whom it could attack from there, and ends with the unit's cell selected.
void BattleGround::SelectUnitForMove(BattleUnit* unit, u8 allowance)
{
    // A unit that died in its own attack has left the grid: there is nothing to show.
    if (!unit || !unit->Cell())
        return;
    BattleCell* home = unit->Cell();
    if (!unit->Done() && !unit->Acted()) {
        for (const std::unique_ptr<BattleUnit>& other : units_) {
            if (other.get() == unit || !other->IsAlive() || !other->Cell() || other->Side() == unit->Side())
                continue;
            if (IsNeighbour(*home, *other->Cell()))
                other->MarkMeleeTarget(1);
            // Without a unit the search counts steps instead of move costs, and that count is what
            // the ranged reach is compared with. A neighbour is at 1, so a reach of 0 marks
            // nobody.
            FindPath(home, BattleCell::Unreached, nullptr, 1, other->Cell(), 1, 0);
            if (other->Cell()->steps <= unit->RangedReach())
                other->MarkRangedTarget();
        }
    }
    // The searches above write to the same cells, so this one must come last: both loops below
    // read its steps. Having no destination, it spreads over everything within the allowance;
    // enemies get steps but are not passed through.
    FindPath(home, allowance, unit, 0, nullptr, 1, 0);
    ForEachCell([&](BattleCell& cell) {
        if (cell.steps == BattleCell::Unreached)
            return;
        // A reached cell holding a friend, or the unit itself, gets no mark: it can be passed but
        // not stopped on.
        if (!cell.unit)
            cell.SetReachable(1);
        else if (cell.unit->Side() != unit->Side() && unit->Acted())
            cell.unit->MarkMeleeTarget(0);
    });
    // Enemies next to the cells at the edge of the reach can be attacked after the move.
    ForEachCell([&](BattleCell& cell) {
        if (cell.steps == BattleCell::Unreached || cell.unit)
            return;
        // The last two step values count as the edge: with an allowance of 4, free cells at 3 or
        // 4. An allowance of 0 wraps to 255 here, which the unit search gives to no cell.
        if (cell.steps != allowance && cell.steps != static_cast<u8>(allowance - 1))
            return;
        for (BattleCell* n : cell.Neighbours()) {
            if (n && n->unit && n->unit->Side() != unit->Side())
                n->unit->MarkMeleeTarget(0);
        }
    });
    // FindPath leaves searchRunning_ at 1; the search is ended only once both loops have read its
    // steps.
    ClearSearchRunning();
    ForgetSelection();
    hoverLocked_ = 0;
    selected_ = hovered_ = home;
    Highlight(home);
    selectionMode_ = UnitSelected;
}

// Walks units_ as a ring, trying each place but the unit's own, and answers the unit itself when
// no other of its side is able. Callers take that answer as the sign that the side has finished.
BattleUnit* BattleGround::CycleFrom(BattleUnit* unit, bool forward)
{
    const std::size_t count = units_.size();
    std::size_t at = 0;
    while (at < count && units_[at].get() != unit)
        ++at;
    for (std::size_t k = 1; k < count; ++k) {
        // Adding count keeps the unsigned subtraction from going below zero: with 5 units, going
        // back 2 from place 1 gives (1 + 5 - 2) % 5 = 4.
        const std::size_t i = forward ? (at + k) % count : (at + count - k) % count;
        BattleUnit* candidate = units_[i].get();
        if (candidate->Side() == unit->Side() && candidate->IsAlive() && !candidate->Done())
            return candidate;
    }
    return unit;
}

// The null given for a computer unit differs from the unit too, so callers that compare the two do
// not end the turn on it. The unit found is selected even when it is the one passed in.
BattleUnit* BattleGround::NextUnitOf(BattleUnit* unit, u8 force)
{
    if (!unit || unit->Side() == computerSide_)
        return nullptr;
    BattleUnit* found = CycleFrom(unit, true);
    SelectUnit(found, force);
    return found;
}

BattleUnit* BattleGround::PreviousUnitOf(BattleUnit* unit)
{
    if (!unit || unit->Side() == computerSide_)
        return nullptr;
    BattleUnit* found = CycleFrom(unit, false);
    SelectUnit(found, 1);
    return found;
}

namespace {
// The start of a cycle: the selected unit when it is the side's, else the side's first able unit.
BattleUnit* CycleStart(BattleCell* selected, BattleUnit* firstAble, u8 side)
{
    // A selected unit that is already done still serves, as it is only the place to start from.
    if (selected && selected->unit && selected->unit->Side() == side)
        return selected->unit;
    return firstAble;
}
} // namespace

// While a target is being chosen the keys step through targetCells_, otherwise through the side's
// units. True is answered only when a target was picked.
bool BattleGround::CycleSelection(u8 side, bool forward)
{
    UiFeedback::PlayEffect(SoundButton3);
    if (selectionMode_ == ChoosingTarget) {
        const std::size_t count = targetCells_.size();
        if (count < 2)
            return false;
        // With three targets, going back from place 0 gives (0 + 3 - 1) % 3 = 2, the last one.
        std::size_t at = 0;
        while (at < count && targetCells_[at] != target_)
            ++at;
        // A target that is not listed counts as standing just before the first.
        const std::size_t next = at < count ? (forward ? at + 1 : at + count - 1) % count : (forward ? 0 : count - 1);
        SelectPair(selected_, targetCells_[next]);
        return true;
    }
    BattleUnit* start = CycleStart(selected_, FirstAbleUnit(side), side);
    ClearPathMarkers();
    if (forward)
        NextUnitOf(start, 1);
    else
        PreviousUnitOf(start);
    return false;
}

bool BattleGround::SelectNextUnit(u8 side)
{
    return CycleSelection(side, true);
}

bool BattleGround::SelectPreviousUnit(u8 side)
{
    return CycleSelection(side, false);
}

// Answers whether a key was used, not whether the selection changed. Right is tested first, so
// with both keys pressed only Right acts.
bool BattleGround::HandleKeys(u8 phase, u8 side)
{
    if (phase == DeploymentPhase || side == computerSide_)
        return false;
    const GInputManager* input = GInputManager::Instance();
    if (input->KeyPressed(InputCode::Right)) {
        SelectNextUnit(side);
        return true;
    }
    if (input->KeyPressed(InputCode::Left)) {
        SelectPreviousUnit(side);
        return true;
    }
    return false;
}

// Orders of the human side.

void BattleGround::MoveUnit(BattleCell* from, BattleCell* to, u8 markDone)
{
    // The flag is also raised while a human unit acts; the action's end lowers it again unless the
    // computer side is to move.
    ComputerTurnFlag = 1;
    // The unit and its done mark must be set before QueueMove, which may run MoveFinished at once;
    // that reads movingUnit_, and EndOfUnitAction chooses its branch by Done().
    movingUnit_ = from->unit;
    movingUnit_->SetActed();
    movingUnit_->SetDone(markDone);
    // The loop starts before the walk is queued: an unreachable destination ends the move at once.
    PlayUnitMoveSound(*movingUnit_);
    QueueMove(*movingUnit_, to, [this] { MoveFinished(); });
}

void BattleGround::MoveSelectedToTarget(u8 markDone)
{
    ClearPathMarkers();
    MoveUnit(selected_, target_, markDone);
    ForgetSelection();
    selectionMode_ = NothingSelected;
    hoverLocked_ = 0;
}

void BattleGround::MoveOnly()
{
    MoveSelectedToTarget(1);
}

void BattleGround::MoveThenAttack()
{
    // With a pending attacker and the unit not marked done, EndOfUnitAction looks for adjacent
    // enemies after the walk instead of just selecting the unit again.
    pendingAttacker_ = selected_;
    MoveSelectedToTarget(0);
}

void BattleGround::MoveFinished()
{
    BattleUnit* unit = movingUnit_;
    EndOfUnitAction(unit, 0);
    StopWalkLoop();
    movingUnit_ = nullptr;
}

void BattleGround::MeleeInPlace()
{
    ComputerTurnFlag = 1;
    ClearPathMarkers();
    BattleUnit* attacker = selected_->unit;
    movement_.Clear();
    movement_.SetUnit(attacker);
    // Steps are added in reverse of the order they play in: the end of the action goes in first,
    // and the strike added after it comes before it.
    movement_.AddStep(selected_, [this] { EndMeleeAction(); }, 0, nullptr);
    movement_.AddStep(target_, [this] { MeleeStrike(); }, 1, selected_);
    PlayUnitMoveSound(*attacker);
}

void BattleGround::StartHumanRangedAttack()
{
    ComputerTurnFlag = 1;
    if (!target_)
        return;
    projectile_.Clear();
    // RangedHit is handed the ending instead of the ending being run here, so that it can hold it
    // back until a return shot has landed.
    projectile_.Launch(*selected_, *target_, [this] { RangedHit([this] { EndRangedAction(); }); });
    selected_->unit->SetDone(1);
    UiFeedback::PlayEffect(SoundBow);
}

// Orders of the tactical AI.

void BattleGround::StartMove(BattleCell* from, BattleCell* to, TacticalAI* ai)
{
    BattleUnit* unit = from->unit;
    unit->SetDone(1);
    // Set before QueueMove, because an unreachable destination runs the ending at once and
    // ResumeActingAI would otherwise find no AI to resume.
    actingAI_ = ai;
    PlayUnitMoveSound(*unit);
    QueueMove(*unit, to, [this] {
        ResumeActingAI();
        StopWalkLoop();
    });
}

void BattleGround::StartMeleeAttack(BattleCell* attacker, BattleCell* standing, BattleCell* target, TacticalAI* ai)
{
    actingAI_ = ai;
    // MeleeAfterMove builds its steps from selected_ and target_, and the strike finds both units
    // through them, so they are set first. The attacker is selected at the cell it will strike
    // from, not where it stands now.
    selected_ = standing;
    target_ = target;
    MeleeAfterMove(attacker->unit, standing);
}

void BattleGround::StartRangedAttack(BattleCell* from, BattleCell* to, TacticalAI* ai)
{
    selected_ = from;
    target_ = to;
    actingAI_ = ai;
    // Measured at launch and kept for RangedHit, which passes it on when the projectile lands.
    attackDistance_ = StepDistance(from, to);
    projectile_.Clear();
    projectile_.Launch(*from, *to, [this] { RangedHit([this] { EndAIAction(); }); });
    from->unit->SetDone(1);
    UiFeedback::PlayEffect(SoundBow);
}

void BattleGround::MeleeAfterMove(BattleUnit* unit, BattleCell* standing)
{
    // Kept because Relocate changes the unit's cell before the search, which must still start from
    // the old one. The unit now on the destination does not block it, as units pass their own
    // side.
    BattleCell* old = unit->Cell();
    Relocate(*unit, standing);
    movement_.Clear();
    movement_.SetUnit(unit);
    movement_.AddStep(selected_, [this] { EndMeleeAction(); }, 0, nullptr);
    movement_.AddStep(target_, [this] { MeleeStrike(); }, 1, standing);
    FindPath(old, BattleCell::Unreached, unit, 0, standing, 0, 0);
    // The loop below would add nothing for a unit that stays put, so it gets one step on the spot.
    if (old == standing) {
        movement_.AddStep(standing, {}, 0, nullptr);
    } else if (standing->previous) {
        // The test against old is what ends the loop: the search links the start cell to itself,
        // so previous does not become null there.
        for (BattleCell* cell = standing; cell && cell != old; cell = cell->previous)
            movement_.AddStep(cell, {}, 0, nullptr);
    }
    ClearSearchRunning();
    PlayUnitMoveSound(*unit);
}

// The unit belongs to its destination from here on, while the walk is still to be shown; end runs
// when the walk is over.
void BattleGround::QueueMove(BattleUnit& unit, BattleCell* to, MovementQueue::Action end)
{
    BattleCell* old = unit.Cell();
    Relocate(unit, to);
    movement_.Clear();
    movement_.SetUnit(&unit);
    FindPath(old, BattleCell::Unreached, &unit, 0, to, 0, 0);
    if (to == old) {
        movement_.AddStep(to, std::move(end), 1, to);
    } else if (!to->previous) {
        // The unit cannot get there: it stays where it stood and its action ends at once, so
        // that the side is not left waiting for a walk that never comes.
        movement_.Clear();
        // The unit is back and the search closed before end runs, since end may select a unit and
        // start searches of its own.
        Relocate(unit, old);
        ClearSearchRunning();
        if (end)
            end();
        return;
    } else {
        movement_.AddStep(to, std::move(end), 1, to->previous);
        // For a walk from A over B and C to D, D goes in first with the ending, then C and B; A
        // gets no step. Played in reverse, that is B, C, D.
        for (BattleCell* cell = to->previous; cell && cell != old; cell = cell->previous)
            movement_.AddStep(cell, {}, 0, nullptr);
    }
    ClearSearchRunning();
}

// Action ends, run by the animation players.

void BattleGround::MeleeStrike()
{
    // The units are looked up when the strike plays, not when it was queued; if either cell is
    // empty by then, no blow falls and the queue goes on to its end step.
    BattleUnit* attacker = selected_ ? selected_->unit : nullptr;
    BattleUnit* target = target_ ? target_->unit : nullptr;
    if (!attacker || !target)
        return;
    target->ReceiveMeleeAttack(*attacker, target_->EffectiveTerrain(), selected_->EffectiveTerrain(), 0, 0, 1);
}

// Settles the shot when it lands. If the target answers it, a second projectile flies back and
// carries the ending; if not, or if either unit is gone, the ending runs at once so that the
// action still finishes.
void BattleGround::RangedHit(MovementQueue::Action end)
{
    if (sideToMove_ != computerSide_)
        ComputerTurnFlag = 0;
    BattleUnit* shooter = selected_ ? selected_->unit : nullptr;
    BattleUnit* target = target_ ? target_->unit : nullptr;
    const bool returned = shooter && target &&
                          target->ReceiveRangedAttack(*shooter, static_cast<i32>(attackDistance_),
                                                      target_->EffectiveTerrain(), selected_->EffectiveTerrain(), 0, 0,
                                                      1);
    if (!returned) {
        end();
        return;
    }
    projectile_.Clear();
    // This flight carries only the ending, not another RangedHit, so a return shot is not itself
    // answered.
    projectile_.Launch(*target_, *selected_, std::move(end));
    UiFeedback::PlayEffect(SoundBow);
}

void BattleGround::ResumeActingAI()
{
    TacticalAI* ai = actingAI_;
    // Cleared before Resume: if the AI gives its next order from there, that order sets actingAI_
    // again, and clearing it afterwards would lose it.
    actingAI_ = nullptr;
    if (ai)
        ai->Resume();
}

void BattleGround::EndMeleeAction()
{
    if (sideToMove_ != computerSide_)
        ComputerTurnFlag = 0;
    // Taken before the dead are removed, which empties their cells. The pointer stays good even if
    // the attacker died, because units_ still owns the unit.
    BattleUnit* attacker = selected_ ? selected_->unit : movement_.Unit();
    if (attacker)
        attacker->SetDone(1);
    ReleaseAfterDeath(selected_);
    ReleaseAfterDeath(target_);
    if (actingAI_) {
        // The AI goes on by itself. For the human side the next able unit is selected, and getting
        // the attacker back means nobody is left to act.
        ResumeActingAI();
    } else if (attacker && NextUnitOf(attacker, 0) == attacker) {
        turnEnding_ = 1;
        ResetUnitMarks();
    }
    StopWalkLoop();
}

void BattleGround::EndRangedAction()
{
    if (sideToMove_ != computerSide_)
        ComputerTurnFlag = 0;
    BattleUnit* shooter = selected_ ? selected_->unit : nullptr;
    ReleaseAfterDeath(selected_);
    ReleaseAfterDeath(target_);
    if (shooter && NextUnitOf(shooter, 0) == shooter) {
        turnEnding_ = 1;
        ResetUnitMarks();
    }
}

// Ends the AI's ranged attacks. Unlike the other endings it only takes the dead off, without
// marking their acted neighbours done.
void BattleGround::EndAIAction()
{
    if (sideToMove_ != computerSide_)
        ComputerTurnFlag = 0;
    TakeOffIfDead(selected_);
    TakeOffIfDead(target_);
    ResumeActingAI();
}

void BattleGround::EndTurn(u8)
{
    turnEnding_ = 1;
    ResetUnitMarks();
}

// A unit not yet done is selected again, or, after a move meant to lead to an attack, is offered
// the enemies beside it. Only a unit that is done, or finds no such enemy, passes the turn to the
// next one.
void BattleGround::EndOfUnitAction(BattleUnit* unit, u8 force)
{
    if (sideToMove_ != computerSide_)
        ComputerTurnFlag = 0;
    if (!unit || unit->Side() == computerSide_)
        return;
    if (!unit->Done()) {
        if (!pendingAttacker_) {
            unit->SetDone(0);
            SelectUnit(unit, 0);
            return;
        }
        CollectAdjacentTargets(*unit);
        if (!targetCells_.empty()) {
            ClearPathMarkers();
            ShowPath(selected_, hovered_, selected_ ? selected_->unit : nullptr);
            return;
        }
        unit->SetDone(1);
    } else {
        // The caller's force counts only when a pending attack found no enemy; after a unit that
        // is done, the next one is selected only if hints are on.
        force = 0;
    }
    if (NextUnitOf(unit, force) == unit) {
        turnEnding_ = 1;
        ResetUnitMarks();
    }
}

void BattleGround::CollectAdjacentTargets(BattleUnit& unit)
{
    targetCells_.clear();
    if (unit.Cell()) {
        for (BattleCell* n : unit.Cell()->Neighbours()) {
            if (n && n->unit && n->unit->Side() != unit.Side())
                targetCells_.push_back(n);
        }
    }
    ResetUnitMarks();
    // With no enemy adjacent the selection and its mode stay untouched, and the caller finishes
    // the unit instead.
    if (targetCells_.empty())
        return;
    for (BattleCell* cell : targetCells_) {
        cell->SetReachable(1);
        cell->unit->MarkMeleeTarget(1);
    }
    // This also empties target_, so the first press forward in CycleSelection picks the first cell
    // of the list.
    ForgetSelection();
    selected_ = hovered_ = unit.Cell();
    Highlight(selected_);
    hoverLocked_ = 1;
    selectionMode_ = ChoosingTarget;
}

// A null cell, an empty one or a living unit is passed over, so callers need not check. The links
// between cell and unit are cut both ways, but the unit stays in units_.
void BattleGround::TakeOffIfDead(BattleCell* cell)
{
    if (!cell || !cell->unit || cell->unit->IsAlive())
        return;
    BattleUnit* dead = cell->unit;
    cell->SetReachable(0);
    dead->ResetMarks();
    cell->unit = nullptr;
    dead->SetCell(nullptr);
    RefreshHover();
}

void BattleGround::ReleaseAfterDeath(BattleCell* cell)
{
    if (!cell || !cell->unit || cell->unit->IsAlive())
        return;
    // Read now, because the cell no longer has its unit once TakeOffIfDead is through.
    const u8 deadSide = cell->unit->Side();
    std::vector<BattleUnit*> around;
    for (BattleCell* n : cell->Neighbours()) {
        if (n && n->unit)
            around.push_back(n->unit);
    }
    // This must come before the test below, or the dead unit would itself count as an enemy left.
    TakeOffIfDead(cell);
    // A unit that has acted and has no enemy of the dead unit's side left next to it is done.
    for (BattleUnit* unit : around) {
        if (!unit->Acted() || unit->Side() == deadSide)
            continue;
        bool enemyLeft = false;
        for (BattleCell* n : unit->Cell()->Neighbours())
            enemyLeft = enemyLeft || (n && n->unit && n->unit->Side() == deadSide);
        if (!enemyLeft)
            unit->SetDone(1);
    }
}

void BattleGround::ShowPath(BattleCell* from, BattleCell* to, const BattleUnit* unit)
{
    if (!from || !to || from == to)
        return;
    const u8 steps = unit ? 0 : 1;
    FindPath(from, BattleCell::Unreached, unit, steps, to, steps, 0);
    // Without a unit no limit applies. With 3 moves remaining, a destination that costs 4 gets no
    // markers at all, not even for the part within reach.
    const u8 allowance = unit ? unit->RemainingMoves() : BattleCell::Unreached;
    if (to->previous && to->steps <= allowance) {
        PlacePathMarker(*to, 1, to->previous);
        for (BattleCell* cell = to->previous; cell && cell != from; cell = cell->previous)
            PlacePathMarker(*cell, 0, nullptr);
    }
    ClearSearchRunning();
}
