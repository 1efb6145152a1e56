#pragma once
// What the campaign benchmarks share: the largest built campaign loaded from the data folder, and
// the median time of a repeated step.
#include "core/Types.h"

#include <functional>
#include <memory>

namespace Ostrel {
class CompressedFilesystemManager;
}
class CampaignMapScreen;

// The campaign with the most hexes among those the set-up screens offer, loaded; null when none
// loads. The rules must be loaded.
std::unique_ptr<CampaignMapScreen> LoadLargestCampaign(Ostrel::CompressedFilesystemManager& files);

// The median wall time of run in microseconds over repeats runs, after repeats / 10 warm-up runs.
f64 MedianMicroseconds(unsigned repeats, const std::function<void()>& run);
