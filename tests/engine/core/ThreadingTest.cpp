/*
 * Checks the counting semaphore, the recursive mutex and the restartable thread class with real
 * threads. The thread tests share a worker whose run blocks on a semaphore, so the test decides
 * when it goes on: it starts the worker and then either releases the semaphore for a normal end or
 * terminates the run. The run leaves its traces in atomics that the test thread reads. Polling has
 * a deadline, so a state that is never reached fails the test instead of looping forever.
 */
#include "core/Mutex.h"
#include "core/Semaphore.h"
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <thread>

namespace Ostrel {
namespace {

using namespace std::chrono_literals;

// Polls until the condition holds or five seconds pass.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        // The condition is tested again after each sleep and before the deadline, so one that came
        // true during the last sleep still counts.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(SemaphoreTest, ThirdWaitAfterTwoReleasesBlocksUntilAnotherRelease)
{
    Semaphore semaphore(0);
    EXPECT_TRUE(semaphore.Release(1));
    EXPECT_TRUE(semaphore.Release(1));
    semaphore.Wait();
    semaphore.Wait();

    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        semaphore.Wait();
        passed = true;
    });
    // Gives the waiter time to block. If it has not been scheduled by then, passed is still false,
    // so a slow machine cannot fail the next check.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(passed);
    semaphore.Release(1);
    waiter.join();
    EXPECT_TRUE(passed);
    // The waiter used up the last release, so the count is back at 0.
    EXPECT_FALSE(semaphore.TryWait());
}

TEST(SemaphoreTest, ReleaseOfSeveralWakesAsManyWaiters)
{
    Semaphore semaphore(0);
    std::atomic<int> passed{0};
    std::thread waiters[3];
    for (std::thread& waiter : waiters)
        waiter = std::thread([&] {
            semaphore.Wait();
            ++passed;
        });
    // Some waiters may not have reached Wait yet. The count keeps their units, so the order does
    // not matter, but waking fewer than three would leave a join hanging.
    EXPECT_TRUE(semaphore.Release(3));
    for (std::thread& waiter : waiters)
        waiter.join();
    EXPECT_EQ(passed, 3);
}

TEST(SemaphoreTest, CountStaysWithinItsLimits)
{
    Semaphore full(Semaphore::kMaxCount);
    EXPECT_FALSE(full.Release(1));
    // Taking one unit brings the count to one below the limit, which makes room for the next
    // release.
    EXPECT_TRUE(full.TryWait());
    EXPECT_TRUE(full.Release(1));

    Semaphore empty(3);
    EXPECT_FALSE(empty.Release(0));
    EXPECT_FALSE(empty.Release(-2));
    // The refused releases left the count at 3: three tries succeed and the fourth finds 0.
    EXPECT_TRUE(empty.TryWait());
    EXPECT_TRUE(empty.TryWait());
    EXPECT_TRUE(empty.TryWait());
    EXPECT_FALSE(empty.TryWait());
}

TEST(MutexTest, OwnerMayLockAgainAndMustUnlockAsOften)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock()); // the second lock from the same thread does not block

    // Needs a second thread, because the owner's own TryLock would succeed. The join before the
    // return makes a plain bool enough for the result.
    auto tryFromOtherThread = [&] {
        bool taken = false;
        std::thread other([&] {
            taken = mutex.TryLock();
            if (taken)
                mutex.Unlock();
        });
        other.join();
        return taken;
    };
    EXPECT_FALSE(tryFromOtherThread());
    mutex.Unlock();
    EXPECT_FALSE(tryFromOtherThread()); // still held once
    mutex.Unlock();
    EXPECT_TRUE(tryFromOtherThread());
}

TEST(MutexTest, ScopedLocksExcludeEachOther)
{
    Mutex mutex;
    // Deliberately not atomic: only the mutex keeps increments from being lost, so 2 x 20000
    // rounds must give exactly 40000.
    int counter = 0;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            ScopedLock lock(mutex);
            if (++inside > 1)
                overlapped = true;
            ++counter;
            // Runs before the lock's destructor at the end of the scope, so inside drops while the
            // mutex is still held and can exceed 1 only on a real overlap.
            --inside;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_FALSE(overlapped);
}

// Counts its runs; each run waits for one release of go unless told to stop.
class GatedWorker : public Thread {
public:
    // Must happen here and not in a base destructor: by then the semaphore and atomics that Run
    // uses would be gone, and RequestStop would no longer reach this override.
    ~GatedWorker() override { Terminate(); }

    Semaphore go{0};
    std::atomic<int> started{0};
    std::atomic<int> completed{0};
    std::atomic<bool> exited{false};
    std::atomic<bool> terminateItself{false};
    std::atomic<int> niceSeen{0};
    // Lets a test see the end of a run after the worker, with its own exited flag, has been
    // deleted.
    std::atomic<bool>* exitSignal = nullptr; // set at the end of Run, outlives the worker

protected:
    void Run() override
    {
        exited = false;
        ++started;
        go.Wait();
        // Read after the wait, so it shows the priority set before the release. On Linux the nice
        // value belongs to the calling thread.
        niceSeen = getpriority(PRIO_PROCESS, 0);
        // Terminate returns here when called from the thread itself, and the rest of Run still
        // executes.
        if (terminateItself)
            Terminate();
        // A stop request also gets past the wait, so this check keeps a terminated run out of the
        // completed count.
        if (!StopRequested())
            ++completed;
        exited = true;
        if (exitSignal)
            *exitSignal = true;
    }
    // Without this release, a run blocked in Wait would never see the stop request. If Run has not
    // reached Wait yet, the unit is kept for it.
    void RequestStop() override { go.Release(1); }
};

TEST(ThreadTest, RunsToItsEndAndCanBeStartedAgain)
{
    GatedWorker worker;
    EXPECT_FALSE(worker.IsRunning());
    worker.Start(0);
    EXPECT_TRUE(worker.IsRunning());
    ASSERT_TRUE(WaitFor([&] { return worker.started == 1; }));

    // Start on a running thread does nothing.
    worker.Start(0);
    worker.go.Release(1);
    ASSERT_TRUE(WaitFor([&] { return !worker.IsRunning(); }));
    EXPECT_TRUE(worker.IsFinished());
    EXPECT_FALSE(worker.IsTerminated());
    EXPECT_EQ(worker.started, 1);
    EXPECT_EQ(worker.completed, 1);

    worker.Start(0);
    EXPECT_TRUE(worker.IsRunning());
    // Start clears the finished state, so the wait below cannot be satisfied by the first run.
    EXPECT_FALSE(worker.IsFinished());
    worker.go.Release(1);
    ASSERT_TRUE(WaitFor([&] { return worker.IsFinished(); }));
    EXPECT_EQ(worker.started, 2);
    EXPECT_EQ(worker.completed, 2);
}

TEST(ThreadTest, TerminateWakesTheRunAndWaitsForIt)
{
    GatedWorker worker;
    worker.Start(0);
    ASSERT_TRUE(WaitFor([&] { return worker.started == 1; }));
    worker.Terminate();
    // Checked without polling: Terminate may return only once Run is over.
    EXPECT_TRUE(worker.exited);
    EXPECT_EQ(worker.completed, 0);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(worker.IsTerminated());
    EXPECT_FALSE(worker.IsFinished());

    // Terminating a stopped thread does nothing; a terminated thread starts again.
    worker.Terminate();
    worker.Start(0);
    EXPECT_FALSE(worker.IsTerminated());
    worker.go.Release(1);
    ASSERT_TRUE(WaitFor([&] { return worker.IsFinished(); }));
    // Also shows that Start cleared the old stop request, which would have kept this at 0.
    EXPECT_EQ(worker.completed, 1);
}

TEST(ThreadTest, DestroyingARunningThreadStopsAndJoinsIt)
{
    std::atomic<bool> exited{false};
    auto* worker = new GatedWorker;
    worker->exitSignal = &exited;
    worker->Start(0);
    ASSERT_TRUE(WaitFor([&] { return worker->started == 1; }));
    delete worker; // must not hang, and Run must be over when it returns
    EXPECT_TRUE(exited);
}

TEST(ThreadTest, ThreadMayTerminateItself)
{
    GatedWorker worker;
    worker.terminateItself = true;
    worker.Start(0);
    worker.go.Release(1);
    // Waits for exited because a run that terminated itself never reports IsFinished.
    ASSERT_TRUE(WaitFor([&] { return worker.exited.load(); }));
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(worker.IsTerminated());
    EXPECT_FALSE(worker.IsFinished());
    EXPECT_EQ(worker.completed, 0);
}

TEST(ThreadTest, PriorityChangesOnlyOnARunningThread)
{
    GatedWorker worker;
    worker.SetPriority(2);
    EXPECT_EQ(worker.GetPriority(), 0);

    // Start hands its priority over before the thread counts as running: it stays normal.
    worker.Start(2);
    EXPECT_EQ(worker.GetPriority(), 0);

    struct Case {
        i32 requested;
        i32 effective;
    };
    // The cases run in order on one worker. The -1 before 4 shows that -2 is the result for 4 and
    // not a value left from the case before.
    const Case cases[] = {{5, 5}, {-15, -2}, {-1, -1}, {4, -2}, {0, -2}, {2, -2}};
    for (const Case& c : cases) {
        worker.SetPriority(c.requested);
        EXPECT_EQ(worker.GetPriority(), c.effective) << c.requested;
    }
    // The lowest priority is a higher nice value, which any process may set.
    worker.go.Release(1);
    ASSERT_TRUE(WaitFor([&] { return worker.IsFinished(); }));
    // The last case left priority -2, for which nice 10 is expected. If the process already runs
    // at a higher nice value, reaching 10 would mean raising its priority, which may need
    // privileges, so the check is skipped.
    if (getpriority(PRIO_PROCESS, 0) <= 10) {
        EXPECT_EQ(worker.niceSeen, 10);
    }
}

} // namespace
} // namespace Ostrel
