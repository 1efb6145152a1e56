#pragma once
// The 28 unit pictures of an army in its colour, 80 x 100 pixels, facing right. The battle shows
// one side's pictures mirrored, so a picture carries no writing: each type is told apart by what
// it shows (its class's silhouette, mount, head gear, armour, shield and weapon).
#include "core/Types.h"
#include "databuild/Canvas.h"

#include <string>
#include <vector>

namespace databuild {

struct RecipeLine;

// "unitpictures colour=r,g,b [player=0..15]": the pictures by frame of a faction's unit atlas,
// with the player's mark as a badge in a corner when a player is given.
bool IsUnitPicturesLine(const std::string& keyword);
std::vector<Canvas> DrawUnitPictures(const RecipeLine& line);
// Whether the type's picture shows a weapon that shoots or is thrown (a bow, a sling, javelins):
// a unit's picture must show one exactly when its rules give it a ranged attack.
bool PictureShowsMissileWeapon(u32 type);

} // namespace databuild
