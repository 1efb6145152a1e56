#pragma once
// The battlefield's art: terrain tiles and river pieces on a pointy hex 80 pixels wide and 106.67
// high in the top-left corner of a 100 x 113 picture (where the battle's hit box expects it), the
// hex marks and bridges.
#include "databuild/Canvas.h"

#include <string>
#include <vector>

namespace databuild {

struct RecipeLine;

// Recipe keywords drawn into the current frame:
//   terrain look=grass|steppe|field|wood|palms|hill|marsh [seed=]
//   river piece=0..8 set=0|1 [seed=]     the piece joins two hex directions (0 up-left, 1
//                                        up-right, 2 right, 3 down-right, 4 down-left, 5 left)
//   hex [fill=r,g,b,a] [width= colour=r,g,b,a] [inset=]
//   bridge angle=degrees length= width=
bool IsBattleArtShape(const std::string& keyword);
void DrawBattleArtShape(const RecipeLine& line, Canvas& canvas);

} // namespace databuild
