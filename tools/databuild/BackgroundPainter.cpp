/*
 * Turns one parsed recipe line into pixels on a canvas that already holds the layers beneath it.
 * PaintBackgroundLayer looks the keyword up in a table and hands the line to the matching painter,
 * or to the atlas shape drawing when the table has no entry. The painters check the line's keys
 * and read all its settings before they touch a pixel, so a rejected line leaves the picture as it
 * was. They share no state but the canvas, and their random look comes from hashed coordinates, so
 * the same line on the same canvas gives the same result.
 */
#include "databuild/BackgroundPainter.h"

#include "databuild/AtlasRecipe.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace databuild {

namespace {

constexpr f64 kPi = 3.14159265358979323846;

// Three numbers give an opaque colour, a fourth sets alpha. Fractions are cut, not rounded, so
// 127.9 becomes 127. The return indexes parts[0] to parts[2], so it relies on Fail not coming
// back.
Rgba ColourOf(const RecipeLine& line, const std::string& key)
{
    const std::vector<f64> parts = line.Numbers(key, 0, 255, {});
    if (parts.size() != 3 && parts.size() != 4)
        line.Fail("'" + line.keyword + "' needs " + key + "=r,g,b or r,g,b,a");
    return {static_cast<u8>(parts[0]), static_cast<u8>(parts[1]), static_cast<u8>(parts[2]),
            static_cast<u8>(parts.size() == 4 ? parts[3] : 255)};
}

// Mixes all four channels, alpha included. Clamping t holds the end colour outside the blend: 200
// to 100 gives 175 at t = 0.25 and stays 100 for any t above 1.
Rgba Mixed(Rgba a, Rgba b, f64 t)
{
    Rgba out;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<u8>(std::lround(a[i] + (b[i] - a[i]) * std::clamp(t, 0.0, 1.0)));
    return out;
}

f64 Hash(u32 x, u32 y, u32 seed) { return PixelHash(x, y, seed); }

void Sky(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"top", "bottom", "to"});
    const Rgba top = ColourOf(line, "top");
    const Rgba bottom = ColourOf(line, "bottom");
    const f64 to = line.Number("to", 1, 8192, picture.Height());
    // Rows from "to" downward clamp to the bottom colour. Pixels are overwritten rather than
    // blended, so a sky hides whatever was painted before it.
    for (int y = 0; y < picture.Height(); ++y) {
        // Neighbouring rows' colours alternate along the row, so that the long blend does not band.
        const Rgba colours[2] = {Mixed(top, bottom, (y + 0.5) / to), Mixed(top, bottom, (y + 1.5) / to)};
        u8* pixel = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x, pixel += 4) {
            // One pixel in five takes the next row's colour, and the pattern shifts by one each
            // row: x = 0, 5, 10 in row 0, then x = 1, 6, 11 in row 1.
            const Rgba& c = colours[((x * 7 + y * 3) % 5) == 0 ? 1 : 0];
            std::copy(c.begin(), c.end(), pixel);
        }
    }
}

void Sun(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"x", "y", "r", "colour", "glow"});
    const f64 cx = line.Number("x", -4096, 8192), cy = line.Number("y", -4096, 8192);
    const f64 radius = line.Number("r", 0, 4096);
    const f64 glow = line.Number("glow", 0, 4096, radius * 3);
    const Rgba colour = ColourOf(line, "colour");
    const f64 reach = std::max(radius, glow);
    // Only the box around the disc and halo is visited, clipped to the picture. A sun wholly
    // outside gives an empty range and paints nothing.
    const int x0 = std::max(0, static_cast<int>(cx - reach)), x1 = std::min(picture.Width(), static_cast<int>(cx + reach) + 1);
    const int y0 = std::max(0, static_cast<int>(cy - reach)), y1 = std::min(picture.Height(), static_cast<int>(cy + reach) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const f64 d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // A glow no larger than the radius means no halo, and the test also keeps the division
            // below from a zero or negative divisor.
            if (glow > radius && d < glow) {
                // Falls from 1 at the disc's edge to 0 at the glow radius, then is squared for a
                // soft tail. With r = 10 and glow = 30, a pixel at distance 20 has halo 0.5 and
                // weight 0.25 * 0.45 = 0.1125.
                const f64 halo = 1 - (d - radius) / (glow - radius);
                picture.Blend(x, y, colour, std::clamp(halo * halo * 0.45, 0.0, 1.0) * colour[3] / 255.0);
            }
            // The disc's edge fades over one pixel: full at radius - 0.5, half at the radius,
            // nothing at radius + 0.5.
            if (d < radius + 0.5)
                picture.Blend(x, y, colour, std::clamp(radius + 0.5 - d, 0.0, 1.0) * colour[3] / 255.0);
        }
}

// The ridge line: a sum of sines with seeded frequencies and phases, scaled to [0, 1].
std::vector<f64> Ridge(int width, int waves, u32 seed)
{
    std::vector<f64> ridge(static_cast<size_t>(width), 0.0);
    f64 total = 0;
    for (int k = 1; k <= waves; ++k) {
        // Each wave gets a frequency from k up to k + 0.9, and the hash's second argument keeps
        // frequency and phase independent of each other.
        const f64 frequency = k + Hash(k, 1, seed) * 0.9;
        const f64 phase = Hash(k, 2, seed) * 2 * kPi;
        const f64 amplitude = 1.0 / k;
        total += amplitude;
        for (int x = 0; x < width; ++x)
            ridge[static_cast<size_t>(x)] += amplitude * std::sin(2 * kPi * frequency * x / width + phase);
    }
    // The sum cannot exceed the total of the amplitudes, so dividing by it keeps the result in [0,
    // 1]. This needs at least one wave, which the caller's lower limit ensures.
    for (f64& value : ridge)
        value = 0.5 + 0.5 * value / total;
    return ridge;
}

void Hills(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"base", "height", "waves", "seed", "colour", "shade"});
    const f64 base = line.Number("base", -4096, 8192);
    const f64 height = line.Number("height", 0, 4096);
    const std::vector<f64> ridge = Ridge(picture.Width(), static_cast<int>(line.Number("waves", 1, 12)),
                                         static_cast<u32>(line.Number("seed", 0, 1000000)));
    const Rgba colour = ColourOf(line, "colour");
    const Rgba shade = line.values.count("shade") ? ColourOf(line, "shade") : colour;
    // The fill blends from colour at the highest crest down to shade at the bottom, row by row.
    const f64 crest = base - height;
    std::vector<Rgba> rows(static_cast<size_t>(picture.Height()));
    // The lower limit of 1 keeps the divisor positive when the crest lies at or below the
    // picture's bottom edge.
    for (int y = 0; y < picture.Height(); ++y)
        rows[static_cast<size_t>(y)] = Mixed(colour, shade, (y - crest) / std::max(1.0, picture.Height() - crest));
    for (int x = 0; x < picture.Width(); ++x) {
        const f64 top = base - height * ridge[static_cast<size_t>(x)];
        // Starts at the row the ridge cuts through, which is only partly covered: top = 100.3
        // starts at row 100 with coverage 0.7, and row 101 is full.
        const int first = std::max(0, static_cast<int>(std::floor(top)));
        for (int y = first; y < picture.Height(); ++y) {
            const Rgba& c = rows[static_cast<size_t>(y)];
            const f64 coverage = std::clamp(y + 1 - top, 0.0, 1.0);
            // Fully covered opaque pixels are simply copied. The ridge's edge row and translucent
            // colours have to mix with what lies behind.
            if (coverage >= 1.0 && c[3] == 255)
                std::copy(c.begin(), c.end(), picture.Row(y) + static_cast<size_t>(x) * 4);
            else
                picture.Blend(x, y, c, coverage * c[3] / 255.0);
        }
    }
}

void Water(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"top", "colour", "shine"});
    const int top = std::max(0, static_cast<int>(line.Number("top", 0, 8192)));
    const Rgba colour = ColourOf(line, "colour");
    const Rgba shine = line.values.count("shine") ? ColourOf(line, "shine") : Rgba{255, 255, 255, 60};
    const f64 alpha = colour[3] / 255.0;
    // Tints the existing picture and leaves its alpha alone. Adding 0.5 before the cast rounds to
    // nearest, as the mixed value is not negative.
    for (int y = top; y < picture.Height(); ++y) {
        u8* pixel = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x, pixel += 4)
            for (int i = 0; i < 3; ++i)
                pixel[i] = static_cast<u8>(pixel[i] + (colour[i] - pixel[i]) * alpha + 0.5);
    }
    // Ripples: short light strokes, one per 48-pixel cell on every third row, at seeded places.
    for (int y = top + 2; y < picture.Height(); y += 3)
        for (int cell = 0; cell * 48 < picture.Width(); ++cell) {
            // About half the cells stay empty. The seeds 5, 6 and 8 are fixed and give separate
            // numbers for presence, start and length, so ripples depend only on cell, row and the
            // water's extent.
            if (Hash(cell, y, 5) < 0.5)
                continue;
            const int x0 = cell * 48 + static_cast<int>(Hash(cell, y, 6) * 32);
            // Strokes lengthen toward the bottom, from 6 pixels to at most 19. Halfway down, a
            // hash of 0.5 gives 6 + 3 = 9.
            const int length = 6 + static_cast<int>(Hash(cell, y, 8) * 14 * (y - top) / std::max(1, picture.Height() - top));
            for (int x = x0; x < x0 + length; ++x)
                picture.Blend(x, y, shine, shine[3] / 255.0);
        }
}

void Stars(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"count", "seed", "colour", "below"});
    const int count = static_cast<int>(line.Number("count", 0, 100000));
    const u32 seed = static_cast<u32>(line.Number("seed", 0, 1000000));
    const f64 below = line.Number("below", 0, 8192, picture.Height());
    const Rgba colour = ColourOf(line, "colour");
    // A star depends on its index and the seed, not on the count, so raising the count keeps the
    // existing stars and adds more.
    for (int i = 0; i < count; ++i) {
        const int x = static_cast<int>(Hash(i, 11, seed) * picture.Width());
        const int y = static_cast<int>(Hash(i, 13, seed) * below);
        const f64 brightness = 0.35 + 0.65 * Hash(i, 17, seed);
        picture.Blend(x, y, colour, brightness * colour[3] / 255.0);
    }
}

void Grid(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"spacing", "colour"});
    const int spacing = static_cast<int>(line.Number("spacing", 4, 4096));
    const Rgba colour = ColourOf(line, "colour");
    const f64 alpha = colour[3] / 255.0;
    for (int y = 0; y < picture.Height(); ++y) {
        // On a grid row every pixel is drawn, on other rows only the columns. Crossings are thus
        // blended once and do not come out stronger than the lines.
        const int step = y % spacing == 0 ? 1 : spacing;
        for (int x = 0; x < picture.Width(); x += step)
            picture.Blend(x, y, colour, alpha);
    }
}

void Vignette(const RecipeLine& line, Canvas& picture)
{
    line.CheckKeys({"strength"});
    const f64 strength = line.Number("strength", 0, 1);
    const f64 cx = picture.Width() / 2.0, cy = picture.Height() / 2.0;
    const f64 corner = std::hypot(cx, cy);
    for (int y = 0; y < picture.Height(); ++y) {
        u8* pixel = picture.Row(y);
        for (int x = 0; x < picture.Width(); ++x, pixel += 4) {
            // Darkening grows with the squared distance from the centre. At strength 0.5 the
            // factor is 1 in the middle, 0.875 halfway to a corner and 0.5 at the corner.
            const f64 keep = 1.0 - strength * ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (corner * corner);
            for (int i = 0; i < 3; ++i)
                pixel[i] = static_cast<u8>(pixel[i] * keep + 0.5);
        }
    }
}

using LayerPainter = void (*)(const RecipeLine&, Canvas&);

struct LayerKind {
    const char* keyword;
    LayerPainter paint;
};

// A new layer needs its painter and an entry here. These keywords are tried first, so they win
// over an atlas shape of the same name.
constexpr LayerKind kLayers[] = {
    {"sky", &Sky},     {"sun", &Sun},   {"hills", &Hills},       {"water", &Water},
    {"stars", &Stars}, {"grid", &Grid}, {"vignette", &Vignette},
};

} // namespace

void PaintBackgroundLayer(const RecipeLine& line, Canvas& picture)
{
    for (const LayerKind& kind : kLayers)
        if (line.keyword == kind.keyword) {
            kind.paint(line, picture);
            return;
        }
    if (!IsRecipeShape(line))
        line.Fail("unknown keyword '" + line.keyword + "'");
    DrawRecipeShape(line, picture);
}

} // namespace databuild
