#pragma once
// Frame timer: once per frame it measures how many milliseconds the last frame took. The
// high-resolution counter is trusted while it agrees with the coarse tick count to within 100 ms;
// larger disagreements (counters that jump) fall back to the tick count.
#include "core/Clock.h"

namespace Ostrel {

class Timer {
public:
    // Reads DefaultClock().
    Timer();
    // Reads the given clock (not owned; null means DefaultClock()).
    explicit Timer(IClock* clock);

    // Once per frame, by the frame loop.
    void Update();
    // The last frame's duration in milliseconds; 0 until the first update.
    f32 GetDelta() const { return delta_; }

    // Switches to another clock (null means DefaultClock()) and restarts measuring from its
    // present readings; the delta keeps its value until the next update.
    void SetClock(IClock* clock);
    IClock* GetClock() const { return clock_; }

private:
    void ReadBaseline();

    IClock* clock_;
    i64 frequency_ = 0;
    i64 lastCounter_ = 0;
    u32 lastTicks_ = 0;
    f32 delta_ = 0.0f;
};

} // namespace Ostrel
