/*
 * Guards a count with a mutex and lets waiters sleep on a condition variable.
 */
#include "core/Semaphore.h"

#include <algorithm>

namespace Ostrel {

Semaphore::Semaphore(i32 initialCount) : count_(std::clamp(initialCount, 0, kMaxCount)) {}

void Semaphore::Wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    // The test is repeated after each wake, since another thread may have taken the count first.
    available_.wait(lock, [this] { return count_ > 0; });
    --count_;
}

bool Semaphore::TryWait()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ < 1)
        return false;
    --count_;
    return true;
}

bool Semaphore::Release(i32 count)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Compared by subtraction because count_ + count could overflow i32.
        if (count < 1 || count > kMaxCount - count_)
            return false;
        count_ += count;
    }
    if (count == 1)
        available_.notify_one();
    else
        available_.notify_all();
    return true;
}

} // namespace Ostrel
