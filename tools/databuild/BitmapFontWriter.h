#pragma once
// Turns rasterised glyphs into a bitmap font: one page texture with every glyph, and the font
// description in the BMFont XML layout ("info", "common", "pages"/"page", "chars"/"char",
// "kernings"/"kerning") that the engine's font reader takes.
#include "databuild/Canvas.h"
#include "databuild/FontRasteriser.h"

#include <string>

namespace databuild {

struct BitmapFont {
    std::string description;  // the XML text of the .fnt file
    Canvas page;              // the page texture, named pageFile in the description
};

// Glyphs keep padding free pixels between them. Throws BuildError when a value does not fit the
// layout's fields (sizes and advances 0..255, offsets and kerning -128..127) or the glyphs do not
// fit one 2048 x 2048 page (texts are drawn from the first page only).
BitmapFont MakeBitmapFont(const RasterFont& font, const std::string& pageFile, int padding);

} // namespace databuild
