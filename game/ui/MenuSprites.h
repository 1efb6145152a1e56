#pragma once
// Small operations on the atlas sprites of the interface widgets. Every one accepts a null sprite
// and then does nothing (or answers 0), so a control that is not built yet only keeps its flags.
#include "core/Types.h"

class Sprite;

namespace MenuSprites {

// pulse × 255 truncated toward zero.
u8 AlphaOf(f32 pulse);
// The material's background colour.
void SetColour(Sprite* sprite, u8 r, u8 g, u8 b, u8 a);
void SetVisible(Sprite* sprite, bool on);
void Move(Sprite* sprite, f32 x, f32 y);
// Modulate, blending on and colour (255, 255, 255, 127): a focus frame.
void SetUpFocusFrame(Sprite* sprite);
// Deletes the sprite and nulls the pointer.
void Delete(Sprite*& sprite);
// The quad's rectangle; zeros for a null sprite.
struct Rect {
    f32 x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
Rect QuadRect(const Sprite* sprite);
// Edges included, sums rounded to 32-bit floats; false for a null sprite.
bool Contains(const Sprite* sprite, f32 x, f32 y);

} // namespace MenuSprites
