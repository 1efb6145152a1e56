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
    {88, 132, 112, 255},  // 4 marsh and river land
    {38, 70, 122, 255},   // 5 sea
}};
constexpr std::array<f64, 3> ShoreColour = {206, 192, 146};
constexpr std::array<f64, 3> MarshWater = {70, 112, 140};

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

// The plane's value at a pixel of the tile, between the samples.
f64 Sample(const Plane& plane, f64 px, f64 py)
{
    const f64 fx = px / Cell + Margin - 0.5;
    const f64 fy = py / Cell + Margin - 0.5;
    const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, Cells - 2);
    const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, Cells - 2);
    const f64 tx = std::clamp(fx - x0, 0.0, 1.0);
    const f64 ty = std::clamp(fy - y0, 0.0, 1.0);
    const f64 top = plane.At(x0, y0) + (plane.At(x0 + 1, y0) - plane.At(x0, y0)) * tx;
    const f64 bottom = plane.At(x0, y0 + 1) + (plane.At(x0 + 1, y0 + 1) - plane.At(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Smooth value noise in [0, 1) with the lattice every `scale` pixels.
f64 ValueNoise(f64 x, f64 y, f64 scale, u32 seed)
{
    const f64 fx = x / scale;
    const f64 fy = y / scale;
    const u32 ix = static_cast<u32>(std::floor(fx));
    const u32 iy = static_cast<u32>(std::floor(fy));
    const f64 tx = fx - std::floor(fx);
    const f64 ty = fy - std::floor(fy);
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
    const f64 grain = PixelHash(static_cast<u32>(x), static_cast<u32>(y), 3) - 0.5;
    switch (kind) {
    case 1: // tree crowns, each lit on its upper left
        return 0.86 + 0.28 * ValueNoise(x + 1.5, y + 1.5, 4, 21) + 0.05 * broad;
    case 4: // reeds
        return 0.97 + 0.06 * std::sin(x / 2.2 + 6 * ValueNoise(x, y, 12, 51)) + 0.04 * broad;
    case 2: // ridges
        return 0.97 + 0.08 * std::sin((x + 0.6 * y) / 11 + 4 * broad);
    case 3: // dunes
        return 0.98 + 0.04 * std::sin((y + 0.35 * x) / 6 + 5 * broad) + 0.02 * grain;
    case Sea: // waves
        return 0.98 + 0.06 * (ValueNoise(x, y * 3, 9, 31) - 0.5) + 0.02 * grain;
    default: // fields
        return 1.0 + 0.08 * broad + 0.03 * grain;
    }
}

f64 Channel(f64 value) { return std::clamp(value, 0.0, 255.0); }

// The kind of the cell when the eight cells around it share it; otherwise exact().
template <class Exact>
u8 KindNear(const std::vector<u8>& kinds, int gx, int gy, Exact exact)
{
    const u8 kind = kinds[static_cast<size_t>(gy) * Cells + gx];
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (kinds[static_cast<size_t>(gy + dy) * Cells + gx + dx] != kind)
                return exact();
    return kind;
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

    Canvas tile(WorldTileSize, WorldTileSize);
    for (int y = 0; y < WorldTileSize; ++y) {
        u8* out = tile.Row(y);
        for (int x = 0; x < WorldTileSize; ++x, out += 4) {
            // The kind's pattern follows the model's own edges, not the samples': where the cells
            // around disagree the model is asked for the pixel itself.
            const u8 kind = KindNear(kinds, x / Cell + Margin, y / Cell + Margin, [&] { return world.KindAt(left + x, top + y); });
            const f64 wx = left + x;
            const f64 wy = top + y;
            std::array<f64, 3> rgb;
            for (int c = 0; c < 3; ++c)
                rgb[c] = Sample(colour[c], x + 0.5, y + 0.5);
            // A pale shore on the land along the sea.
            const f64 water = Sample(sea, x + 0.5, y + 0.5);
            if (kind != Sea && water > 0.02) {
                const f64 shore = std::min(1.0, water * 2.5);
                for (int c = 0; c < 3; ++c)
                    rgb[c] += (ShoreColour[c] - rgb[c]) * shore * 0.8;
            }
            // Pools among the reeds of the marshes, fading in at their rims.
            if (kind == 4) {
                const f64 pool = std::clamp((ValueNoise(wx, wy, 6, 41) - 0.7) * 8.0, 0.0, 0.6);
                for (int c = 0; c < 3; ++c)
                    rgb[c] += (MarshWater[c] - rgb[c]) * pool;
            }
            const f64 shade = Pattern(kind, wx, wy);
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<u8>(std::lround(Channel(rgb[c] * shade)));
            out[3] = 255;
        }
    }
    return tile;
}

} // namespace databuild
