#include "core/Thread.h"

#include "platform/SystemServices.h"

#include <algorithm>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace Ostrel {
namespace {

const i32 kLowestPriority = -2;

// Nice value of a thread priority: -2 (lowest) gives 10, 2 (highest) gives -10.
int NiceFor(i32 priority)
{
    return static_cast<int>(std::clamp<i64>(-5 * static_cast<i64>(priority), -20, 19));
}

} // namespace

Thread::~Thread()
{
    Terminate();
    if (thread_.joinable()) {
        if (IsWorkerThread())
            thread_.detach();
        else
            thread_.join();
    }
}

void Thread::Start(i32 priority)
{
    ScopedLock control(control_);
    std::thread old;
    {
        ScopedLock lock(mutex_);
        if (running_)
            return;
        old = std::move(thread_);
    }
    // Not running: Run has returned, so this wait is short.
    if (old.joinable())
        old.join();

    ScopedLock lock(mutex_);
    // The new thread first takes mutex_, so it starts only once this call has released it.
    thread_ = std::thread(&Thread::Entry, this);
    workerId_ = thread_.get_id();
    stopRequested_ = false;
    priority_ = 0;
    SetPriority(priority);
    running_ = 1;
    finished_ = 0;
    terminated_ = 0;
}

void Thread::Entry()
{
    ReleaseInheritedPin();
    {
        ScopedLock lock(mutex_);
        systemId_ = static_cast<long>(syscall(SYS_gettid));
        ApplyPriority();
    }
    Run();
    ScopedLock lock(mutex_);
    systemId_ = 0;
    workerId_ = std::thread::id();
    running_ = 0;
    if (!terminated_)
        finished_ = 1;
}

void Thread::Terminate()
{
    if (IsWorkerThread()) {
        // A thread stopping itself cannot wait for itself; Run ends when it returns.
        {
            ScopedLock lock(mutex_);
            if (!running_)
                return;
            stopRequested_ = true;
            running_ = 0;
            terminated_ = 1;
        }
        RequestStop();
        return;
    }

    ScopedLock control(control_);
    std::thread worker;
    {
        ScopedLock lock(mutex_);
        if (!running_)
            return;
        stopRequested_ = true;
        worker = std::move(thread_);
    }
    // Outside mutex_: Run may need it (IsRunning) before it can return.
    RequestStop();
    if (worker.joinable())
        worker.join();

    ScopedLock lock(mutex_);
    workerId_ = std::thread::id();
    running_ = 0;
    finished_ = 0;
    terminated_ = 1;
}

void Thread::SetPriority(i32 priority)
{
    ScopedLock lock(mutex_);
    if (!running_)
        return;
    const i32 low = priority & 7;
    priority_ = low <= 4 ? kLowestPriority : priority;
    ApplyPriority();
}

void Thread::ApplyPriority()
{
    // Best effort: raising a priority needs a privilege the process may not have.
    if (systemId_ != 0 && priority_ != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(systemId_), NiceFor(priority_));
}

bool Thread::IsWorkerThread() const
{
    ScopedLock lock(mutex_);
    return workerId_ == std::this_thread::get_id() && workerId_ != std::thread::id();
}

bool Thread::IsRunning() const
{
    ScopedLock lock(mutex_);
    return running_ != 0;
}

bool Thread::IsFinished() const
{
    ScopedLock lock(mutex_);
    return finished_ != 0;
}

bool Thread::IsTerminated() const
{
    ScopedLock lock(mutex_);
    return terminated_ != 0;
}

i32 Thread::GetPriority() const
{
    ScopedLock lock(mutex_);
    return priority_;
}

} // namespace Ostrel
