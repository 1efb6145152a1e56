/*
 * Turns clock readings into per-frame costs and summarises them. A frame goes from FrameTimer's
 * Start and Stop into Add, which drops the warm-up and appends to three parallel vectors. The
 * printed figures and the sample file are both drawn from those vectors.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>

f64 ClockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<f64>(now.tv_sec) * 1000.0 + static_cast<f64>(now.tv_nsec) / 1.0e6;
}

void FrameTimer::Start()
{
    start_.processMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
    start_.threadMs = ClockMs(CLOCK_THREAD_CPUTIME_ID);
    start_.wallMs = ClockMs(CLOCK_MONOTONIC);
}

FrameSample FrameTimer::Stop() const
{
    // Leaves the start readings as they are, so a second call measures a longer span from the same
    // Start.
    FrameSample sample;
    sample.processMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID) - start_.processMs;
    sample.threadMs = ClockMs(CLOCK_THREAD_CPUTIME_ID) - start_.threadMs;
    sample.wallMs = ClockMs(CLOCK_MONOTONIC) - start_.wallMs;
    return sample;
}

void FrameStats::Add(const FrameSample& sample)
{
    // Compares the number of earlier frames: with a warm-up of 2, frames 0 and 1 are dropped and
    // the third is kept.
    if (seen_++ < warmUp_)
        return;
    // The three vectors must grow together, because Count reads the first alone and WriteSamples
    // indexes all three by it.
    process_.push_back(sample.processMs);
    thread_.push_back(sample.threadMs);
    wall_.push_back(sample.wallMs);
}

f64 FrameStats::ProcessMedianMs() const
{
    return Percentile(process_, 0.5);
}

void FrameStats::Print(std::FILE* out) const
{
    std::fprintf(out, "frames %zu\n", Count());
    std::fprintf(out, "process_median_ms %.4f\n", ProcessMedianMs());
    std::fprintf(out, "process_p99_ms %.4f\n", Percentile(process_, 0.99));
    std::fprintf(out, "thread_median_ms %.4f\n", Percentile(thread_, 0.5));
    std::fprintf(out, "thread_p99_ms %.4f\n", Percentile(thread_, 0.99));
    std::fprintf(out, "wall_median_ms %.4f\n", Percentile(wall_, 0.5));
}

bool FrameStats::WriteSamples(const char* path) const
{
    std::FILE* file = std::fopen(path, "w");
    if (!file)
        return false;
    std::fprintf(file, "process_ms,thread_ms,wall_ms\n");
    for (std::size_t i = 0; i < Count(); ++i)
        std::fprintf(file, "%.4f,%.4f,%.4f\n", process_[i], thread_[i], wall_[i]);
    // Closing flushes the buffered text, so a full disk may show up only here.
    return std::fclose(file) == 0;
}

f64 Percentile(std::vector<f64> values, f64 fraction)
{
    if (values.empty())
        return 0.0;
    // Sorts the by-value copy; the caller's samples keep their frame order.
    std::sort(values.begin(), values.end());
    // Ranks count from 1: five values at 0.5 give 2.5, rank 3, index 2, while four give rank 2,
    // the lower of the middle pair.
    const f64 rank = std::ceil(fraction * static_cast<f64>(values.size()));
    const std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return values[std::min(index, values.size() - 1)];
}
