#pragma once
// Time sources of the frame timer: a high-resolution counter with its frequency, and a coarse
// millisecond tick count that wraps at 2^32. The system clock reads the monotonic clock; tests and
// headless runs install a ManualClock and advance it frame by frame.
#include "core/Types.h"

namespace Ostrel {

class IClock {
public:
    virtual ~IClock() = default;
    // Counter ticks per second.
    virtual i64 CounterFrequency() = 0;
    virtual i64 CounterValue() = 0;
    // Milliseconds since an arbitrary start, wrapping at 2^32.
    virtual u32 TickCount() = 0;
};

// Monotonic time: a nanosecond counter, and milliseconds of the same clock as the tick count.
class SystemClock : public IClock {
public:
    i64 CounterFrequency() override;
    i64 CounterValue() override;
    u32 TickCount() override;
};

// A clock that moves only when told to.
class ManualClock : public IClock {
public:
    // A microsecond counter at 0 and a tick count at 0.
    explicit ManualClock(i64 frequency = 1000000) : frequency_(frequency) {}

    i64 CounterFrequency() override { return frequency_; }
    i64 CounterValue() override { return counter_; }
    u32 TickCount() override { return ticks_; }

    // Moves both clocks forward by the same whole number of milliseconds.
    void Advance(u32 milliseconds);
    void SetCounter(i64 value) { counter_ = value; }
    void SetTickCount(u32 value) { ticks_ = value; }
    void AdvanceCounter(i64 ticks) { counter_ += ticks; }
    void AdvanceTicks(u32 milliseconds) { ticks_ += milliseconds; }

private:
    i64 frequency_;
    i64 counter_ = 0;
    u32 ticks_ = 0;
};

// The clock that newly made timers read: the installed one, or the process's SystemClock.
IClock* DefaultClock();
// Installs a clock for timers made from now on (null restores the system clock). The caller keeps
// ownership and keeps the clock alive while timers use it.
void SetDefaultClock(IClock* clock);

} // namespace Ostrel
