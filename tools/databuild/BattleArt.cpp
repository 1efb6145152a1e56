/*
 * Draws hexagonal cell pictures and the bridges that go with them, each from one recipe line.
 * DrawBattleArtShape finds the drawer for the keyword in a table that IsBattleArtShape also
 * consults. Terrain and rivers are painted over a whole rectangular layer, cut to the hex by a
 * mask, then outlined. Their random details come from one seeded generator passed down through the
 * helpers, so the order of draws is part of the picture. The hex has a fixed size in pixels from
 * the canvas's top-left corner and does not scale with the canvas. Mask and outline are cached per
 * canvas size behind mutexes, as pictures may be drawn on several threads.
 */
#include "databuild/BattleArt.h"

#include "databuild/AtlasRecipe.h"
#include "databuild/SoundRecipe.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace databuild {

namespace {

// The pointy hex of a cell picture: 80 wide, 106.67 high, its top corner at (40, 0).
constexpr f64 kHexWidth = 80.0;
constexpr f64 kHexHeight = 80.0 * 4.0 / 3.0;
constexpr f64 kPi = 3.14159265358979323846;

const Point kHexCentre{kHexWidth / 2.0, kHexHeight / 2.0};

// Returns the corners clockwise from the top one; SideMiddle depends on that order. The inset
// pulls each corner straight toward the centre by that many pixels, so inset 10 moves the top
// corner from (40, 0) to (40, 10). The nearest corners lie about 48 pixels from the centre, and a
// larger inset would push them through it.
std::vector<Point> HexCorners(f64 inset)
{
    const f64 w = kHexWidth;
    const f64 h = kHexHeight;
    const f64 q = h / 4.0;
    const std::array<Point, 6> corners{Point{w / 2, 0}, Point{w, q}, Point{w, h - q}, Point{w / 2, h}, Point{0, h - q},
                                       Point{0, q}};
    std::vector<Point> result;
    for (const Point& p : corners) {
        const f64 dx = p.x - kHexCentre.x;
        const f64 dy = p.y - kHexCentre.y;
        const f64 length = std::sqrt(dx * dx + dy * dy);
        result.push_back({p.x - dx / length * inset, p.y - dy / length * inset});
    }
    return result;
}

// The middle of the hex side that faces a direction: 0 up-left, 1 up-right, 2 right,
// 3 down-right, 4 down-left, 5 left.
Point SideMiddle(int direction)
{
    // The direction is used as an index without a check and must be 0 to 5. Direction 2 joins
    // corners 1 and 2, both at x = 80, and gives (80, 53.33).
    const std::vector<Point> c = HexCorners(0);
    // Sides by direction, as corner pairs.
    static constexpr int kSides[6][2] = {{5, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
    const Point a = c[static_cast<size_t>(kSides[direction][0])];
    const Point b = c[static_cast<size_t>(kSides[direction][1])];
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A small generator of its own, so that the art is the same on every run.
class Dice {
public:
    // The xorshift steps in Next would stay at zero for ever from a zero state; the added constant
    // keeps seed 0 away from it.
    explicit Dice(u32 seed) : state_(seed * 2654435761u + 12345u) {}
    // Gives steps of 1/100000 from 0 up to 0.99999. Each call advances the state, so one extra or
    // missing draw changes every later detail of the picture.
    f64 Next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<f64>(state_ % 100000u) / 100000.0;
    }
    f64 Between(f64 low, f64 high) { return low + (high - low) * Next(); }

private:
    u32 state_;
};

// The hex's coverage of each pixel, drawn once for every picture of that size.
const Canvas& HexMask(int width, int height)
{
    // The mutex also covers the first fill, so no thread sees a half-drawn mask. The returned
    // reference outlives the lock because map entries stay in place when others are added, and
    // finished masks are neither changed nor removed.
    static std::mutex guard;
    static std::map<std::pair<int, int>, Canvas> masks;
    const std::lock_guard<std::mutex> lock(guard);
    auto [it, added] = masks.try_emplace({width, height});
    if (added) {
        it->second = Canvas(width, height);
        it->second.FillPolygon(HexCorners(0), {255, 255, 255, 255});
    }
    return it->second;
}

// Draws into a layer of the picture's size, then keeps only what lies inside the hex.
void DrawInsideHex(Canvas& canvas, const std::function<void(Canvas&)>& paint)
{
    // Painting on a separate layer lets the painters ignore the hex's outline. It also means that
    // a look rejected while painting has not yet changed the canvas.
    Canvas layer(canvas.Width(), canvas.Height());
    paint(layer);
    const Canvas& mask = HexMask(canvas.Width(), canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba pixel = layer.Get(x, y);
            const f64 coverage = mask.Get(x, y)[3] / 255.0;
            if (pixel[3] > 0 && coverage > 0)
                canvas.Blend(x, y, pixel, coverage);
        }
    }
}

// The ground's colours at the top and bottom of the hex. Their alpha is not used, as the ground is
// written opaque.
struct Look {
    Rgba top;
    Rgba bottom;
};

void Tufts(Canvas& c, Dice& dice, int count, Rgba colour, f64 length)
{
    for (int i = 0; i < count; ++i) {
        // Positions come from the hex's bounding box, so some details fall outside the hex and are
        // cut by the mask. Braces evaluate left to right, which fixes x as the first draw and y as
        // the second; plain function arguments would not promise that.
        const Point at{dice.Between(2, kHexWidth - 2), dice.Between(4, kHexHeight - 4)};
        // Three blades share one root and rise with falling y. For length 4 the outer tips lie 1.6
        // pixels to each side and 4 up, the middle one 4.8 up.
        c.DrawLine(at, {at.x - length * 0.4, at.y - length}, 1.2, colour);
        c.DrawLine(at, {at.x + length * 0.4, at.y - length}, 1.2, colour);
        c.DrawLine(at, {at.x, at.y - length * 1.2}, 1.2, colour);
    }
}

void Trees(Canvas& c, Dice& dice, int count, Rgba crown, Rgba trunk)
{
    for (int i = 0; i < count; ++i) {
        const Point at{dice.Between(12, kHexWidth - 12), dice.Between(20, kHexHeight - 14)};
        const f64 r = dice.Between(8, 12);
        // Painted from back to front: trunk, shadow, crown, highlight. The crown hides most of the
        // trunk: at r = 10 the trunk runs from 4 to 12 pixels below the centre and the crown
        // covers the first 6.
        c.DrawLine({at.x, at.y + r * 0.4}, {at.x, at.y + r * 1.2}, 3, trunk);
        // The shadow shifts down and right and the highlight up and left, so the light comes from
        // the upper left.
        c.FillDisc({at.x + 1.5, at.y + 1.5}, r, {20, 30, 15, 120});
        c.FillDisc(at, r, crown);
        c.FillDisc({at.x - r * 0.3, at.y - r * 0.3}, r * 0.45, Shaded(crown, 1.35));
    }
}

void Palms(Canvas& c, Dice& dice, int count, Rgba frond, Rgba trunk)
{
    for (int i = 0; i < count; ++i) {
        const Point foot{dice.Between(14, kHexWidth - 14), dice.Between(40, kHexHeight - 8)};
        const Point top{foot.x + dice.Between(-5, 5), foot.y - dice.Between(22, 30)};
        c.DrawLine(foot, top, 3, trunk);
        for (int k = 0; k < 6; ++k) {
            // The fronds fan over the upper half circle from 1.1 pi to 1.9 pi, where the sine is
            // negative and so points up. The added 4 makes the outer ones droop: their tips end
            // about 2 pixels below the top of the trunk, the middle ones about 2 above.
            const f64 angle = kPi * (0.1 + k / 5.0 * 0.8) + kPi;
            c.DrawLine(top, {top.x + std::cos(angle) * 12, top.y + std::sin(angle) * 6 + 4}, 2.5, frond);
        }
    }
}

void Furrows(Canvas& c, Dice& dice, Rgba colour)
{
    // One slope and one gap serve all furrows, which keeps them parallel.
    const f64 slope = dice.Between(-0.5, 0.5);
    const f64 gap = dice.Between(7, 10);
    // A slope of 0.5 shifts a furrow by 40 pixels over the hex's width, so the rows start 40 above
    // and end 40 below to leave no bare corner.
    for (f64 y = -40; y < kHexHeight + 40; y += gap)
        c.DrawLine({-5, y}, {kHexWidth + 5, y + slope * kHexWidth}, 2, colour);
}

void Mounds(Canvas& c, Dice& dice, Rgba colour)
{
    for (int i = 0; i < 3; ++i) {
        const f64 cx = dice.Between(16, kHexWidth - 16);
        const f64 base = dice.Between(45, kHexHeight - 10);
        const f64 half = dice.Between(14, 22);
        const f64 height = dice.Between(16, 26);
        // The right end of the crest is shared with the shaded triangle below, so both polygons
        // have to change together.
        c.FillPolygon({{cx - half, base}, {cx - half * 0.3, base - height}, {cx + half * 0.2, base - height * 0.95},
                       {cx + half, base}},
                      colour);
        c.FillPolygon({{cx + half * 0.2, base - height * 0.95}, {cx + half, base}, {cx, base}},
                      Shaded(colour, 0.75));
    }
}

void Pools(Canvas& c, Dice& dice, Rgba water, Rgba reed)
{
    for (int i = 0; i < 4; ++i) {
        const Point at{dice.Between(10, kHexWidth - 10), dice.Between(20, kHexHeight - 16)};
        const f64 r = dice.Between(6, 10);
        c.FillDisc(at, r, water);
        c.FillDisc({at.x + r * 0.7, at.y + 2}, r * 0.7, water);
    }
    // Reeds come after the water, so that they can stand in front of a pool.
    Tufts(c, dice, 10, reed, 6);
}

// Fills the whole canvas: the ground must come first, as it overwrites every pixel, and the
// details go on top.
void PaintLook(Canvas& c, const std::string& look, Dice& dice, const RecipeLine& line)
{
    // The ground: a plain top-to-bottom blend, written row by row (the hex mask cuts it later).
    const auto base = [&c](Look l) {
        for (int y = 0; y < c.Height(); ++y) {
            // Rows below the hex's height keep the bottom colour. For grass, row 40 gives t =
            // 0.375 and a red of 104 - 26 * 0.375 = 94.25, stored as 94.
            const f64 t = std::min(y / kHexHeight, 1.0);
            Rgba row{0, 0, 0, 255};
            for (int k = 0; k < 3; ++k)
                row[k] = static_cast<u8>(std::lround(l.top[k] + (l.bottom[k] - l.top[k]) * t));
            for (int x = 0; x < c.Width(); ++x)
                c.Set(x, y, row);
        }
    };
    if (look == "grass") {
        base({{104, 150, 70, 255}, {78, 124, 52, 255}});
        Tufts(c, dice, 14, {60, 100, 40, 255}, 4);
    } else if (look == "steppe") {
        base({{190, 176, 112, 255}, {164, 148, 92, 255}});
        Tufts(c, dice, 9, {130, 118, 70, 255}, 4);
        for (int i = 0; i < 6; ++i)
            c.FillDisc({dice.Between(5, 75), dice.Between(10, 96)}, 1.6, {120, 110, 95, 255});
    } else if (look == "field") {
        base({{214, 182, 84, 255}, {190, 156, 62, 255}});
        Furrows(c, dice, {156, 120, 44, 255});
    } else if (look == "wood") {
        base({{88, 132, 60, 255}, {66, 106, 46, 255}});
        Trees(c, dice, 6, {40, 96, 36, 255}, {90, 60, 30, 255});
    } else if (look == "palms") {
        base({{176, 164, 100, 255}, {150, 136, 80, 255}});
        Palms(c, dice, 3, {70, 120, 46, 255}, {110, 80, 44, 255});
        Trees(c, dice, 2, {104, 120, 56, 255}, {100, 70, 40, 255});
    } else if (look == "hill") {
        base({{150, 140, 88, 255}, {122, 112, 70, 255}});
        Mounds(c, dice, {170, 150, 100, 255});
    } else if (look == "marsh") {
        base({{92, 110, 70, 255}, {70, 88, 56, 255}});
        Pools(c, dice, {70, 110, 120, 255}, {120, 140, 70, 255});
    } else {
        line.Fail("'terrain' look must be grass, steppe, field, wood, palms, hill or marsh");
    }
}

// A faint line along the hex's sides, drawn once per picture size and laid over each tile.
void DrawHexEdge(Canvas& canvas)
{
    static std::mutex guard;
    static std::map<std::pair<int, int>, Canvas> edges;
    const Canvas* edge = nullptr;
    {
        // The lock covers the lookup and the first drawing only. The pixels are read after it is
        // released, which works because a finished outline is not changed and its map entry does
        // not move.
        const std::lock_guard<std::mutex> lock(guard);
        auto [it, added] = edges.try_emplace({canvas.Width(), canvas.Height()});
        if (added) {
            it->second = Canvas(canvas.Width(), canvas.Height());
            // The inset is half the line's width, which keeps most of the stroke within the hex.
            const std::vector<Point> corners = HexCorners(0.75);
            for (size_t i = 0; i < corners.size(); ++i)
                it->second.DrawLine(corners[i], corners[(i + 1) % corners.size()], 1.5, {30, 30, 20, 255});
        }
        edge = &it->second;
    }
    // The cached line is drawn opaque and faded only here, so that overlapping strokes at the
    // corners do not come out darker. The line's own alpha goes into the weight as edge coverage,
    // and the colour is passed as opaque so that it does not count twice.
    constexpr f64 kEdgeAlpha = 70.0 / 255.0;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Rgba pixel = edge->Get(x, y);
            if (pixel[3] > 0)
                canvas.Blend(x, y, {pixel[0], pixel[1], pixel[2], 255}, pixel[3] / 255.0 * kEdgeAlpha);
        }
    }
}

void DrawTerrain(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"look", "seed"});
    // The seed defaults to 1, so lines without one share the same random sequence.
    Dice dice(static_cast<u32>(line.Number("seed", 0, 1e6, 1)));
    const std::string look = line.Text("look", "");
    DrawInsideHex(canvas, [&](Canvas& c) { PaintLook(c, look, dice, line); });
    // The edge goes on after the masked ground, which would otherwise cover it.
    DrawHexEdge(canvas);
}

// Projects the point onto each segment and keeps the smallest squared distance, taking one root at
// the end. For (5, 3) and a segment from (0, 0) to (10, 0), t is 0.5 and the distance 3. Clamping
// t measures to the nearer end beyond a segment, and a segment of no length counts as a point.
// With fewer than two points the large starting value remains.
f64 DistanceToPolyline(Point p, const std::vector<Point>& line)
{
    f64 best = 1e9;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Point& s0 = line[i];
        const Point& s1 = line[i + 1];
        const f64 dx = s1.x - s0.x;
        const f64 dy = s1.y - s0.y;
        const f64 length2 = dx * dx + dy * dy;
        const f64 t = length2 > 0 ? std::clamp(((p.x - s0.x) * dx + (p.y - s0.y) * dy) / length2, 0.0, 1.0) : 0.0;
        const f64 ex = s0.x + t * dx - p.x;
        const f64 ey = s0.y + t * dy - p.y;
        best = std::min(best, ex * ex + ey * ey);
    }
    return std::sqrt(best);
}

// The two hex directions a river piece joins.
constexpr int kPieceSides[9][2] = {{2, 5}, {2, 4}, {1, 5}, {0, 2}, {3, 5}, {1, 4}, {0, 3}, {1, 3}, {0, 4}};

void DrawRiver(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"piece", "set", "seed"});
    // The limits match the nine entries of kPieceSides, which this number indexes.
    const int piece = static_cast<int>(line.Number("piece", 0, 8));
    const int set = static_cast<int>(line.Number("set", 0, 1));
    Dice dice(static_cast<u32>(line.Number("seed", 0, 1e6, 1)));
    const Point a = SideMiddle(kPieceSides[piece][0]);
    const Point b = SideMiddle(kPieceSides[piece][1]);
    DrawInsideHex(canvas, [&](Canvas& c) {
        PaintLook(c, set == 0 ? "grass" : "steppe", dice, line);
        // A curve from side to side bending through the middle of the hex; its ends run a little
        // past the sides so that the pieces of neighbouring cells join. Each pixel takes the
        // bank, the water and its bright middle by its distance from the curve.
        std::vector<Point> curve;
        const int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            // Runs from -0.08 to 1.08. A straight piece between the right and left sides thus
            // starts at x = 86.4, 6.4 pixels outside the hex, and the mask trims it flush with the
            // side.
            const f64 t = -0.08 + 1.16 * i / steps;
            const f64 u = 1 - t;
            // A quadratic Bezier curve with the hex's centre as control point. At t = 0.5 it takes
            // half of the centre and a quarter of each side's middle, so a bent piece passes near
            // the centre, not through it.
            curve.push_back({u * u * a.x + 2 * u * t * kHexCentre.x + t * t * b.x,
                             u * u * a.y + 2 * u * t * kHexCentre.y + t * t * b.y});
        }
        for (int y = 0; y < c.Height(); ++y) {
            for (int x = 0; x < c.Width(); ++x) {
                const f64 d = DistanceToPolyline({x + 0.5, y + 0.5}, curve);
                // The widest band comes first, as each narrower one covers the middle of the last.
                for (const auto& [half, colour] : {std::pair<f64, Rgba>{11, {120, 100, 60, 255}},
                                                   std::pair<f64, Rgba>{8.5, {54, 96, 170, 255}},
                                                   std::pair<f64, Rgba>{3.5, {100, 150, 215, 255}}}) {
                    // Each band fades over one pixel at its edge: at d = 8.5 the water covers half
                    // and the bank shows through.
                    const f64 coverage = std::clamp(half - d + 0.5, 0.0, 1.0);
                    if (coverage > 0)
                        c.Blend(x, y, colour, coverage);
                }
            }
        }
    });
    DrawHexEdge(canvas);
}

// The fallback stands in only for an absent key; a key that is present goes through RecipeColour.
Rgba ColourOf(const RecipeLine& line, const std::string& key, Rgba fallback)
{
    return line.values.count(key) ? RecipeColour(line, key) : fallback;
}

void DrawHex(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"fill", "width", "colour", "inset"});
    // The limit of 40 stays below the distance from the centre to its nearest corners, so the
    // inset hex cannot turn inside out.
    const f64 inset = line.Number("inset", 0, 40, 0);
    const std::vector<Point> corners = HexCorners(inset);
    const Rgba fill = ColourOf(line, "fill", {0, 0, 0, 0});
    if (fill[3] > 0)
        canvas.FillPolygon(corners, fill);
    const f64 width = line.Number("width", 0, 40, 0);
    if (width > 0) {
        const Rgba colour = ColourOf(line, "colour", {255, 255, 255, 255});
        for (size_t i = 0; i < corners.size(); ++i) {
            // The stroke is centred on the side, so half its width lies outside the corners'
            // outline. An inset of at least half the width leaves more of it within the hex.
            canvas.DrawLine(corners[i], corners[(i + 1) % corners.size()], width, colour);
            // A disc as wide as the stroke rounds each corner and fills the notch between the two
            // line ends.
            canvas.FillDisc(corners[i], width / 2, colour);
        }
    }
}

// Planks across a river: a deck of the given length and width turned by the angle about the
// picture's centre, with rails along both long sides.
void DrawBridge(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"angle", "length", "width"});
    const f64 angle = line.Number("angle", -360, 360) * kPi / 180.0;
    const f64 length = line.Number("length", 1, 400);
    const f64 width = line.Number("width", 1, 400);
    const Point centre{canvas.Width() / 2.0, canvas.Height() / 2.0};
    // With y pointing down, a positive angle turns the bridge clockwise. At 90 degrees along is
    // (0, 1) and across is (-1, 0), so at(10, 5) lies 10 below and 5 left of the centre.
    const Point along{std::cos(angle), std::sin(angle)};
    const Point across{-along.y, along.x};
    const auto at = [&](f64 s, f64 t) {
        return Point{centre.x + along.x * s + across.x * t, centre.y + along.y * s + across.y * t};
    };
    const f64 hl = length / 2;
    const f64 hw = width / 2;
    canvas.FillPolygon({at(-hl, -hw), at(hl, -hw), at(hl, hw), at(-hl, hw)}, {150, 104, 58, 255});
    // Seams between planks start 4 pixels from one end and repeat every 6; a length of 20 gives
    // seams at -6, 0 and 6. The rails follow so that they cover the seams' ends.
    for (f64 s = -hl + 4; s < hl; s += 6)
        canvas.DrawLine(at(s, -hw), at(s, hw), 1.2, {96, 62, 30, 255});
    canvas.DrawLine(at(-hl, -hw), at(hl, -hw), 3, {80, 50, 24, 255});
    canvas.DrawLine(at(-hl, hw), at(hl, hw), 3, {80, 50, 24, 255});
}

using ArtDrawer = void (*)(const RecipeLine&, Canvas&);
struct ArtKind {
    const char* keyword;
    ArtDrawer draw;
};
// The one list of keywords for both the check and the drawing, so an entry here is enough to make
// a new shape known to both.
constexpr ArtKind kArt[] = {
    {"terrain", &DrawTerrain},
    {"river", &DrawRiver},
    {"hex", &DrawHex},
    {"bridge", &DrawBridge},
};

// The pointer refers to the constant table, so it stays valid and is not to be freed; null means
// no such keyword.
const ArtKind* FindArt(const std::string& keyword)
{
    for (const ArtKind& kind : kArt)
        if (keyword == kind.keyword)
            return &kind;
    return nullptr;
}

} // namespace

bool IsBattleArtShape(const std::string& keyword)
{
    return FindArt(keyword) != nullptr;
}

// Callers can ask IsBattleArtShape first; an unknown keyword fails here. Fail must not return, as
// the null pointer would be used next.
void DrawBattleArtShape(const RecipeLine& line, Canvas& canvas)
{
    const ArtKind* kind = FindArt(line.keyword);
    if (!kind)
        line.Fail("unknown keyword '" + line.keyword + "'");
    kind->draw(line, canvas);
}

} // namespace databuild
