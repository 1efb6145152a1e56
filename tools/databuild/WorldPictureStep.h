#pragma once
// The "world picture" step: the tiles "Main/mapa_<n>.tex" (512 x 512 pixels, JPEG) of the shared
// world picture behind the campaign maps, painted from data/world/terrain.txt (so the land under
// each hex's centre is the hex's terrain). Every tile of every picture row that an offered
// campaign's window reaches on a 1024 x 768 or 1024 x 600 screen is made; a window that passes
// the picture's edge fails the build.
#include "databuild/BuildStep.h"

#include <set>

namespace databuild {

// The picture rows the offered campaigns' windows reach; throws BuildError for a window that
// leaves the picture.
std::set<u32> WorldPictureRows(const BuildContext& context);

void BuildWorldPicture(const BuildContext& context, OutputSet& output);

} // namespace databuild
