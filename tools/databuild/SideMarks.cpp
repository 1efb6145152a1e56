#include "databuild/SideMarks.h"

#include "campaign/Player.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace databuild {

namespace {

constexpr f64 RimShade = 0.4;
constexpr f64 BorderRimShade = 0.45;
constexpr u8 RimAlpha = 230;
constexpr f64 PoleX = 60;

Rgba Face(u8 index)
{
    const Rgb colour = SideColour(index);
    return {colour[0], colour[1], colour[2], 255};
}

// The face's colour at two fifths, a little see-through: the rim that holds the face together
// over any ground.
Rgba Rim(u8 index, f64 shade = RimShade)
{
    Rgba rim{0, 0, 0, RimAlpha};
    const Rgb colour = SideColour(index);
    for (int k = 0; k < 3; ++k)
        rim[k] = static_cast<u8>(colour[k] * shade);
    return rim;
}

// A shield inside x0..x1, y0..y1: a flat top, straight sides down to the middle's height, then
// sides curving in to a point at the bottom.
std::vector<Point> Shield(f64 x0, f64 y0, f64 x1, f64 y1)
{
    constexpr int Steps = 12;
    const f64 centre = (x0 + x1) / 2;
    const f64 half = (x1 - x0) / 2;
    const f64 shoulder = y0 + (y1 - y0) * 0.4;
    std::vector<Point> left{{x0, y0}};
    std::vector<Point> right{{x1, y0}};
    for (int k = 0; k <= Steps; ++k) {
        const f64 s = static_cast<f64>(k) / Steps;
        const f64 y = shoulder + (y1 - shoulder) * s;
        const f64 width = half * (1 - std::pow(s, 2.2));
        left.push_back({centre - width, y});
        right.push_back({centre + width, y});
    }
    std::vector<Point> outline(right.begin(), right.end());
    outline.insert(outline.end(), left.rbegin() + 1, left.rend());
    return outline;
}

// The cloth's corners, fixed to the pole's right side from y 3 down.
std::vector<Point> Cloth(SideMark mark)
{
    switch (mark) {
    case SideMark::Square:  // a square banner hanging down
        return {{PoleX + 1, 3}, {PoleX + 14, 3}, {PoleX + 14, 17}, {PoleX + 1, 17}};
    case SideMark::Shield:  // a long pennant
        return {{PoleX + 1, 2}, {PoleX + 16, 9}, {PoleX + 1, 16}};
    case SideMark::Disc:  // a swallowtail
        break;
    }
    return {{PoleX + 1, 3}, {PoleX + 15, 5}, {PoleX + 11, 10}, {PoleX + 15, 15}, {PoleX + 1, 15}};
}

void DrawFlag(u8 index, Canvas& canvas)
{
    const std::vector<Point> cloth = Cloth(SideMarks::Drawn().Of(index));
    canvas.FillPolygon(cloth, Face(index));
    Rgba outline = Rim(index);
    outline[3] = 255;
    for (size_t k = 0; k < cloth.size(); ++k)
        canvas.DrawLine(cloth[k], cloth[(k + 1) % cloth.size()], 1, outline);
}

// A border stroke: a light core of the colour over a darker rim. A disc's core runs unbroken, a
// square's in dashes and a shield's in beads, the rim showing between them.
void DrawBorder(u8 index, Canvas& canvas, Point from, Point to)
{
    // Dashes every 11 pixels, beads every 6; a dash's round ends reach 1.5 pixels past its length.
    const Rgba face = Face(index);
    canvas.DrawLine(from, to, 5, Rim(index, BorderRimShade));
    const SideMark mark = SideMarks::Drawn().Of(index);
    if (mark == SideMark::Disc)
        return canvas.DrawLine(from, to, 3, face);
    const f64 length = std::hypot(to.x - from.x, to.y - from.y);
    const f64 pitch = mark == SideMark::Square ? 11 : 6;
    const int pieces = std::max(1, static_cast<int>(std::round(length / pitch)));
    const auto along = [&](f64 share) { return Point{from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share}; };
    for (int k = 0; k < pieces; ++k) {
        const f64 start = static_cast<f64>(k) / pieces;
        const f64 end = static_cast<f64>(k + 1) / pieces;
        if (mark == SideMark::Square)
            canvas.DrawLine(along(start + (end - start) * 0.2), along(start + (end - start) * 0.55), 3, face);
        else
            canvas.FillDisc(along((start + end) / 2), 1.8, face);
    }
}

Point PointOf(const RecipeLine& line, const std::string& key)
{
    const std::vector<f64> parts = line.Numbers(key, -4096, 4096, {});
    if (parts.size() != 2)
        line.Fail("'" + line.keyword + "' needs " + key + "=x,y");
    return {parts[0], parts[1]};
}

u8 PlayerOf(const RecipeLine& line)
{
    return static_cast<u8>(line.Number("player", 0, SideCount - 1));
}

} // namespace

Rgb SideColour(u8 index)
{
    const Ostrel::Colour colour = PlayerColour(index);
    return {colour.r, colour.g, colour.b};
}

const SideMarks& SideMarks::Drawn()
{
    // Every pair whose colours look alike gets two different marks. Some look-alikes come in
    // threes (red and the two oranges, the browns, the greens), so two shapes would not do.
    using enum SideMark;
    static const SideMarks drawn({Disc, Disc, Square, Square, Disc, Disc, Square, Square, Disc, Disc, Shield, Shield,
                                  Disc, Square, Shield, Square});
    return drawn;
}

bool SideMarks::LookAlike(u8 a, u8 b) const
{
    return Of(a) == Of(b) && SideColoursLookAlike(SideColour(a), SideColour(b));
}

bool IsSideMarkShape(const std::string& keyword)
{
    return keyword == "sidetoken" || keyword == "sideflag" || keyword == "sideborder";
}

void DrawSideMarkShape(const RecipeLine& line, Canvas& canvas)
{
    if (line.keyword == "sideborder") {
        line.CheckKeys({"player", "from", "to"});
        return DrawBorder(PlayerOf(line), canvas, PointOf(line, "from"), PointOf(line, "to"));
    }
    line.CheckKeys({"player"});
    const u8 index = PlayerOf(line);
    if (line.keyword == "sidetoken")
        DrawSideMark(index, canvas, {0, 0}, TokenSize);
    else
        DrawFlag(index, canvas);
}

void DrawSideMark(u8 index, Canvas& canvas, Point origin, f64 size)
{
    // The shapes are laid out on a token of 32 x 32.
    const f64 unit = size / TokenSize;
    const auto at = [&](f64 x, f64 y) { return Point{origin.x + x * unit, origin.y + y * unit}; };
    const auto scaled = [&](std::vector<Point> points) {
        for (Point& point : points)
            point = at(point.x, point.y);
        return points;
    };
    const Rgba rim = Rim(index);
    const Rgba face = Face(index);
    switch (SideMarks::Drawn().Of(index)) {
    case SideMark::Disc:
        canvas.FillDisc(at(16, 16), 15 * unit, rim);
        canvas.FillDisc(at(16, 16), 13 * unit, face);
        break;
    case SideMark::Square:
        canvas.FillRoundedRect(at(1.5, 1.5).x, at(1.5, 1.5).y, 29 * unit, 29 * unit, 4 * unit, rim);
        canvas.FillRoundedRect(at(3.5, 3.5).x, at(3.5, 3.5).y, 25 * unit, 25 * unit, 3 * unit, face);
        break;
    case SideMark::Shield:
        canvas.FillPolygon(scaled(Shield(1.5, 1, 30.5, 31.5)), rim);
        canvas.FillPolygon(scaled(Shield(3.5, 3, 28.5, 28.5)), face);
        break;
    }
}

Canvas DrawSideToken(u8 index)
{
    Canvas token(TokenSize, TokenSize);
    DrawSideMark(index, token, {0, 0}, TokenSize);
    return token;
}

} // namespace databuild
