#pragma once
// Building blocks of drawing tests on a GlTestScreen: positions given in screen pixels, atlas
// sprites, coloured panels and texts, and counting pixels of a colour in what was drawn.
#include "core/Colour.h"
#include "core/RefPtr.h"
#include "scene2d/Font.h"
#include "scene2d/Rectangle2D.h"
#include "scene2d/String2D.h"
#include "scene2d/TextureAtlasData.h"
#include "support/GlTestScreen.h"

namespace testsupport {

// Screen pixels (from the top-left) to world units of the screen's GUI camera.
class ScreenGrid {
public:
    explicit ScreenGrid(const GlTestScreen& screen);
    // A camera seen on a screen of width x height pixels.
    ScreenGrid(const Ostrel::CameraOrtho& camera, f32 width, f32 height);
    f32 X(f32 pixelX) const { return left_ + pixelX * perPixelX_; }
    f32 Y(f32 pixelY) const { return top_ + pixelY * perPixelY_; }
    f32 Width(f32 pixels) const { return pixels * perPixelX_; }
    f32 Height(f32 pixels) const { return pixels * perPixelY_; }

private:
    f32 left_;
    f32 top_;
    f32 perPixelX_;
    f32 perPixelY_;
};

// A quad showing one atlas frame at its pixel size times scale, top-left corner at (x, y), drawn
// with blending over what is below.
Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D> MakeAtlasSprite(const Ostrel::TextureAtlasData& atlas, u32 frame,
                                                                const ScreenGrid& grid, f32 x, f32 y,
                                                                f32 scale = 1.0f);
// An untextured quad of one colour.
Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D> MakePanel(Ostrel::Colour colour, const ScreenGrid& grid, f32 x,
                                                          f32 y, f32 width, f32 height);
// A text whose layout box (width x height pixels, 0 for none) has its top-left corner at (x, y).
Ostrel::RefPtr<Ostrel::Graphics2D::String2D> MakeText(const Ostrel::RefPtr<Ostrel::Font>& font, const char16_t* text,
                                                      Ostrel::Colour colour, const ScreenGrid& grid, f32 x, f32 y,
                                                      f32 boxWidth = 0, f32 boxHeight = 0, u32 flags = 0);

// Pixels of the last frame in [x0, x1) x [y0, y1) within tolerance of colour.
int CountFramePixels(const GlTestScreen& screen, i32 x0, i32 y0, i32 x1, i32 y1, Ostrel::Colour colour,
                     int tolerance = 8);

} // namespace testsupport
