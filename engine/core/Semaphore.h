#pragma once
// Counting semaphore: one thread sleeps in Wait until another signals work with Release.
#include "core/Types.h"

#include <condition_variable>
#include <mutex>

namespace Ostrel {

class Semaphore {
public:
    static constexpr i32 kMaxCount = 0x7fffffff;

    // Counts below 0 start at 0, counts above kMaxCount at kMaxCount.
    explicit Semaphore(i32 initialCount);
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Waits without time limit for the count to be positive, then decrements it.
    void Wait();
    // Decrements the count if it is positive, without waiting; false when it was 0.
    bool TryWait();
    // Adds count. A count below 1, or one that would pass kMaxCount, changes nothing and gives
    // false.
    bool Release(i32 count = 1);

private:
    std::mutex mutex_;
    std::condition_variable available_;
    i32 count_;
};

} // namespace Ostrel
