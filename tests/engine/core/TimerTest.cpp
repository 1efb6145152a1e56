#include "core/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Ostrel {
namespace {

// A microsecond counter, so 1 ms is 1000 counter ticks.
class TimerTest : public ::testing::Test {
protected:
    ManualClock clock{1000000};
};

TEST_F(TimerTest, DeltaIsZeroUntilTheFirstUpdate)
{
    clock.Advance(40);
    Timer timer(&clock);
    EXPECT_EQ(timer.GetDelta(), 0.0f);
}

TEST_F(TimerTest, AgreeingClocksGiveTheCounterTime)
{
    Timer timer(&clock);
    clock.Advance(5);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 5.0f);

    // A fraction of a millisecond comes from the counter, not the whole-millisecond ticks.
    clock.AdvanceCounter(16667);
    clock.AdvanceTicks(17);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 16.667f);
}

TEST_F(TimerTest, DisagreementAbove100MsFallsBackToTheTickCount)
{
    struct Case {
        i64 counterMicroseconds;
        u32 tickMilliseconds;
        f32 expected;
    };
    const Case cases[] = {
        {10000000, 16, 16.0f},  // the counter jumps by 10 s
        {116000, 16, 116.0f},   // exactly 100 ms apart: the counter is kept
        {116001, 16, 16.0f},    // just over 100 ms apart
        {0, 101, 101.0f},       // a stalled counter
        {0, 100, 0.0f},         // a stalled counter within the limit is still believed
    };
    for (const Case& c : cases) {
        Timer timer(&clock);
        clock.AdvanceCounter(c.counterMicroseconds);
        clock.AdvanceTicks(c.tickMilliseconds);
        timer.Update();
        EXPECT_FLOAT_EQ(timer.GetDelta(), c.expected) << c.counterMicroseconds << " us / " << c.tickMilliseconds << " ms";
    }
}

TEST_F(TimerTest, WrappingTickCountGivesTheSmallDifference)
{
    clock.SetTickCount(0xFFFFFFF0u);
    Timer timer(&clock);
    clock.SetTickCount(0x00000010u);
    clock.AdvanceCounter(10000000); // counter jump: the tick difference must be the small one
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 32.0f);
}

TEST_F(TimerTest, EachUpdateMeasuresFromThePreviousOne)
{
    Timer timer(&clock);
    clock.Advance(10);
    timer.Update();
    clock.Advance(25);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 25.0f);
    EXPECT_FLOAT_EQ(timer.GetDelta(), 25.0f);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 0.0f);
}

TEST_F(TimerTest, DefaultClockCanBeReplacedForNewAndRunningTimers)
{
    SetDefaultClock(&clock);
    Timer timer;
    EXPECT_EQ(timer.GetClock(), &clock);
    clock.Advance(7);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 7.0f);

    // Switching clocks restarts the measurement from the new clock's readings.
    ManualClock other(1000);
    other.Advance(5000);
    timer.SetClock(&other);
    other.Advance(3);
    timer.Update();
    EXPECT_FLOAT_EQ(timer.GetDelta(), 3.0f);

    SetDefaultClock(nullptr);
    EXPECT_NE(Timer().GetClock(), &clock);
}

TEST(SystemClockTest, MeasuresRealTime)
{
    Timer timer;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.Update();
    EXPECT_GE(timer.GetDelta(), 19.0f);
    EXPECT_LT(timer.GetDelta(), 10000.0f);
}

} // namespace
} // namespace Ostrel
