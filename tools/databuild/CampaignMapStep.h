#pragma once
// The "campaign maps" step: "<data name>.cmap" and "<data name>.dist" in the Root package for
// every campaign a set-up screen offers, from data/campaigns/<data name>.xml over the world
// terrain model of data/world/terrain.txt, each map checked against what the game and the
// campaign rules need of it (CampaignMapCheck.h).
#include "databuild/BuildStep.h"
#include "databuild/CampaignSource.h"
#include "databuild/WorldTerrain.h"

#include <vector>

namespace databuild {

// The campaigns the set-up screens offer, in the order they are built.
const std::vector<u32>& OfferedCampaigns();

struct BuiltCampaignMap {
    CampaignMapImage image;
    std::vector<u8> distances; // the ".dist" file
};

// The map of a campaign: terrain from the world at the campaign's window, cities with their
// territories and defend points, garrisons and armies, calendar and objectives, and the step
// distances from every hex to every city and defend point.
BuiltCampaignMap BuildCampaignMap(const CampaignSource& source, const WorldTerrain& world, u32 campaignId);

void BuildCampaignMaps(const BuildContext& context, OutputSet& output);

} // namespace databuild
