#include "databuild/WorldPicturePainter.h"

#include "databuild/BackgroundPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace databuild {

namespace {

// The terrain model is sampled every Cell pixels; the samples' colours are blurred over a few
// cells so that kinds meet in soft edges, then spread over the pixels.
constexpr int Cell = 4;
constexpr int BlurRadius = 3;
constexpr int BlurPasses = 2;
constexpr int Margin = BlurRadius * BlurPasses + 1;
constexpr int Cells = WorldTileSize / Cell + 2 * Margin;
constexpr u8 Sea = WorldTerrain::Impassable;

constexpr std::array<Rgba, 6> KindColours = {{
    {146, 168, 92, 255},  // 0 open plains
    {52, 96, 48, 255},    // 1 woods
    {150, 122, 84, 255},  // 2 hills
    {214, 188, 128, 255}, // 3 desert
    {100, 126, 76, 255},  // 4 marsh and river land: reed beds, green like the land around
    {38, 70, 122, 255},   // 5 sea
}};
constexpr std::array<f64, 3> ShoreColour = {206, 192, 146};
// Murky, weed-green water: a marsh's pools must not read as the open water of the sea.
constexpr std::array<f64, 3> MarshWater = {66, 92, 78};

struct Plane {
    std::vector<f64> values = std::vector<f64>(static_cast<size_t>(Cells) * Cells, 0.0);
    f64& At(int x, int y) { return values[static_cast<size_t>(y) * Cells + x]; }
    f64 At(int x, int y) const { return values[static_cast<size_t>(y) * Cells + x]; }
};

// A box blur along one direction, the edges held.
void BlurOnce(Plane& plane, bool across)
{
    Plane out;
    for (int y = 0; y < Cells; ++y)
        for (int x = 0; x < Cells; ++x) {
            f64 sum = 0;
            for (int d = -BlurRadius; d <= BlurRadius; ++d) {
                const int sx = across ? std::clamp(x + d, 0, Cells - 1) : x;
                const int sy = across ? y : std::clamp(y + d, 0, Cells - 1);
                sum += plane.At(sx, sy);
            }
            out.At(x, y) = sum / (2 * BlurRadius + 1);
        }
    plane = std::move(out);
}

void Blur(Plane& plane)
{
    for (int pass = 0; pass < BlurPasses; ++pass) {
        BlurOnce(plane, true);
        BlurOnce(plane, false);
    }
}

// Where a pixel's middle falls between the samples along one direction: the sample before it and
// the share of the way to the next. The tile is square, so one table serves both directions.
struct Between {
    int cell = 0;
    f64 t = 0;
};

std::array<Between, WorldTileSize> BetweenSamples()
{
    std::array<Between, WorldTileSize> table;
    for (int p = 0; p < WorldTileSize; ++p) {
        const f64 f = (p + 0.5) / Cell + Margin - 0.5;
        const int cell = std::clamp(static_cast<int>(std::floor(f)), 0, Cells - 2);
        table[static_cast<size_t>(p)] = {cell, std::clamp(f - cell, 0.0, 1.0)};
    }
    return table;
}

// The plane's value at a pixel of the tile, between the samples.
f64 Sample(const Plane& plane, Between x, Between y)
{
    const int x0 = x.cell, y0 = y.cell;
    const f64 top = plane.At(x0, y0) + (plane.At(x0 + 1, y0) - plane.At(x0, y0)) * x.t;
    const f64 bottom = plane.At(x0, y0 + 1) + (plane.At(x0 + 1, y0 + 1) - plane.At(x0, y0 + 1)) * x.t;
    return top + (bottom - top) * y.t;
}

// std::floor of a point of the picture (far inside the range of a 64-bit integer), without the
// library call: the noise takes it several times for every pixel.
f64 Floor(f64 value)
{
    const f64 whole = static_cast<f64>(static_cast<i64>(value));
    return whole > value ? whole - 1 : whole;
}

// Smooth value noise in [0, 1) with the lattice every `scale` pixels.
f64 ValueNoise(f64 x, f64 y, f64 scale, u32 seed)
{
    const f64 fx = x / scale;
    const f64 fy = y / scale;
    const f64 wholeX = Floor(fx);
    const f64 wholeY = Floor(fy);
    const u32 ix = static_cast<u32>(wholeX);
    const u32 iy = static_cast<u32>(wholeY);
    const f64 tx = fx - wholeX;
    const f64 ty = fy - wholeY;
    const f64 sx = tx * tx * (3 - 2 * tx);
    const f64 sy = ty * ty * (3 - 2 * ty);
    const f64 a = PixelHash(ix, iy, seed);
    const f64 b = PixelHash(ix + 1, iy, seed);
    const f64 c = PixelHash(ix, iy + 1, seed);
    const f64 d = PixelHash(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// How much a kind's own pattern brightens or darkens the picture at a point (about 1).
f64 Pattern(u8 kind, f64 x, f64 y)
{
    const f64 broad = ValueNoise(x, y, 40, 11) - 0.5;
    // The fine grain only some kinds show.
    const auto grain = [x, y] { return PixelHash(static_cast<u32>(x), static_cast<u32>(y), 3) - 0.5; };
    switch (kind) {
    case 1: // tree crowns, each lit on its upper left
        return 0.86 + 0.28 * ValueNoise(x + 1.5, y + 1.5, 4, 21) + 0.05 * broad;
    case 4: // reeds
        return 0.97 + 0.06 * std::sin(x / 2.2 + 6 * ValueNoise(x, y, 12, 51)) + 0.04 * broad;
    case 2: // ridges
        return 0.97 + 0.08 * std::sin((x + 0.6 * y) / 11 + 4 * broad);
    case 3: // dunes
        return 0.98 + 0.04 * std::sin((y + 0.35 * x) / 6 + 5 * broad) + 0.02 * grain();
    case Sea: // waves
        return 0.98 + 0.06 * (ValueNoise(x, y * 3, 9, 31) - 0.5) + 0.02 * grain();
    default: // fields
        return 1.0 + 0.08 * broad + 0.03 * grain();
    }
}

f64 Channel(f64 value) { return std::clamp(value, 0.0, 255.0); }

// Per cell, its kind when the eight cells around it share it; otherwise Mixed (the cells on the
// rim, which have no ring of neighbours, are never asked).
constexpr u8 Mixed = 0xFF;

std::vector<u8> KindsNear(const std::vector<u8>& kinds)
{
    std::vector<u8> near(kinds.size(), Mixed);
    for (int gy = 1; gy + 1 < Cells; ++gy)
        for (int gx = 1; gx + 1 < Cells; ++gx) {
            const u8 kind = kinds[static_cast<size_t>(gy) * Cells + gx];
            bool shared = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    shared = shared && kinds[static_cast<size_t>(gy + dy) * Cells + gx + dx] == kind;
            near[static_cast<size_t>(gy) * Cells + gx] = shared ? kind : Mixed;
        }
    return near;
}

} // namespace

Rgba WorldTerrainColour(u8 kind) { return KindColours[std::min<size_t>(kind, KindColours.size() - 1)]; }

Canvas PaintWorldTile(const WorldTerrain& world, u32 column, u32 row)
{
    const i32 left = static_cast<i32>(column) * WorldTileSize;
    const i32 top = static_cast<i32>(row) * WorldTileSize;
    std::array<Plane, 3> colour;
    Plane sea;
    std::vector<u8> kinds(static_cast<size_t>(Cells) * Cells);
    for (int gy = 0; gy < Cells; ++gy)
        for (int gx = 0; gx < Cells; ++gx) {
            const u8 kind = world.KindAt(left + (gx - Margin) * Cell + Cell / 2, top + (gy - Margin) * Cell + Cell / 2);
            kinds[static_cast<size_t>(gy) * Cells + gx] = kind;
            for (int c = 0; c < 3; ++c)
                colour[c].At(gx, gy) = WorldTerrainColour(kind)[c];
            sea.At(gx, gy) = kind == Sea ? 1.0 : 0.0;
        }
    for (Plane& plane : colour)
        Blur(plane);
    Blur(sea);
    const std::vector<u8> near = KindsNear(kinds);
    static const std::array<Between, WorldTileSize> between = BetweenSamples();

    Canvas tile(WorldTileSize, WorldTileSize);
    for (int y = 0; y < WorldTileSize; ++y) {
        u8* out = tile.Row(y);
        for (int x = 0; x < WorldTileSize; ++x, out += 4) {
            // The kind's pattern follows the model's own edges, not the samples': where the cells
            // around disagree the model is asked for the pixel itself.
            const u8 shared = near[static_cast<size_t>(y / Cell + Margin) * Cells + x / Cell + Margin];
            const u8 kind = shared != Mixed ? shared : world.KindAt(left + x, top + y);
            const f64 wx = left + x;
            const f64 wy = top + y;
            std::array<f64, 3> rgb;
            const Between across = between[static_cast<size_t>(x)];
            const Between down = between[static_cast<size_t>(y)];
            for (int c = 0; c < 3; ++c)
                rgb[c] = Sample(colour[c], across, down);
            // A pale shore on the land along the sea.
            const f64 water = Sample(sea, across, down);
            if (kind != Sea && water > 0.02) {
                const f64 shore = std::min(1.0, water * 2.5);
                for (int c = 0; c < 3; ++c)
                    rgb[c] += (ShoreColour[c] - rgb[c]) * shore * 0.8;
            }
            // Pools among the reeds of the marshes, fading in at their rims.
            if (kind == 4) {
                const f64 pool = std::clamp((ValueNoise(wx, wy, 6, 41) - 0.76) * 6.0, 0.0, 0.4);
                for (int c = 0; c < 3; ++c)
                    rgb[c] += (MarshWater[c] - rgb[c]) * pool;
            }
            const f64 shade = Pattern(kind, wx, wy);
            for (int c = 0; c < 3; ++c)
                out[c] = RoundedByte(Channel(rgb[c] * shade));
            out[3] = 255;
        }
    }
    return tile;
}

} // namespace databuild
