/*
 * Picks the campaign with the most hexes by loading each listed one in turn, and times repeated
 * steps by their median. The search hands back only a campaign number and keeps no map, so
 * LoadLargestCampaign loads the chosen one a second time. Both work through the shared
 * GameModeSettings, whose campaign id is changed before each load.
 */
#include "BenchCampaign.h"

#include "FrameStats.h"

#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "battle/RulesSchema.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
constexpr u32 Campaigns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 28};
} // namespace

std::optional<u32> FindLargestCampaign(Ostrel::CompressedFilesystemManager& files)
{
    std::string error;
    if (!LoadRulesSchema(files, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return std::nullopt;
    }
    std::optional<u32> best;
    u32 bestSize = 0;
    for (u32 campaign : Campaigns) {
        GameModeSettings::Instance()->SetCampaignId(campaign);
        auto screen = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(campaign));
        if (!screen->LoadCampaign(files))
            continue;
        const u32 size = static_cast<u32>(screen->GetHexMap()->Width()) * screen->GetHexMap()->Height();
        // Strictly greater, so of two equally large maps the earlier in the list stays; a 30 x 40
        // map counts as 1200.
        if (size > bestSize) {
            bestSize = size;
            best = campaign;
        }
    }
    if (!best)
        std::fprintf(stderr, "no campaign map loads\n");
    return best;
}

std::unique_ptr<CampaignMapScreen> LoadLargestCampaign(Ostrel::CompressedFilesystemManager& files)
{
    const std::optional<u32> campaign = FindLargestCampaign(files);
    if (!campaign)
        return nullptr;
    // The search leaves the id at the last campaign it tried, so it is set again before the chosen
    // map loads.
    GameModeSettings::Instance()->SetCampaignId(*campaign);
    auto best = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(*campaign));
    if (best->LoadCampaign(files))
        return best;
    std::fprintf(stderr, "the largest campaign map no longer loads: %s\n", best->Error().c_str());
    return nullptr;
}

namespace {
// Sorts the caller's samples in place and needs at least one; of an even count it takes the upper
// middle value.
f64 Median(std::vector<f64>& samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

f64 TimedMicroseconds(const std::function<void()>& run)
{
    const f64 start = ClockMs(CLOCK_MONOTONIC);
    run();
    return (ClockMs(CLOCK_MONOTONIC) - start) * 1000.0;
}
} // namespace

f64 MedianMicroseconds(unsigned repeats, const std::function<void()>& run)
{
    std::vector<f64> samples;
    // With 100 repeats this makes 110 runs and drops the first 10; below 10 repeats the division
    // gives 0, so there is no warm-up.
    for (unsigned i = 0; i < repeats + repeats / 10; ++i) {
        const f64 time = TimedMicroseconds(run);
        if (i >= repeats / 10)
            samples.push_back(time);
    }
    return Median(samples);
}

std::pair<f64, f64> MedianMicrosecondsByTurns(unsigned repeats, const std::function<void()>& first,
                                              const std::function<void()>& second)
{
    std::vector<f64> a, b;
    // Each pass times both steps back to back and the warm-up passes are dropped for both, so the
    // two medians come from the same passes.
    for (unsigned i = 0; i < repeats + repeats / 10; ++i) {
        const f64 timeA = TimedMicroseconds(first);
        const f64 timeB = TimedMicroseconds(second);
        if (i >= repeats / 10) {
            a.push_back(timeA);
            b.push_back(timeB);
        }
    }
    return {Median(a), Median(b)};
}
