#include "screens/ScrollMode.h"

#include "ai/AIManager.h"
#include "screens/MapScroller.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The view reached its target: one of the conditions for the computer players to go on.
constexpr u8 ViewAtRestBit = 4;
constexpr i32 FastDistance = 200;
constexpr i32 SlowingDistance = 150;
constexpr i32 FastStep = 25;
} // namespace

i32 SmoothScrollMode::stepSize_ = SmoothScrollMode::InitialStepSize;

SmoothScrollMode::SmoothScrollMode(MapScroller* scroller) : scroller_(scroller)
{
    targetX_ = scroller->OriginX();
    targetY_ = scroller->OriginY();
}

bool SmoothScrollMode::TakeChanged()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void SmoothScrollMode::SetTarget(u16 x, u16 y)
{
    targetX_ = x;
    targetY_ = y;
    AIManager::Instance()->SetAIEnabled(false);
    moving_ = true;
}

void SmoothScrollMode::Step()
{
    const i32 dx = static_cast<i32>(targetX_) - scroller_->OriginX();
    const i32 dy = static_cast<i32>(targetY_) - scroller_->OriginY();
    if (dx == 0 && dy == 0) {
        AIManager::Instance()->AddMapActionFlags(ViewAtRestBit);
        moving_ = false;
        return;
    }
    // The distance is the magnitude of the sum, so a diagonal against the grain keeps the last
    // step size.
    const i32 distance = std::abs(dx + dy);
    if (distance > FastDistance)
        stepSize_ = FastStep;
    else if (distance > SlowingDistance)
        stepSize_ = distance * FastStep / FastDistance;
    const i32 stepX = std::clamp(dx, -stepSize_, stepSize_);
    const i32 stepY = std::clamp(dy, -stepSize_, stepSize_);
    scroller_->MoveOrigin(static_cast<u16>(scroller_->OriginX() + stepX), static_cast<u16>(scroller_->OriginY() + stepY));
    changed_ = true;
}
