// The main thread's pin to the first processor stays with the main thread: the engine's own
// threads started after it run on every processor the process had.
#include "core/Thread.h"
#include "platform/SystemServices.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

namespace {

cpu_set_t Affinity()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(set), &set), 0);
    return set;
}

class AffinityProbe : public Ostrel::Thread {
public:
    ~AffinityProbe() override { Terminate(); }
    cpu_set_t seen{};

protected:
    void Run() override { seen = Affinity(); }
};

TEST(SystemServicesTest, OnlyThePinnedThreadStaysOnTheFirstProcessor)
{
    const cpu_set_t before = Affinity();
    Ostrel::PinThreadToFirstProcessor();
    const cpu_set_t pinned = Affinity();
    EXPECT_EQ(CPU_COUNT(&pinned), 1);
    EXPECT_TRUE(CPU_ISSET(0, &pinned));

    AffinityProbe probe;
    probe.Start();
    while (!probe.IsFinished())
        sched_yield();
    EXPECT_TRUE(CPU_EQUAL(&probe.seen, &before)) << "the worker has " << CPU_COUNT(&probe.seen) << " processors, "
                                                 << CPU_COUNT(&before) << " expected";
    pthread_setaffinity_np(pthread_self(), sizeof(before), &before);
}

} // namespace
