/*
 * Threads draw the next index from a shared counter until it reaches count; a piece that throws
 * does not stop the others.
 */
#include "databuild/ParallelWork.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace databuild {

namespace {
constexpr unsigned kMaxThreads = 4;
} // namespace

void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // One slot per piece, sized beforehand, so threads store errors without a lock; the slots are
    // read after the joins.
    std::vector<std::exception_ptr> errors(count);
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1. The calling thread works too,
    // so a total of four means three started here.
    const unsigned threads =
        static_cast<unsigned>(std::min<std::size_t>(count, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads)));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

} // namespace databuild
