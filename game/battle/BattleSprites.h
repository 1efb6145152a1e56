#pragma once
// Small helpers for the drawables the battle model owns: pictures cut from the battle atlases
// (an empty quad while the atlas is not loaded, as in tests and benchmarks), their tint and
// visibility, and their place on a GUI layer.
#include "core/Colour.h"
#include "core/Types.h"
#include "shell/GAtlasManager.h"

class Sprite;

namespace BattleAtlases {
constexpr AtlasId Marks = 29; // cell outline (frame 0) and zone marker (frame 2)
constexpr u16 OutlineFrame = 0;
constexpr u16 ZoneMarkerFrame = 2;
constexpr u16 BadgeFrame = 15; // interface atlas: the plate behind a strength number
} // namespace BattleAtlases

namespace BattleColours {
constexpr Ostrel::Colour White{255, 255, 255, 255};
constexpr Ostrel::Colour Grey{100, 100, 100, 255};
constexpr Ostrel::Colour Outline{255, 255, 255, 76};
} // namespace BattleColours

// World lengths of screen pixels (fractions allowed) and of the battle's 480 x 320 design, which
// is scaled to the screen by 2.1333334 horizontally and 1.875 vertically.
f32 PixelsX(f32 px);
f32 PixelsY(f32 py);
f32 DesignX(f32 n);
f32 DesignY(f32 n);

// One coordinate of a moving drawable toward its target by at most step, never past it.
f32 StepToward(f32 from, f32 to, f32 step);

// A new sprite of the frame, owned by the caller.
Sprite* MakeBattleSprite(AtlasId atlas, u16 frame);
// Nothing for a null sprite or one drawn with a shared appearance only.
void SetSpriteColour(Sprite* sprite, Ostrel::Colour colour);
Ostrel::Colour SpriteColour(const Sprite* sprite);
void SetSpriteVisible(Sprite* sprite, bool visible);
bool SpriteVisible(const Sprite* sprite);
void AddSpriteToLayer(u8 layer, const Sprite* sprite);
void RemoveSpriteFromLayer(u8 layer, const Sprite* sprite);
