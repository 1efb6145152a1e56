/*
 * Keeps a list of cells for one unit's picture and moves the picture toward the front cell each
 * frame. Steps are pushed to the front, so a walk is queued from its last cell to its first. Path
 * markers are placed while queuing and removed cell by cell on arrival.
 */
#include "battle/MovementQueue.h"

#include "battle/BattleCell.h"
#include "battle/BattleGround.h"
#include "battle/BattleSprites.h"
#include "battle/BattleUnit.h"
#include "ui/UiFeedback.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr f32 ArrivedWithin = 0.001f;
constexpr f32 WorldPerStepMs = 0.001f;

} // namespace

void MovementQueue::SetUnit(BattleUnit* unit)
{
    unit_ = unit;
    marking_ = 0;
}

void MovementQueue::Clear()
{
    unit_ = nullptr;
    steps_.clear();
}

bool MovementQueue::MarksPath() const
{
    return unit_ && unit_->Side() != ownSide_;
}

void MovementQueue::AddStep(BattleCell* cell, Action action, u8 mark, const BattleCell* previous)
{
    if (mark) {
        marking_ = 1;
        if (MarksPath())
            cell->Owner()->PlacePathMarker(*cell, 1, previous);
    } else if (marking_ && MarksPath()) {
        cell->Owner()->PlacePathMarker(*cell, 0, nullptr);
    }
    steps_.push_front({cell, std::move(action)});
}

void MovementQueue::Update()
{
    Update(UiFeedback::FrameDelta());
}

void MovementQueue::Update(f32 frameMs)
{
    // Both conditions are checked again on every pass because an action may clear the queue or add
    // steps to it.
    while (unit_ && !steps_.empty()) {
        BattleCell* cell = steps_.front().cell;
        const f32 ux = unit_->PositionX();
        const f32 uy = unit_->PositionY();
        if (std::fabs(cell->X() - ux) < ArrivedWithin && std::fabs(cell->Y() - uy) < ArrivedWithin) {
            // Snapping to the exact cell position keeps the small remainder from carrying over
            // into the next step.
            unit_->SetPosition(cell->X(), cell->Y());
            cell->ClearDecorations();
            // The step is gone before its action runs, which may queue the next walk.
            const Action action = std::move(steps_.front().action);
            steps_.pop_front();
            if (action)
                action();
            continue;
        }
        // A frame of 10 ms moves 0.005 world units per axis; one of 16 ms would give 0.008 and is
        // held to 0.007.
        const f32 step = std::min(frameMs * 0.5f, MaxStepMs) * WorldPerStepMs;
        unit_->SetPosition(StepToward(ux, cell->X(), step), StepToward(uy, cell->Y(), step));
        return;
    }
}
