#pragma once
// The 28 unit pictures of an army in its colour, 80 x 100 pixels, facing right. The battle shows
// one side's pictures mirrored, so a picture carries no writing: each type is told apart by what
// it shows (its class's silhouette, mount, head gear, armour, shield and weapon).
#include "databuild/Canvas.h"

#include <string>
#include <vector>

namespace databuild {

struct RecipeLine;

// "unitpictures colour=r,g,b": the pictures by frame of a faction's unit atlas.
bool IsUnitPicturesLine(const std::string& keyword);
std::vector<Canvas> DrawUnitPictures(const RecipeLine& line);

} // namespace databuild
