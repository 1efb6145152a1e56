#pragma once
// What the campaign benchmarks share: the largest built campaign loaded from the data folder, and
// the median time of a repeated step.
#include "core/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Ostrel {
class CompressedFilesystemManager;
}
class CampaignMapScreen;

// The rules loaded, the campaign with the most hexes among those the set-up screens offer; none
// (with the reason on stderr) when the rules or every campaign fail to load.
std::optional<u32> FindLargestCampaign(Ostrel::CompressedFilesystemManager& files);
// The rules, then the campaign with the most hexes among those the set-up screens offer, loaded;
// null (with the reason on stderr) when either fails.
std::unique_ptr<CampaignMapScreen> LoadLargestCampaign(Ostrel::CompressedFilesystemManager& files);

// The median wall time of run in microseconds over repeats runs, after repeats / 10 warm-up runs.
f64 MedianMicroseconds(unsigned repeats, const std::function<void()>& run);
// The same for two steps run by turns, so that both see the same state of a shared machine (the
// disk's, for writes flushed to it).
std::pair<f64, f64> MedianMicrosecondsByTurns(unsigned repeats, const std::function<void()>& first,
                                              const std::function<void()>& second);
