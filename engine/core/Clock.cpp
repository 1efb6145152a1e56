/*
 * Reads time from the steady clock, unless an installed clock takes its place in DefaultClock.
 */
#include "core/Clock.h"

#include <chrono>

namespace Ostrel {
namespace {

IClock* installedClock = nullptr;

i64 SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

i64 SystemClock::CounterFrequency()
{
    return 1000000000;
}

i64 SystemClock::CounterValue()
{
    return SteadyNanoseconds();
}

u32 SystemClock::TickCount()
{
    // Divides in 64 bits first, so the cast wraps the milliseconds cleanly at 2^32, about every
    // 49.7 days.
    return static_cast<u32>(static_cast<u64>(SteadyNanoseconds()) / 1000000u);
}

void ManualClock::Advance(u32 milliseconds)
{
    // Multiplies before dividing to keep sub-second steps: 16 ms at a frequency of 1000000 adds
    // 16000.
    counter_ += static_cast<i64>(milliseconds) * frequency_ / 1000;
    ticks_ += milliseconds;
}

IClock* DefaultClock()
{
    static SystemClock systemClock;
    return installedClock ? installedClock : &systemClock;
}

void SetDefaultClock(IClock* clock)
{
    installedClock = clock;
}

} // namespace Ostrel
