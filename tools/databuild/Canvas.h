#pragma once
// An RGBA picture the data builder draws into: frames of atlases, font pages. Shapes are drawn
// with 4 x 4 sub-pixel coverage, so edges come out smooth and the result is the same on every run.
#include "core/Types.h"

#include <array>
#include <cstddef>
#include <vector>

namespace databuild {

using Rgba = std::array<u8, 4>;

struct Point {
    f64 x = 0;
    f64 y = 0;
};

// A value from 0 to 255 rounded to the nearest whole number, halves up: what std::lround gives,
// without the library call that per-pixel painting would make millions of times.
inline u8 RoundedByte(f64 value)
{
    const int whole = static_cast<int>(value);
    return static_cast<u8>(whole + (value - whole >= 0.5 ? 1 : 0));
}

// The colour with its red, green and blue scaled by factor (clamped to 0..255), alpha kept.
Rgba Shaded(Rgba colour, f64 factor);

class Canvas {
public:
    Canvas() = default;
    // A fully transparent picture; sizes must be positive and at most 8192.
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Rows from the top, 4 bytes per pixel, R first.
    const std::vector<u8>& Pixels() const { return pixels_; }
    // The first byte of row y, for painters that fill whole rows (y must be inside the picture).
    u8* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4; }

    Rgba Get(int x, int y) const;
    // Pixels outside the picture are ignored.
    void Set(int x, int y, Rgba colour);
    // Draws colour over the pixel with the given coverage (0..1), source-over.
    void Blend(int x, int y, Rgba colour, f64 coverage);

    // Copies source with its top-left corner at (x, y), replacing what is there.
    void Paste(const Canvas& source, int x, int y);
    // Repeats the outermost pixels of the area (x, y, w, h) outwards by margin pixels, so that
    // filtered sampling at the area's edge never picks up a neighbour.
    void Extrude(int x, int y, int w, int h, int margin);

    // Shapes in pixel coordinates (pixel (i, j) covers i..i+1, j..j+1), drawn over what is there.
    void FillRect(f64 x, f64 y, f64 w, f64 h, Rgba colour);
    void FillDisc(Point centre, f64 radius, Rgba colour);
    void FillRing(Point centre, f64 radius, f64 width, Rgba colour);
    void FillPolygon(const std::vector<Point>& corners, Rgba colour);
    void DrawLine(Point from, Point to, f64 width, Rgba colour);
    // A stroke of the given width along the circle from angle from to angle to (radians, clockwise
    // on the picture since y grows downward; to above from).
    void DrawArc(Point centre, f64 radius, f64 from, f64 to, f64 width, Rgba colour);
    void DrawBorder(f64 x, f64 y, f64 w, f64 h, f64 width, Rgba colour);
    // A vertical blend from top to bottom over the rectangle.
    void FillGradient(f64 x, f64 y, f64 w, f64 h, Rgba top, Rgba bottom);
    // Rectangles whose corners are quarter circles of the given radius (buttons, panels, tiles).
    void FillRoundedRect(f64 x, f64 y, f64 w, f64 h, f64 radius, Rgba colour);
    void FillRoundedGradient(f64 x, f64 y, f64 w, f64 h, f64 radius, Rgba top, Rgba bottom);
    void DrawRoundedBorder(f64 x, f64 y, f64 w, f64 h, f64 radius, f64 width, Rgba colour);

private:
    // Blends colourAt(x, y) over every pixel of the box by the share of its 16 sub-points inside.
    // The tests are templates: they run for every sub-point of every pixel of every shape.
    template <class Inside, class ColourAt>
    void FillCoverage(f64 left, f64 top, f64 right, f64 bottom, const Inside& inside, const ColourAt& colourAt);
    template <class Inside>
    void FillShape(f64 left, f64 top, f64 right, f64 bottom, const Inside& inside, Rgba colour);
    template <class Inside, class ColourAt>
    void FillRoundedBands(f64 x, f64 y, f64 w, f64 h, f64 reach, const Inside& inside, const ColourAt& colourAt,
                          bool middleInside);

    int width_ = 0;
    int height_ = 0;
    std::vector<u8> pixels_;
};

} // namespace databuild
