/*
 * Opens a font face with FreeType and turns the wanted characters into pictures, metrics and
 * kerning pairs. FaceRasteriser's constructor opens the library and the face and sets the size;
 * Run then settles the character set, renders each glyph and collects the kerning. They share one
 * face, whose glyph slot is overwritten by each load, so Render copies what it needs before the
 * next.
 */
#include "databuild/FontRasteriser.h"

#include "databuild/BuildError.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace databuild {

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

std::string Hex(u32 character)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", character);
    return text;
}

int Pixels(FT_Pos value26Dot6)
{
    // FreeType counts in 64ths of a pixel, and std::lround takes halves away from zero: 96 becomes
    // 2 and -96 becomes -2.
    return static_cast<int>(std::lround(static_cast<f64>(value26Dot6) / 64.0));
}

// Coverage of the rendered glyph as white pixels.
Canvas CoveragePicture(const FT_Bitmap& bitmap)
{
    Canvas picture(static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows));
    for (unsigned row = 0; row < bitmap.rows; ++row)
        for (unsigned column = 0; column < bitmap.width; ++column) {
            // Rows lie pitch bytes apart, which can differ from the width. The cast keeps the
            // product signed, as pitch can be negative.
            const u8 coverage = bitmap.buffer[static_cast<std::ptrdiff_t>(row) * bitmap.pitch + column];
            picture.Set(static_cast<int>(column), static_cast<int>(row), {255, 255, 255, coverage});
        }
    return picture;
}

// The glyph over a black halo: the coverage spread by width pixels. The picture grows by width on
// every side.
Canvas Outlined(const Canvas& glyph, int width)
{
    Canvas out(glyph.Width() + 2 * width, glyph.Height() + 2 * width);
    // The extra half sets how round the halo is: width 1 reaches the diagonal (1.41 <= 1.5), width
    // 2 takes (2, 1) at 2.24 but leaves out (2, 2) at 2.83.
    const f64 reach = width + 0.5;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            u8 halo = 0;
            for (int dy = -width; dy <= width; ++dy)
                for (int dx = -width; dx <= width; ++dx)
                    if (std::hypot(dx, dy) <= reach)
                        halo = std::max(halo, glyph.Get(x - width + dx, y - width + dy)[3]);
            out.Set(x, y, {0, 0, 0, halo});
            out.Blend(x, y, {255, 255, 255, 255}, glyph.Get(x - width, y - width)[3] / 255.0);
        }
    return out;
}

class FaceRasteriser {
public:
    explicit FaceRasteriser(const RasterRequest& request) : request_(request)
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library))
            throw BuildError("cannot start FreeType");
        // The handle takes the library only after a successful start, and frees it if a later line
        // of this constructor throws.
        library_.reset(library);
        FT_Face face = nullptr;
        if (FT_New_Face(library, request.facePath.c_str(), 0, &face))
            throw BuildError("cannot read the font face " + request.facePath);
        face_.reset(face);
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.pixelSize)))
            throw BuildError(request.facePath + ": cannot use pixel size " + std::to_string(request.pixelSize));
    }

    RasterFont Run()
    {
        RasterFont font;
        font.faceName = std::string(face_->family_name ? face_->family_name : "") + " " +
                        (face_->style_name ? face_->style_name : "");
        font.size = request_.pixelSize;
        font.lineHeight = Pixels(face_->size->metrics.height);
        font.base = Pixels(face_->size->metrics.ascender);
        // The set sorts the characters and drops repeats, so one that is both required and
        // optional is rendered once.
        std::set<u32> characters(request_.required.begin(), request_.required.end());
        // Index 0 means the face has no such glyph: an error for a required character, while an
        // optional one is left out.
        for (u32 character : request_.required)
            if (!FT_Get_Char_Index(face_.get(), character))
                throw BuildError(request_.facePath + " has no glyph for " + Hex(character));
        for (u32 character : request_.optional)
            if (FT_Get_Char_Index(face_.get(), character))
                characters.insert(character);
        for (u32 character : characters)
            font.glyphs.push_back(Render(character, font.base));
        font.kerning = Kerning(characters);
        return font;
    }

private:
    RasterGlyph Render(u32 character, int base)
    {
        if (FT_Load_Char(face_.get(), character, FT_LOAD_RENDER))
            throw BuildError(request_.facePath + ": cannot render " + Hex(character));
        const FT_GlyphSlot slot = face_->glyph;
        RasterGlyph glyph;
        glyph.id = character;
        glyph.xAdvance = Pixels(slot->advance.x);
        // A space still needs its advance, but a Canvas must not be made with size 0.
        if (slot->bitmap.width == 0 || slot->bitmap.rows == 0)
            return glyph;
        glyph.picture = CoveragePicture(slot->bitmap);
        glyph.xOffset = slot->bitmap_left;
        // bitmap_top counts up from the baseline, yOffset down from the line's top: base 20 and
        // top 14 give 6. An outline of 2 then makes it 4, so the glyph itself stays in place.
        glyph.yOffset = base - slot->bitmap_top;
        if (request_.outline > 0) {
            glyph.picture = Outlined(glyph.picture, request_.outline);
            glyph.xOffset -= request_.outline;
            glyph.yOffset -= request_.outline;
        }
        return glyph;
    }

    std::vector<RasterKerning> Kerning(const std::set<u32>& characters)
    {
        std::vector<RasterKerning> pairs;
        if (!FT_HAS_KERNING(face_.get()))
            return pairs;
        for (u32 first : characters)
            for (u32 second : characters) {
                if (first > request_.kerningLimit || second > request_.kerningLimit)
                    continue;
                FT_Vector delta{};
                FT_Get_Kerning(face_.get(), FT_Get_Char_Index(face_.get(), first),
                               FT_Get_Char_Index(face_.get(), second), FT_KERNING_DEFAULT, &delta);
                // Pairs whose kerning comes to 0 pixels are left out of the list.
                if (const int amount = Pixels(delta.x))
                    pairs.push_back({first, second, amount});
            }
        return pairs;
    }

    const RasterRequest& request_;
    // Declared before face_ so that it is destroyed after it: FT_Done_FreeType also frees the
    // library's faces, and closing a face after that would touch freed memory.
    LibraryHandle library_;
    FaceHandle face_;
};

} // namespace

RasterFont RasteriseFont(const RasterRequest& request)
{
    return FaceRasteriser(request).Run();
}

} // namespace databuild
