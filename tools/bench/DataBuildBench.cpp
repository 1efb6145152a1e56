/*
 * Times the data build in three variants (full, with one step left out, and over a finished
 * folder) and puts the encoding of a synthetic tone beside them. Each variant is a callable handed
 * to Best, and they share one output folder and one step cache, so what those two folders hold
 * when a run begins decides which case is measured. The figures are printed after the last
 * measurement, and a standard exception on the way removes both folders and gives exit code 1.
 */
#include "DataBuildBench.h"

#include "FrameStats.h"

#include "databuild/BuildError.h"
#include "databuild/DataBuilder.h"
#include "databuild/SoundSynth.h"
#include "sound/OggEncoder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
constexpr int Runs = 3;
constexpr f32 ReferenceQuality = 0.2f;

struct Cost {
    f64 processMs = 0.0;
    f64 wallMs = 0.0;
};

// The cheapest of Runs runs of work, by processor time.
Cost Best(const std::function<void()>& work)
{
    // The start values exceed any real time, so the first run replaces them. The two minimums are
    // taken separately: runs of 50/90 and 60/80 ms (processor/wall) give 50/80, a pair that no
    // single run had.
    Cost best{1e300, 1e300};
    for (int i = 0; i < Runs; ++i) {
        const f64 process = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
        const f64 wall = ClockMs(CLOCK_MONOTONIC);
        work();
        best.processMs = std::min(best.processMs, ClockMs(CLOCK_PROCESS_CPUTIME_ID) - process);
        best.wallMs = std::min(best.wallMs, ClockMs(CLOCK_MONOTONIC) - wall);
    }
    return best;
}

std::vector<i16> ReferenceMinute()
{
    std::vector<i16> samples(databuild::SynthRate * 60);
    for (size_t i = 0; i < samples.size(); ++i) {
        const f64 t = static_cast<f64>(i) / databuild::SynthRate;
        // The swell factor moves between 0.2 and 1.0 every two seconds, so the peak stays within
        // 8000 and fits an i16.
        samples[i] = static_cast<i16>(8000.0 * std::sin(2.0 * std::numbers::pi * 220.0 * t) *
                                      (0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 0.5 * t)));
    }
    return samples;
}

void Print(const char* name, const Cost& cost)
{
    std::printf("%s_process_ms %.1f\n", name, cost.processMs);
    std::printf("%s_wall_ms %.1f\n", name, cost.wallMs);
}
} // namespace

int RunDataBuildBench(const std::filesystem::path& sourceFolder)
{
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("veltrum-databuild-bench-" + std::to_string(::getpid()));
    // A sibling of the output folder, not a child, so removing one leaves the other alone.
    const std::filesystem::path cache = out.string() + "-steps";
    const std::vector<i16> minute = ReferenceMinute();
    try {
        const Cost reference = Best([&minute] {
            if (Ostrel::EncodeOggVorbis(minute, 1, databuild::SynthRate, ReferenceQuality).empty())
                throw databuild::BuildError("the encoder refused the reference minute");
        });
        // Every build keeps its steps' records; a full build starts without them.
        databuild::BuildOptions options;
        options.stepCache = cache;
        // Called inside the timed work, since Best repeats the same callable and later runs would
        // otherwise find the first one's output. The removal therefore counts in the figures.
        const auto fresh = [&] {
            std::filesystem::remove_all(out);
            std::filesystem::remove_all(cache);
        };
        const Cost full = Best([&] {
            fresh();
            databuild::BuildDataFolder(sourceFolder, out, databuild::AllBuildSteps(), options);
        });
        // The same build without the world picture's tiles.
        std::vector<databuild::BuildStep> withoutPicture;
        // The name must match the step's exactly; without a match the list stays complete and this
        // measurement repeats the full one.
        for (const databuild::BuildStep& step : databuild::AllBuildSteps())
            if (std::string(step.name) != "world picture")
                withoutPicture.push_back(step);
        const Cost noPicture = Best([&] {
            fresh();
            databuild::BuildDataFolder(sourceFolder, out, withoutPicture, options);
        });
        // The runs above left a folder without the picture, so a complete build is made untimed
        // before the rebuild is measured.
        fresh();
        databuild::BuildDataFolder(sourceFolder, out, databuild::AllBuildSteps(), options);
        databuild::BuildSummary again;
        // Each run overwrites the summary, so the counts printed are the last run's.
        const Cost rebuild = Best(
            [&] { again = databuild::BuildDataFolder(sourceFolder, out, databuild::AllBuildSteps(), options); });
        fresh();
        Print("reference", reference);
        Print("full", full);
        Print("nopicture", noPicture);
        Print("rebuild", rebuild);
        std::printf("rebuild_written %zu\n", again.written);
        std::printf("rebuild_steps_run %zu\n", databuild::AllBuildSteps().size() - again.reused);
        return 0;
    } catch (const std::exception& error) {
        std::filesystem::remove_all(out);
        std::filesystem::remove_all(cache);
        std::fprintf(stderr, "data build: %s\n", error.what());
        return 1;
    }
}
