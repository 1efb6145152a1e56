/*
 * A small software painter on an RGBA pixel buffer. The drawing methods describe a shape as an
 * inside test over a bounding box; FillCoverage counts how many sub-samples of a pixel pass the
 * test and hands that share to Blend, which mixes the colour over what is there. Rounded boxes go
 * through FillRoundedBands, which saves the test for their middle. Set, Paste and Extrude copy
 * pixels without mixing. Drawing past the edges is clipped, not an error.
 */
#include "databuild/Canvas.h"

#include "databuild/BuildError.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace databuild {

namespace {

constexpr int kMaxSide = 8192;
// Sub-samples per side, so a pixel has 16 and edge coverage moves in steps of 1/16.
constexpr int kSubSamples = 4;

// Where hypot(dx, dy) lies against the limit, exactly as std::hypot decides it: -1 short of it, 0
// on it, 1 beyond it. The squared distance settles every point that is not within a billionth of
// the limit, without the slower call; the rest ask hypot.
int CompareDistance(f64 dx, f64 dy, f64 limit)
{
    // Squaring would lose the sign of a negative limit. Every point counts as beyond it, which
    // FillRing relies on when its width exceeds its radius.
    if (limit < 0)
        return 1;
    const f64 distance2 = dx * dx + dy * dy;
    const f64 limit2 = limit * limit;
    if (distance2 < limit2 * (1 - 1e-9))
        return -1;
    if (distance2 > limit2 * (1 + 1e-9))
        return 1;
    const f64 distance = std::hypot(dx, dy);
    return distance < limit ? -1 : distance > limit ? 1 : 0;
}

bool WithinDistance(f64 dx, f64 dy, f64 limit) { return CompareDistance(dx, dy, limit) <= 0; }

// Whether the point lies within reach of the segment from a to b.
bool NearSegment(f64 x, f64 y, Point a, Point b, f64 reach)
{
    const f64 dx = b.x - a.x;
    const f64 dy = b.y - a.y;
    const f64 length2 = dx * dx + dy * dy;
    // t is the place along the segment nearest to the point, 0 at a and 1 at b. A segment of no
    // length uses t = 0, which avoids dividing by zero and measures from a.
    f64 t = length2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
    // The clamp gives the segment round ends. For a segment from (0,0) to (10,0), the point (12,1)
    // has t = 1.2, cut to 1, so its distance is taken from (10,0): about 2.24.
    t = std::clamp(t, 0.0, 1.0);
    return WithinDistance(x - (a.x + t * dx), y - (a.y + t * dy), reach);
}

// Even-odd rule: a point is inside when a ray to the right crosses the outline an odd number of times.
bool InsidePolygon(const std::vector<Point>& corners, f64 x, f64 y)
{
    bool inside = false;
    // j trails i by one corner and starts at the last, so the edge that closes the outline is
    // tested too.
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& a = corners[i];
        const Point& b = corners[j];
        // The first condition holds only for an edge whose ends lie on different sides of y, so
        // the division never meets equal heights. A level edge is skipped.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Inside the rectangle with its corners cut to quarter circles of radius r (0: square corners).
bool InsideRoundedRect(f64 px, f64 py, f64 x, f64 y, f64 w, f64 h, f64 r)
{
    // Left and top edges count as inside, right and bottom ones as outside, so two boxes side by
    // side never both claim a point on the shared edge.
    if (px < x || px >= x + w || py < y || py >= y + h)
        return false;
    // Limiting the radius to half of either side keeps the corner circles from overlapping.
    r = std::min({r, w / 2, h / 2});
    if (r <= 0)
        return true;
    // Finds the nearest point of the box shrunk by r. For a 20 x 10 box at the origin with r = 4,
    // (1,1) is measured from (4,4), about 4.24 away, so it is cut off; (10,1) is measured from
    // (10,4), 3 away, and stays.
    const f64 cx = std::clamp(px, x + r, x + w - r);
    const f64 cy = std::clamp(py, y + r, y + h - r);
    return WithinDistance(px - cx, py - cy, r);
}

u8 Mix(u8 a, u8 b, f64 t)
{
    return RoundedByte(a + (b - a) * t);
}

} // namespace

Canvas::Canvas(int width, int height) : width_(width), height_(height)
{
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw BuildError("picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
    // Four bytes per pixel, row after row, starting as zero. Blend treats that zero alpha as
    // nothing underneath.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

Rgba Shaded(Rgba colour, f64 factor)
{
    // Clamped before the cast, which then drops the fraction: 200 * 1.5 gives 255 and 101 * 0.5
    // gives 50. Alpha is left as it was.
    const auto channel = [factor](u8 value) { return static_cast<u8>(std::clamp(value * factor, 0.0, 255.0)); };
    return {channel(colour[0]), channel(colour[1]), channel(colour[2]), colour[3]};
}

Rgba Canvas::Get(int x, int y) const
{
    // A pixel outside reads as fully transparent. Together with Set ignoring such a pixel, this
    // lets Blend and Extrude run past the edges.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {0, 0, 0, 0};
    const u8* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::Set(int x, int y, Rgba colour)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    u8* p = &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
    std::copy(colour.begin(), colour.end(), p);
}

void Canvas::Blend(int x, int y, Rgba colour, f64 coverage)
{
    // Coverage scales the colour's own alpha, so a half-covered edge pixel of an opaque colour is
    // mixed in at 0.5.
    const f64 sourceAlpha = colour[3] / 255.0 * std::clamp(coverage, 0.0, 1.0);
    if (sourceAlpha <= 0)
        return;
    const Rgba under = Get(x, y);
    // Over nothing, or covering wholly, the mix below comes to the colour itself (its rounding
    // error is far below half a step), so it is not worked out.
    if (under[3] == 0 || sourceAlpha == 1.0) {
        Set(x, y, {colour[0], colour[1], colour[2], RoundedByte(sourceAlpha * 255.0)});
        return;
    }
    const f64 underAlpha = under[3] / 255.0;
    const f64 alpha = sourceAlpha + underAlpha * (1 - sourceAlpha);
    Rgba out{};
    for (int c = 0; c < 3; ++c) {
        // Channels are stored without their alpha multiplied in, so the weighted sum is divided by
        // the resulting alpha, which is above zero here. A value of 200 at 0.5 over an opaque 100
        // gives 150.
        const f64 value = (colour[c] * sourceAlpha + under[c] * underAlpha * (1 - sourceAlpha)) / alpha;
        out[c] = RoundedByte(std::clamp(value, 0.0, 255.0));
    }
    out[3] = RoundedByte(alpha * 255.0);
    Set(x, y, out);
}

// Replaces the pixels, alpha included, without blending.
void Canvas::Paste(const Canvas& source, int x, int y)
{
    // The part of a source row that lands on the canvas. With x = -3, a source 10 wide and a
    // canvas 20 wide, columns 3 to 9 are copied.
    const int first = std::max(0, -x);
    const int last = std::min(source.width_, width_ - x);
    // Must come before the byte count, where a negative width would turn into a huge unsigned one.
    if (first >= last)
        return;
    const size_t bytes = static_cast<size_t>(last - first) * 4;
    for (int row = std::max(0, -y); row < std::min(source.height_, height_ - y); ++row)
        std::copy_n(source.pixels_.data() + (static_cast<size_t>(row) * source.width_ + first) * 4, bytes,
                    Row(y + row) + static_cast<size_t>(x + first) * 4);
}

// Repeats the area's outermost pixels into a margin round it. Reads come from inside the area and
// writes go outside it, so no copied pixel is read again.
void Canvas::Extrude(int x, int y, int w, int h, int margin)
{
    for (int row = y - margin; row < y + h + margin; ++row) {
        const bool across = row < y || row >= y + h;
        for (int column = x - margin; column < x + w + margin; ++column) {
            // Rows through the area itself have only their two margins to fill.
            if (!across && column == x)
                column = x + w;
            // Clamping picks the nearest pixel of the area, so the corners of the margin take the
            // area's corner pixels.
            const int fromX = std::clamp(column, x, x + w - 1);
            const int fromY = std::clamp(row, y, y + h - 1);
            Set(column, row, Get(fromX, fromY));
        }
    }
}

template <class Inside, class ColourAt>
void Canvas::FillCoverage(f64 left, f64 top, f64 right, f64 bottom, const Inside& inside, const ColourAt& colourAt)
{
    // The box is rounded outward to whole pixels and then cut to the canvas. It has to enclose the
    // shape, since nothing outside it is tested.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)));
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(right)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSubSamples; ++sy)
                for (int sx = 0; sx < kSubSamples; ++sx)
                    hits += inside(x + (sx + 0.5) / kSubSamples, y + (sy + 0.5) / kSubSamples) ? 1 : 0;
            // A box starting at x = 0.5 holds the samples at 0.625 and 0.875 of column 0, so 8 of
            // 16 hit and the colour is blended at one half. Pixels without a hit are not touched.
            if (hits > 0)
                Blend(x, y, colourAt(x, y), hits / static_cast<f64>(kSubSamples * kSubSamples));
        }
}

template <class Inside>
void Canvas::FillShape(f64 left, f64 top, f64 right, f64 bottom, const Inside& inside, Rgba colour)
{
    FillCoverage(left, top, right, bottom, inside, [colour](int, int) { return colour; });
}

// Only the pixels within reach of the outline test their sub-samples: the box is cut on whole
// pixels into a top and a bottom band, a left and a right band, and the middle, which is either
// wholly inside (filled at full coverage) or wholly outside (left alone).
template <class Inside, class ColourAt>
void Canvas::FillRoundedBands(f64 x, f64 y, f64 w, f64 h, f64 reach, const Inside& inside, const ColourAt& colourAt,
                              bool middleInside)
{
    const f64 x0 = std::floor(x), y0 = std::floor(y), x1 = std::ceil(x + w), y1 = std::ceil(y + h);
    // Two pixels beyond the reach allow for the box's fractional edges, so the middle holds no
    // pixel that is partly covered.
    const f64 band = std::ceil(reach) + 2;
    // In a box this small, opposite bands would meet or overlap and some pixels would be blended
    // twice. With a reach of 6 the band is 8, so a side of 16 pixels or fewer takes the plain way.
    if (x1 - x0 <= 2 * band || y1 - y0 <= 2 * band) {
        FillCoverage(x, y, x + w, y + h, inside, colourAt);
        return;
    }
    FillCoverage(x0, y0, x1, y0 + band, inside, colourAt);
    FillCoverage(x0, y1 - band, x1, y1, inside, colourAt);
    // The side bands run only between the top and bottom ones, so no pixel is visited twice; a
    // translucent colour would come out stronger where they crossed.
    FillCoverage(x0, y0 + band, x0 + band, y1 - band, inside, colourAt);
    FillCoverage(x1 - band, y0 + band, x1, y1 - band, inside, colourAt);
    if (!middleInside)
        return;
    // Clipped to the canvas here, because the direct copy below writes through Row without the
    // bounds test that Set has.
    const int left = std::max(0, static_cast<int>(x0 + band)), right = std::min(width_, static_cast<int>(x1 - band));
    const int top = std::max(0, static_cast<int>(y0 + band)), bottom = std::min(height_, static_cast<int>(y1 - band));
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column) {
            const Rgba colour = colourAt(column, row);
            // An opaque colour at full coverage replaces what lies under it, so it is copied
            // without asking Blend, with the same result.
            if (colour[3] == 255)
                std::copy(colour.begin(), colour.end(), Row(row) + static_cast<size_t>(column) * 4);
            else
                Blend(column, row, colour, 1.0);
        }
}

void Canvas::FillRect(f64 x, f64 y, f64 w, f64 h, Rgba colour)
{
    FillRoundedRect(x, y, w, h, 0, colour);
}

void Canvas::FillDisc(Point centre, f64 radius, Rgba colour)
{
    FillShape(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
              [=](f64 px, f64 py) { return WithinDistance(px - centre.x, py - centre.y, radius); }, colour);
}

// The radius is the outer edge and the width runs inward: radius 10 and width 3 cover distances
// from 7 to 10. A width above the radius leaves no hole.
void Canvas::FillRing(Point centre, f64 radius, f64 width, Rgba colour)
{
    FillShape(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
              [=](f64 px, f64 py) {
                  return WithinDistance(px - centre.x, py - centre.y, radius) &&
                         CompareDistance(px - centre.x, py - centre.y, radius - width) >= 0;
              },
              colour);
}

void Canvas::FillPolygon(const std::vector<Point>& corners, Rgba colour)
{
    // Fewer than three corners enclose nothing. The return also keeps the first corner from being
    // read from an empty list.
    if (corners.size() < 3)
        return;
    f64 left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    FillShape(left, top, right, bottom, [&corners](f64 px, f64 py) { return InsidePolygon(corners, px, py); },
              colour);
}

void Canvas::DrawLine(Point from, Point to, f64 width, Rgba colour)
{
    // The line is centred on its two points, with round ends reaching half a width past them, so
    // the box grows by that much on all sides.
    const f64 half = width / 2;
    FillShape(std::min(from.x, to.x) - half, std::min(from.y, to.y) - half, std::max(from.x, to.x) + half,
              std::max(from.y, to.y) + half,
              [=](f64 px, f64 py) { return NearSegment(px, py, from, to, half); }, colour);
}

// The stroke is centred on the radius, unlike the ring, whose width runs inward. Angles are in
// radians and grow clockwise on the picture, as y points down.
void Canvas::DrawArc(Point centre, f64 radius, f64 from, f64 to, f64 width, Rgba colour)
{
    constexpr f64 kTurn = 2 * std::numbers::pi;
    const f64 half = width / 2;
    const f64 reach = radius + half;
    FillShape(centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach,
              [=](f64 px, f64 py) {
                  const f64 dx = px - centre.x;
                  const f64 dy = py - centre.y;
                  if (std::abs(std::sqrt(dx * dx + dy * dy) - radius) > half)
                      return false;
                  // The point's angle taken into the turn that starts at from.
                  const f64 angle = from + std::fmod(std::fmod(std::atan2(dy, dx) - from, kTurn) + kTurn, kTurn);
                  return angle <= to;
              },
              colour);
}

// The border lies wholly inside the box. Once the width reaches half of a side no inner area is
// left and the box is filled.
void Canvas::DrawBorder(f64 x, f64 y, f64 w, f64 h, f64 width, Rgba colour)
{
    FillShape(x, y, x + w, y + h,
              [=](f64 px, f64 py) {
                  const bool inOuter = px >= x && px < x + w && py >= y && py < y + h;
                  const bool inInner =
                      px >= x + width && px < x + w - width && py >= y + width && py < y + h - width;
                  return inOuter && !inInner;
              },
              colour);
}

void Canvas::FillGradient(f64 x, f64 y, f64 w, f64 h, Rgba top, Rgba bottom)
{
    FillRoundedGradient(x, y, w, h, 0, top, bottom);
}

void Canvas::FillRoundedRect(f64 x, f64 y, f64 w, f64 h, f64 radius, Rgba colour)
{
    FillRoundedBands(x, y, w, h, radius, [=](f64 px, f64 py) { return InsideRoundedRect(px, py, x, y, w, h, radius); },
                     [colour](int, int) { return colour; }, true);
}

void Canvas::FillRoundedGradient(f64 x, f64 y, f64 w, f64 h, f64 radius, Rgba top, Rgba bottom)
{
    const auto colourAt = [=](int, int row) {
        // Measured at the middle of the pixel row, so a row has one colour: with y = 0 and h = 10,
        // row 0 has t = 0.05 and row 9 has 0.95. A height of 1 or less uses the top colour, which
        // also avoids dividing by zero.
        const f64 t = h > 1 ? std::clamp((row + 0.5 - y) / h, 0.0, 1.0) : 0.0;
        return Rgba{Mix(top[0], bottom[0], t), Mix(top[1], bottom[1], t), Mix(top[2], bottom[2], t),
                    Mix(top[3], bottom[3], t)};
    };
    FillRoundedBands(x, y, w, h, radius, [=](f64 px, f64 py) { return InsideRoundedRect(px, py, x, y, w, h, radius); },
                     colourAt, true);
}

void Canvas::DrawRoundedBorder(f64 x, f64 y, f64 w, f64 h, f64 radius, f64 width, Rgba colour)
{
    // Taking the width off the radius gives both outlines the same corner centres, so the border
    // keeps its thickness round the bend. A width of at least the radius makes the inner corners
    // square.
    const f64 inner = std::max(0.0, radius - width);
    // The reach must cover the thicker of corner and border, since the middle is skipped as
    // hollow: with radius 4 and width 10, a reach of 4 would leave part of the border undrawn.
    FillRoundedBands(
        x, y, w, h, std::max(radius, width),
        [=](f64 px, f64 py) {
            return InsideRoundedRect(px, py, x, y, w, h, radius) &&
                   !InsideRoundedRect(px, py, x + width, y + width, w - 2 * width, h - 2 * width, inner);
        },
        [colour](int, int) { return colour; }, false);
}

} // namespace databuild
