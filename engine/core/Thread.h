#pragma once
// Base of the engine's worker threads: a subclass implements Run, and Start runs it on a new
// system thread.
//
// Stopping is cooperative: a thread is never killed. Terminate marks a stop request, calls the
// RequestStop hook (a subclass overrides it to wake its Run, e.g. by releasing the semaphore the
// Run sleeps on) and joins the thread. Run loops can also poll StopRequested. A subclass whose Run
// uses the subclass's own members must call Terminate at the start of its own destructor; the base
// destructor stops and joins too, but by then only the base hook and StopRequested can reach Run.
#include "core/Mutex.h"
#include "core/Types.h"

#include <atomic>
#include <thread>

namespace Ostrel {

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    // Terminate, then joins whatever is left of the thread.
    virtual ~Thread();

    // Runs Run on a new thread. Does nothing while the thread is running; a finished or
    // terminated thread starts again (its old system thread is joined first). The priority is
    // handed to SetPriority before the thread counts as running, so the thread keeps the normal
    // priority.
    void Start(i32 priority = 0);
    // While running: requests the stop, wakes Run through RequestStop, waits for Run to return
    // (unless called from the thread itself), then marks the thread terminated and not running.
    void Terminate();
    // Only while running: priorities whose low three bits are 0..4 become the lowest priority
    // (-2); others are used as they are. Applied as the thread's nice value (-5 per step, as far
    // as the process may).
    void SetPriority(i32 priority);

    bool IsRunning() const;
    // Run returned by itself.
    bool IsFinished() const;
    // The last run was stopped by Terminate.
    bool IsTerminated() const;
    // The priority value in effect (0, normal, until SetPriority acts).
    i32 GetPriority() const;

protected:
    // The body of the thread.
    virtual void Run() = 0;
    // Called by Terminate, on the terminating thread, after the stop request is marked: wakes Run.
    virtual void RequestStop() {}
    bool StopRequested() const { return stopRequested_.load(); }

private:
    void Entry();
    void ApplyPriority();
    bool IsWorkerThread() const;

    mutable Mutex mutex_; // guards everything below except stopRequested_
    Mutex control_;       // serialises Start and Terminate, which may wait for the old thread
    u8 running_ = 0;
    u8 finished_ = 0;
    u8 terminated_ = 0;
    i32 priority_ = 0;
    long systemId_ = 0; // kernel thread id while Run may be running, else 0
    std::thread thread_;
    std::thread::id workerId_;
    std::atomic<bool> stopRequested_{false};
};

} // namespace Ostrel
