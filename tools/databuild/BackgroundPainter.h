#pragma once
// Paints the screens' full-screen backgrounds from layer lines (data/bg/backgrounds.txt): a sky,
// suns and glows, rolling hills, water, stars, a map grid and a vignette, plus any shape of the
// atlas recipes (columns, walls, tents). Layers are drawn in the order given, each over the last.
// Per-pixel layers are computed without sub-sampling so that a whole screen paints quickly.
#include "databuild/Canvas.h"
#include "databuild/SoundRecipe.h"

namespace databuild {

// Layers (coordinates in pixels of the whole picture, y from the top):
//   sky top= bottom= [to=]               vertical blend from row 0 to row "to" (default: bottom)
//   sun x= y= r= colour= [glow=]          a disc with a soft halo of radius glow
//   hills base= height= waves= seed= colour= [shade=]
//                                         a ridge around row "base", rising up to "height" above
//                                         it, filled to the bottom with colour blending to shade
//   water top= colour= [shine=]           a band from row "top" down with light ripples
//   stars count= seed= colour= [below=]   single bright pixels above row "below"
//   grid spacing= colour=                 thin lines every "spacing" pixels (colour with alpha)
//   vignette strength=                    darkens toward the corners (0..1)
//   and every shape of the atlas recipes.
void PaintBackgroundLayer(const RecipeLine& line, Canvas& picture);

// A repeatable pseudo-random number in [0, 1) for integer coordinates and a seed (here, so that
// the per-pixel painters inline it).
inline f64 PixelHash(u32 x, u32 y, u32 seed)
{
    u32 h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / static_cast<f64>(0x1000000);
}

} // namespace databuild
