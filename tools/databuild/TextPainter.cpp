/*
 * Draws lines of text by blending glyph pictures onto a canvas at a moving pen position. DrawText
 * and the two measuring functions get their font from FontFor, which rasterises it on first use
 * and shares it between threads. Measuring and drawing add up the same glyph advances, so aligned
 * text ends where its width says.
 */
#include "databuild/TextPainter.h"

#include "databuild/FontRasteriser.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace databuild {

namespace {

constexpr const char* RegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* BoldFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr u32 FirstPrintable = 0x20;
constexpr u32 LastPrintable = 0x7E;

// Glyphs of printable ASCII indexed by character - FirstPrintable. Pictures are painted on several
// threads; a font, once made, stays where it is.
const RasterFont& FontFor(const TextStyle& style)
{
    static std::mutex lock;
    static std::map<std::pair<TextFace, int>, RasterFont> fonts;
    // The lock is held while a font is being made, so two threads cannot make the same one; a
    // thread wanting another font waits too.
    const std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_pair(style.face, style.size);
    auto found = fonts.find(key);
    if (found != fonts.end())
        return found->second;
    RasterRequest request;
    request.facePath = style.face == TextFace::Bold ? BoldFace : RegularFace;
    request.pixelSize = style.size;
    for (u32 c = FirstPrintable; c <= LastPrintable; ++c)
        request.required.push_back(c);
    request.kerningLimit = 0;
    // Adding to a std::map does not move its entries, so the reference stays good after the lock
    // is released. If rasterising throws, nothing is stored and the next call tries again.
    return fonts.emplace(key, RasteriseFont(request)).first->second;
}

const RasterGlyph& GlyphOf(const RasterFont& font, char c)
{
    const u32 code = static_cast<u8>(c);
    // Index 0 is the space. The text is taken byte by byte, so a two-byte UTF-8 letter advances by
    // two spaces.
    const u32 index = code >= FirstPrintable && code <= LastPrintable ? code - FirstPrintable : 0;
    return font.glyphs[index];
}

void DrawGlyphs(Canvas& canvas, const RasterFont& font, const std::string& text, int x, int y, Rgba colour)
{
    int pen = x;
    for (char c : text) {
        const RasterGlyph& glyph = GlyphOf(font, c);
        const Canvas& picture = glyph.picture;
        for (int row = 0; row < picture.Height(); ++row)
            for (int column = 0; column < picture.Width(); ++column)
                if (const u8 coverage = picture.Get(column, row)[3])
                    canvas.Blend(pen + glyph.xOffset + column, y + glyph.yOffset + row, colour, coverage / 255.0);
        pen += glyph.xAdvance;
    }
}

} // namespace

std::vector<std::string> PainterFaces()
{
    return {RegularFace, BoldFace};
}

int TextWidth(const std::string& text, const TextStyle& style)
{
    const RasterFont& font = FontFor(style);
    int width = 0;
    for (char c : text)
        width += GlyphOf(font, c).xAdvance;
    return width;
}

int TextLineHeight(const TextStyle& style)
{
    return FontFor(style).lineHeight;
}

void DrawText(Canvas& canvas, const std::string& text, f64 x, f64 y, const TextStyle& style)
{
    const RasterFont& font = FontFor(style);
    f64 left = x;
    if (style.align != TextAlign::Left) {
        const f64 width = TextWidth(text, style);
        // Centred at x = 100, a text 31 wide starts at 84.5, which lround takes to 85.
        left -= style.align == TextAlign::Centre ? width / 2 : width;
    }
    const int px = static_cast<int>(std::lround(left));
    const int py = static_cast<int>(std::lround(y));
    // The shadow goes first so that the text covers it where they overlap.
    if (style.shadow[3] != 0)
        DrawGlyphs(canvas, font, text, px + 1, py + 1, style.shadow);
    DrawGlyphs(canvas, font, text, px, py, style.colour);
}

} // namespace databuild
