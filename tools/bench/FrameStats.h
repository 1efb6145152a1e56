#pragma once
// Per-frame clocks and their summary. A frame's cost is the CPU time spent during it (by the whole
// process, and by the calling thread alone); the wall time is kept for information, since the
// renderer may sleep to hold the frame rate and that sleep costs no CPU.
#include "core/Types.h"

#include <cstdio>
#include <ctime>
#include <vector>

// Milliseconds on one of the system clocks (CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID, ...).
f64 ClockMs(clockid_t clock);

struct FrameSample {
    f64 processMs = 0.0;
    f64 threadMs = 0.0;
    f64 wallMs = 0.0;
};

// Reads the three clocks when a frame starts and gives their differences when it ends.
class FrameTimer {
public:
    void Start();
    FrameSample Stop() const;

private:
    FrameSample start_;
};

// Keeps the samples after the warm-up frames and prints medians and 99th percentiles.
class FrameStats {
public:
    explicit FrameStats(u32 warmUpFrames) : warmUp_(warmUpFrames) {}

    void Add(const FrameSample& sample);
    std::size_t Count() const { return process_.size(); }
    f64 ProcessMedianMs() const;
    // One "name value" line per figure, for the bench script to read.
    void Print(std::FILE* out) const;
    // Every kept sample, one frame a line: process, thread and wall milliseconds.
    bool WriteSamples(const char* path) const;

private:
    u32 warmUp_;
    u32 seen_ = 0;
    std::vector<f64> process_;
    std::vector<f64> thread_;
    std::vector<f64> wall_;
};

// The value below which the given fraction of the values lie (nearest rank); 0 for no values.
f64 Percentile(std::vector<f64> values, f64 fraction);
