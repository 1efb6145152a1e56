#pragma once
// Renders the glyphs of a TrueType face at one pixel size with FreeType: white pictures whose
// alpha is the glyph's coverage (texts are tinted by their colour when drawn), optionally with a
// dark outline, plus the metrics and kerning a bitmap font file needs.
#include "databuild/Canvas.h"

#include <string>
#include <vector>

namespace databuild {

struct RasterGlyph {
    u32 id = 0;           // the character
    Canvas picture;       // empty (0 x 0) for glyphs without pixels, such as the space
    int xOffset = 0;      // from the pen to the picture's left edge
    int yOffset = 0;      // from the line's top to the picture's top edge
    int xAdvance = 0;     // pen movement after the glyph
};

struct RasterKerning {
    u32 first = 0;
    u32 second = 0;
    int amount = 0;  // pixels added to the pen between the two
};

struct RasterFont {
    std::string faceName;  // family and style, for the font file's info line
    int size = 0;
    int lineHeight = 0;
    int base = 0;  // from the line's top to the baseline
    std::vector<RasterGlyph> glyphs;      // in character order
    std::vector<RasterKerning> kerning;   // in (first, second) order
};

struct RasterRequest {
    std::string facePath;
    int pixelSize = 0;
    int outline = 0;                      // width of the dark outline in pixels, 0 for none
    std::vector<u32> required;            // characters the face must have
    std::vector<u32> optional;            // characters taken when the face has them
    u32 kerningLimit = 0xFF;              // kerning pairs only between characters up to this one
};

// Throws BuildError when the face cannot be read or lacks a required character.
RasterFont RasteriseFont(const RasterRequest& request);

} // namespace databuild
