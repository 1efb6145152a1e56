/*
 * Measures a frame as the difference between two readings of one clock, each holding a fine
 * counter and a coarse tick count. Construction and SetClock take a fresh baseline; Update
 * measures from it and then makes its own readings the next one.
 */
#include "core/Timer.h"

#include <cmath>

namespace Ostrel {

Timer::Timer() : Timer(nullptr) {}

Timer::Timer(IClock* clock) : clock_(clock ? clock : DefaultClock())
{
    ReadBaseline();
}

void Timer::SetClock(IClock* clock)
{
    clock_ = clock ? clock : DefaultClock();
    ReadBaseline();
}

void Timer::ReadBaseline()
{
    frequency_ = clock_->CounterFrequency();
    lastCounter_ = clock_->CounterValue();
    lastTicks_ = clock_->TickCount();
}

void Timer::Update()
{
    const i64 nowCounter = clock_->CounterValue();
    const u32 nowTicks = clock_->TickCount();

    // Unsigned differences: a wrapped tick count still gives the right small difference.
    const f32 tickDelta = static_cast<f32>(nowTicks - lastTicks_);
    const u64 counterTicks = static_cast<u64>(nowCounter) - static_cast<u64>(lastCounter_);
    const f32 counterDelta =
        static_cast<f32>(static_cast<f64>(counterTicks) * 1000.0 / static_cast<f64>(static_cast<u64>(frequency_)));

    // A tick delta of 16 against a counter delta of 500 keeps 16.
    delta_ = std::fabs(tickDelta - counterDelta) > 100.0f ? tickDelta : counterDelta;
    lastCounter_ = nowCounter;
    lastTicks_ = nowTicks;
}

} // namespace Ostrel
