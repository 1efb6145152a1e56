#pragma once
// What a built campaign map must hold for the game and for the campaign rules: sizes within the
// model, the save slots and the world picture; cities, armies, nations and defend points within
// their limits and sound; room for the scripted armies and cities; objectives about what the map
// holds and the same for every nation a human may choose; a calendar a save can count.
#include "campaign/CampaignMapWriter.h"
#include "databuild/SideMarks.h"
#include "databuild/WorldTerrain.h"

#include <string>
#include <utility>

namespace databuild {

// Throws BuildError naming the file and the campaign id for the first fault found. The image is
// the map as the game reads it for that campaign (with its fixed changes applied). Nations that
// meet are told apart by their players' colours and marks (those the atlases are drawn with).
void CheckCampaignMap(const CampaignMapImage& image, const WorldTerrain& world, u32 campaignId, const std::string& file,
                      const SideMarks& marks = SideMarks::Drawn());

// The cities and defend points (off their city) on the map, as the game counts them.
std::pair<u32, u32> CountCitiesAndDefendPoints(const CampaignMapImage& image);

// The hex a picture point of the hex's centre lies at, counted from the window's top left corner.
i32 HexCentreX(HexCoord hex);
i32 HexCentreY(HexCoord hex);

} // namespace databuild
