#pragma once
// Small operations on the atlas sprites of the interface widgets. Every one accepts a null sprite
// and then does nothing (or answers 0), so a control that is not built yet only keeps its flags.
#include "core/RefPtr.h"
#include "core/Types.h"

namespace Ostrel::Graphics2D {
class Scene2D;
}

class Sprite;

namespace MenuSprites {

// Lengths in world units of the GUI camera: screen pixels, and pixels of the 480 × 320 design grid
// (2.1333334 and 1.875 screen pixels).
f32 PlainX(i32 pixels);
f32 PlainY(i32 pixels);
f32 Dx(i32 designPixels);
f32 Dy(i32 designPixels);

// pulse × 255 truncated toward zero.
u8 AlphaOf(f32 pulse);
// The material's background colour.
void SetColour(Sprite* sprite, u8 r, u8 g, u8 b, u8 a);
void SetVisible(Sprite* sprite, bool on);
void Move(Sprite* sprite, f32 x, f32 y);
// Modulate, blending on and colour (255, 255, 255, 127): a focus frame.
void SetUpFocusFrame(Sprite* sprite);
// Modulate, blending on and the given colour.
void SetUpHighlight(Sprite* sprite, u8 r, u8 g, u8 b, u8 a);
// Modulate in the texture material and blending on in the material; the colour stays.
void SetModulateBlend(Sprite* sprite);
// The translucent green marker: interface frame 18, colour (0, 255, 0, 51), hidden.
Sprite* MakeMarker();
// An interface-atlas frame without an own appearance; null when the atlas is not loaded.
Sprite* MakeInterfaceSprite(u16 frame);
// Exchanges the two vertical texture coordinates (a picture drawn upside down).
void FlipVertically(Sprite* sprite);
// Exchanges the two horizontal texture coordinates (a picture mirrored left to right).
void FlipHorizontally(Sprite* sprite);
// Width and height of an interface-atlas frame in world units.
f32 InterfaceFrameWidth(u16 frame);
f32 InterfaceFrameHeight(u16 frame);
void AddToLayer(u8 layer, Sprite* sprite);
void RemoveFromLayer(u8 layer, Sprite* sprite);
void AddToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* sprite);
void RemoveFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* sprite);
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
