#pragma once
// How the campaign map's view moves towards where it is asked to go. The only strategy glides a
// limited number of picture pixels per frame; its step size is shared by every glide of the
// program and kept from one to the next.
#include "core/Types.h"

class MapScroller;

class ScrollMode {
public:
    virtual ~ScrollMode() = default;
    // The changed flag, cleared by the call.
    virtual bool TakeChanged() = 0;
    virtual void SetTarget(u16 x, u16 y) = 0;
    virtual void Step() = 0;
    u16 TargetX() const { return targetX_; }
    u16 TargetY() const { return targetY_; }
    bool IsMoving() const { return moving_; }

protected:
    u16 targetX_ = 0;
    u16 targetY_ = 0;
    bool moving_ = false;
};

class SmoothScrollMode : public ScrollMode {
public:
    // Rests at the scroller's origin.
    explicit SmoothScrollMode(MapScroller* scroller);
    bool TakeChanged() override;
    // Pauses the computer players until the view rests again.
    void SetTarget(u16 x, u16 y) override;
    // One frame: at the target the view reports itself at rest to the computer players; else the
    // origin moves by at most the step size on each axis.
    void Step() override;

    static i32 StepSize() { return stepSize_; }
    static void ResetStepSize() { stepSize_ = InitialStepSize; }
    static constexpr i32 InitialStepSize = 10;

private:
    static i32 stepSize_;
    MapScroller* scroller_;
    bool changed_ = true;
};
