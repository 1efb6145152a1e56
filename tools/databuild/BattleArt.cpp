#include "databuild/BattleArt.h"

#include "campaign/UnitTypes.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/SoundRecipe.h"
#include "databuild/TextPainter.h"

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
constexpr int kUnitWidth = 80;
constexpr int kUnitHeight = 100;

const Point kHexCentre{kHexWidth / 2.0, kHexHeight / 2.0};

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
    explicit Dice(u32 seed) : state_(seed * 2654435761u + 12345u) {}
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

Rgba Shade(Rgba colour, f64 factor)
{
    const auto channel = [factor](u8 v) { return static_cast<u8>(std::clamp(v * factor, 0.0, 255.0)); };
    return {channel(colour[0]), channel(colour[1]), channel(colour[2]), colour[3]};
}

// The hex's coverage of each pixel, drawn once for every picture of that size.
const Canvas& HexMask(int width, int height)
{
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

struct Look {
    Rgba top;
    Rgba bottom;
};

void Tufts(Canvas& c, Dice& dice, int count, Rgba colour, f64 length)
{
    for (int i = 0; i < count; ++i) {
        const Point at{dice.Between(2, kHexWidth - 2), dice.Between(4, kHexHeight - 4)};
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
        c.DrawLine({at.x, at.y + r * 0.4}, {at.x, at.y + r * 1.2}, 3, trunk);
        c.FillDisc({at.x + 1.5, at.y + 1.5}, r, {20, 30, 15, 120});
        c.FillDisc(at, r, crown);
        c.FillDisc({at.x - r * 0.3, at.y - r * 0.3}, r * 0.45, Shade(crown, 1.35));
    }
}

void Palms(Canvas& c, Dice& dice, int count, Rgba frond, Rgba trunk)
{
    for (int i = 0; i < count; ++i) {
        const Point foot{dice.Between(14, kHexWidth - 14), dice.Between(40, kHexHeight - 8)};
        const Point top{foot.x + dice.Between(-5, 5), foot.y - dice.Between(22, 30)};
        c.DrawLine(foot, top, 3, trunk);
        for (int k = 0; k < 6; ++k) {
            const f64 angle = kPi * (0.1 + k / 5.0 * 0.8) + kPi;
            c.DrawLine(top, {top.x + std::cos(angle) * 12, top.y + std::sin(angle) * 6 + 4}, 2.5, frond);
        }
    }
}

void Furrows(Canvas& c, Dice& dice, Rgba colour)
{
    const f64 slope = dice.Between(-0.5, 0.5);
    const f64 gap = dice.Between(7, 10);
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
        c.FillPolygon({{cx - half, base}, {cx - half * 0.3, base - height}, {cx + half * 0.2, base - height * 0.95},
                       {cx + half, base}},
                      colour);
        c.FillPolygon({{cx + half * 0.2, base - height * 0.95}, {cx + half, base}, {cx, base}},
                      Shade(colour, 0.75));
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
    Tufts(c, dice, 10, reed, 6);
}

void PaintLook(Canvas& c, const std::string& look, Dice& dice, const RecipeLine& line)
{
    // The ground: a plain top-to-bottom blend, written row by row (the hex mask cuts it later).
    const auto base = [&c](Look l) {
        for (int y = 0; y < c.Height(); ++y) {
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
        const std::lock_guard<std::mutex> lock(guard);
        auto [it, added] = edges.try_emplace({canvas.Width(), canvas.Height()});
        if (added) {
            it->second = Canvas(canvas.Width(), canvas.Height());
            const std::vector<Point> corners = HexCorners(0.75);
            for (size_t i = 0; i < corners.size(); ++i)
                it->second.DrawLine(corners[i], corners[(i + 1) % corners.size()], 1.5, {30, 30, 20, 255});
        }
        edge = &it->second;
    }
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
    Dice dice(static_cast<u32>(line.Number("seed", 0, 1e6, 1)));
    const std::string look = line.Text("look", "");
    DrawInsideHex(canvas, [&](Canvas& c) { PaintLook(c, look, dice, line); });
    DrawHexEdge(canvas);
}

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
            const f64 t = -0.08 + 1.16 * i / steps;
            const f64 u = 1 - t;
            curve.push_back({u * u * a.x + 2 * u * t * kHexCentre.x + t * t * b.x,
                             u * u * a.y + 2 * u * t * kHexCentre.y + t * t * b.y});
        }
        for (int y = 0; y < c.Height(); ++y) {
            for (int x = 0; x < c.Width(); ++x) {
                const f64 d = DistanceToPolyline({x + 0.5, y + 0.5}, curve);
                for (const auto& [half, colour] : {std::pair<f64, Rgba>{11, {120, 100, 60, 255}},
                                                   std::pair<f64, Rgba>{8.5, {54, 96, 170, 255}},
                                                   std::pair<f64, Rgba>{3.5, {100, 150, 215, 255}}}) {
                    const f64 coverage = std::clamp(half - d + 0.5, 0.0, 1.0);
                    if (coverage > 0)
                        c.Blend(x, y, colour, coverage);
                }
            }
        }
    });
    DrawHexEdge(canvas);
}

Rgba ColourOf(const RecipeLine& line, const std::string& key, Rgba fallback)
{
    return line.values.count(key) ? RecipeColour(line, key) : fallback;
}

void DrawHex(const RecipeLine& line, Canvas& canvas)
{
    line.CheckKeys({"fill", "width", "colour", "inset"});
    const f64 inset = line.Number("inset", 0, 40, 0);
    const std::vector<Point> corners = HexCorners(inset);
    const Rgba fill = ColourOf(line, "fill", {0, 0, 0, 0});
    if (fill[3] > 0)
        canvas.FillPolygon(corners, fill);
    const f64 width = line.Number("width", 0, 40, 0);
    if (width > 0) {
        const Rgba colour = ColourOf(line, "colour", {255, 255, 255, 255});
        for (size_t i = 0; i < corners.size(); ++i) {
            canvas.DrawLine(corners[i], corners[(i + 1) % corners.size()], width, colour);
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
    const Point along{std::cos(angle), std::sin(angle)};
    const Point across{-along.y, along.x};
    const auto at = [&](f64 s, f64 t) {
        return Point{centre.x + along.x * s + across.x * t, centre.y + along.y * s + across.y * t};
    };
    const f64 hl = length / 2;
    const f64 hw = width / 2;
    canvas.FillPolygon({at(-hl, -hw), at(hl, -hw), at(hl, hw), at(-hl, hw)}, {150, 104, 58, 255});
    for (f64 s = -hl + 4; s < hl; s += 6)
        canvas.DrawLine(at(s, -hw), at(s, hw), 1.2, {96, 62, 30, 255});
    canvas.DrawLine(at(-hl, -hw), at(hl, -hw), 3, {80, 50, 24, 255});
    canvas.DrawLine(at(-hl, hw), at(hl, hw), 3, {80, 50, 24, 255});
}

// Unit pictures. Each class has its own silhouette, facing right; the army's colour is on the
// tunics, shields and chariot boxes.
constexpr Rgba kDark{34, 28, 22, 255};
constexpr Rgba kSkin{226, 186, 140, 255};
constexpr Rgba kMetal{196, 196, 206, 255};
constexpr Rgba kWood{124, 84, 44, 255};
constexpr Rgba kHorse{128, 86, 52, 255};

// Short names by unit type, drawn on the pictures.
constexpr const char* kShortNames[UnitTypes::Count] = {
    "SHIELDS", "MILITIA", "H.SPEAR", "SPEAR",   "TEMPLE",  "HOPLITE", "SKIRMISH", "AXEMEN",  "PHALANX", "IRON",
    "BRONZE",  "VETERAN", "ROYAL",   "L.HORSE", "DESERT",  "CARTS",   "L.CHARIOT", "LANCERS", "RAIDERS", "H.CAV",
    "H.CHARIOT", "SCYTHED", "SLINGER", "ARCHER", "JAVELIN", "COMPOSITE", "ELITE",  "R.BOW"};

void Figure(Canvas& c, Rgba colour, f64 x)
{
    c.DrawLine({x - 4, 70}, {x - 8, 93}, 5, kDark);
    c.DrawLine({x + 4, 70}, {x + 8, 93}, 5, kDark);
    c.FillPolygon({{x - 10, 44}, {x + 10, 44}, {x + 12, 73}, {x - 12, 73}}, colour);
    c.DrawLine({x - 10, 44}, {x - 12, 73}, 1.5, kDark);
    c.DrawLine({x + 10, 44}, {x + 12, 73}, 1.5, kDark);
    c.DrawLine({x - 12, 73}, {x + 12, 73}, 1.5, kDark);
    c.FillDisc({x, 35}, 7.5, kSkin);
    c.FillRing({x, 35}, 7.5, 1.5, kDark);
}

void LightInfantry(Canvas& c, Rgba colour)
{
    Figure(c, colour, 38);
    c.DrawLine({58, 22}, {55, 94}, 2.5, kWood);
    c.FillPolygon({{59, 12}, {62, 24}, {55, 23}}, kMetal);
    c.DrawLine({46, 50}, {56, 58}, 4, kSkin);
    c.FillDisc({28, 58}, 9, Shade(colour, 0.8));
    c.FillRing({28, 58}, 9, 2, kDark);
}

void HeavyInfantry(Canvas& c, Rgba colour)
{
    c.DrawLine({24, 14}, {26, 94}, 2.5, kWood);
    c.FillPolygon({{22, 6}, {28, 6}, {25, 16}}, kMetal);
    Figure(c, colour, 36);
    c.FillDisc({36, 32}, 8.5, kMetal);
    c.FillPolygon({{30, 25}, {42, 25}, {38, 18}, {34, 18}}, colour);
    c.FillRoundedRect(40, 42, 24, 44, 5, colour);
    c.DrawRoundedBorder(40, 42, 24, 44, 5, 2, kDark);
    c.FillDisc({52, 64}, 4, kMetal);
}

void Chariot(Canvas& c, Rgba colour)
{
    // The horse in front.
    c.FillPolygon({{44, 50}, {68, 50}, {70, 64}, {44, 64}}, kHorse);
    c.FillPolygon({{64, 52}, {72, 36}, {79, 40}, {70, 58}}, kHorse);
    for (const f64 x : {48.0, 54.0, 62.0, 68.0})
        c.DrawLine({x, 62}, {x + 1, 84}, 3, Shade(kHorse, 0.7));
    c.DrawLine({30, 58}, {46, 56}, 2.5, kWood);
    // The box, its driver and its wheel.
    c.FillDisc({20, 34}, 6.5, kSkin);
    c.FillPolygon({{14, 40}, {26, 40}, {28, 54}, {12, 54}}, colour);
    c.FillPolygon({{4, 50}, {34, 50}, {32, 72}, {6, 72}}, colour);
    c.DrawLine({4, 50}, {34, 50}, 2, kDark);
    c.FillRing({19, 78}, 13, 3, kDark);
    for (int k = 0; k < 4; ++k) {
        const f64 a = kPi * k / 4;
        c.DrawLine({19 - std::cos(a) * 12, 78 - std::sin(a) * 12}, {19 + std::cos(a) * 12, 78 + std::sin(a) * 12}, 1.5,
                   kDark);
    }
}

void Cavalry(Canvas& c, Rgba colour)
{
    c.FillPolygon({{12, 52}, {60, 50}, {64, 68}, {14, 70}}, kHorse);
    c.FillPolygon({{56, 54}, {68, 32}, {78, 38}, {66, 60}}, kHorse);
    c.DrawLine({14, 56}, {4, 72}, 3, Shade(kHorse, 0.6));
    for (const auto& [x0, x1] : {std::pair<f64, f64>{18, 15}, {26, 29}, {52, 49}, {60, 64}})
        c.DrawLine({x0, 66}, {x1, 94}, 3.5, Shade(kHorse, 0.7));
    c.FillPolygon({{30, 28}, {44, 28}, {46, 54}, {28, 54}}, colour);
    c.DrawLine({28, 54}, {46, 54}, 1.5, kDark);
    c.FillDisc({37, 21}, 6.5, kSkin);
    c.FillRing({37, 21}, 6.5, 1.5, kDark);
    c.DrawLine({16, 44}, {76, 12}, 2.5, kWood);
    c.FillPolygon({{79, 9}, {70, 13}, {74, 17}}, kMetal);
}

void Missile(Canvas& c, Rgba colour)
{
    c.FillPolygon({{24, 40}, {30, 38}, {32, 66}, {26, 68}}, Shade(colour, 0.7));
    c.DrawLine({26, 40}, {22, 30}, 1.5, kWood);
    c.DrawLine({29, 39}, {27, 29}, 1.5, kWood);
    Figure(c, colour, 38);
    const Point centre{46, 58};
    Point last{centre.x + std::cos(-1.2) * 24, centre.y + std::sin(-1.2) * 24};
    for (int k = 1; k <= 12; ++k) {
        const f64 a = -1.2 + 2.4 * k / 12;
        const Point next{centre.x + std::cos(a) * 24, centre.y + std::sin(a) * 24};
        c.DrawLine(last, next, 3, kWood);
        last = next;
    }
    const Point top{centre.x + std::cos(-1.2) * 24, centre.y + std::sin(-1.2) * 24};
    c.DrawLine(top, last, 1, {240, 240, 230, 255});
    c.DrawLine({46, 50}, {56, 58}, 4, kSkin);
}

Canvas DrawUnitPicture(u32 type, Rgba colour)
{
    Canvas picture(kUnitWidth, kUnitHeight);
    switch (UnitTypeClass(static_cast<i32>(type))) {
    case 0:
        LightInfantry(picture, colour);
        break;
    case 1:
        HeavyInfantry(picture, colour);
        break;
    case 2:
        Chariot(picture, colour);
        break;
    case 3:
        Cavalry(picture, colour);
        break;
    default:
        Missile(picture, colour);
        break;
    }
    picture.FillRect(1, 1, kUnitWidth - 2, 14, {20, 20, 24, 215});
    picture.DrawBorder(1, 1, kUnitWidth - 2, 14, 1.5, colour);
    TextStyle style;
    style.size = 9;
    style.face = TextFace::Bold;
    style.align = TextAlign::Centre;
    DrawText(picture, kShortNames[type], kUnitWidth / 2.0, 2, style);
    return picture;
}

// Every step of a picture is a blend, so each of its pixels is a straight mix between the
// picture drawn in black and the picture drawn in white, weighted by the army's colour. Each type
// is drawn those two ways once; the armies' pictures are mixed from them.
struct UnitTemplate {
    Canvas black;
    Canvas white;
};

const UnitTemplate& TemplateOf(u32 type)
{
    static std::mutex guard;
    static std::map<u32, UnitTemplate> templates;
    const std::lock_guard<std::mutex> lock(guard);
    auto [it, added] = templates.try_emplace(type);
    if (added)
        it->second = {DrawUnitPicture(type, {0, 0, 0, 255}), DrawUnitPicture(type, {255, 255, 255, 255})};
    return it->second;
}

Canvas UnitPicture(u32 type, Rgba colour)
{
    const UnitTemplate& drawn = TemplateOf(type);
    Canvas picture(drawn.black.Width(), drawn.black.Height());
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgba dark = drawn.black.Get(x, y);
            const Rgba light = drawn.white.Get(x, y);
            Rgba mixed{0, 0, 0, dark[3]};
            for (int k = 0; k < 3; ++k)
                mixed[k] = static_cast<u8>(std::lround(dark[k] + (light[k] - dark[k]) * colour[k] / 255.0));
            picture.Set(x, y, mixed);
        }
    }
    return picture;
}

using ArtDrawer = void (*)(const RecipeLine&, Canvas&);
struct ArtKind {
    const char* keyword;
    ArtDrawer draw;
};
constexpr ArtKind kArt[] = {
    {"terrain", &DrawTerrain},
    {"river", &DrawRiver},
    {"hex", &DrawHex},
    {"bridge", &DrawBridge},
};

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

void DrawBattleArtShape(const RecipeLine& line, Canvas& canvas)
{
    const ArtKind* kind = FindArt(line.keyword);
    if (!kind)
        line.Fail("unknown keyword '" + line.keyword + "'");
    kind->draw(line, canvas);
}

bool IsUnitPicturesLine(const std::string& keyword)
{
    return keyword == "unitpictures";
}

std::vector<Canvas> DrawUnitPictures(const RecipeLine& line)
{
    line.CheckKeys({"colour"});
    const Rgba colour = ColourOf(line, "colour", {255, 255, 255, 255});
    std::vector<Canvas> pictures(UnitTypes::Count);
    for (u32 type = 0; type < UnitTypes::Count; ++type)
        pictures[UnitTypesDetail::Frames[type]] = UnitPicture(type, colour);
    return pictures;
}

} // namespace databuild
