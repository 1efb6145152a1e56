#pragma once
// The write side of the campaign map file: what the data builder writes the campaigns with and
// the tests make their small maps with.
#include "campaign/CampaignMapRecords.h"

#include <vector>

// One objective record as it stands in the file: the kind byte and the fields that kind has.
struct MapObjectiveEntry {
    u8 kind = 0;
    u16 year = 0;        // kinds 4, 6, 7
    u8 amount = 0;       // rounds (kind 1) or percentage (kind 2)
    NationId nation = 0; // kind 4
    std::vector<HexCoord> cities; // kind 0 (one city), 1, 2
};

struct CampaignMapImage {
    u8 width = 0;
    u8 height = 0;
    // Row by row, width records each (the last of an odd row is written and dropped on reading).
    std::vector<MapHexRecord> hexes;
    u16 startYear = 0;
    u16 endYear = 0;
    std::vector<MapObjectiveEntry> objectives;

    MapHexRecord& At(u8 column, u8 row) { return hexes[static_cast<std::size_t>(row) * width + column]; }
    const MapHexRecord& At(u8 column, u8 row) const { return hexes[static_cast<std::size_t>(row) * width + column]; }
};

// An image of width x height empty hexes.
CampaignMapImage EmptyCampaignMap(u8 width, u8 height);
std::vector<u8> WriteCampaignMap(const CampaignMapImage& image);
