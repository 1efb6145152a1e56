#pragma once
// The campaign pictures of the minimap: one atlas per picture, its single frame the whole
// campaign drawn small at the picture's fixed design size from the world terrain under the
// campaign's map window, with a 4-pixel frame round it. Pictures that serve no built campaign
// keep their recipe under data/atlas/.
#include "databuild/BuildStep.h"
#include "databuild/Canvas.h"
#include "databuild/WorldTerrain.h"

namespace databuild {

// The map window (pixels of the world picture, from its top left) drawn into a picture of the
// size, inside a 4-pixel frame.
struct PictureWindow {
    u32 x = 0;
    u32 y = 0;
    u32 width = 0;
    u32 height = 0;
};
Canvas PaintCampaignPicture(const WorldTerrain& world, const PictureWindow& window, int width, int height);

void BuildCampaignPictures(const BuildContext& context, OutputSet& output);

} // namespace databuild
