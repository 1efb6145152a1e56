#pragma once
// Lays a 16-bit text out with a bitmap font into a mesh of textured quads, one per glyph, in
// integer pixels against a 2D camera: line breaks at newline or backslash-n, kerning, optional
// word wrapping inside a box, then horizontal and vertical alignment in the box. String2D runs it
// whenever its text, font or layout settings changed.
#include "core/Colour.h"
#include "core/Types.h"
#include "core/Vector2.h"
#include "scene2d/Font.h"
#include "scene2d/VertexMemoryBuffer.h"

#include <vector>

namespace Ostrel::Graphics2D {

// Layout flags. Bits 3 (left) and 6 (top) are set by some callers and, like every other bit not
// named here, change nothing.
enum TextLayoutFlag : u32 {
    WrapWords = 1,             // break lines at spaces to fit the box width
    AlignLeftFlag = 8,         // no effect
    CentreHorizontally = 16,   // centre each line in the box width
    AlignRight = 32,           // align each line to the right of the box width
    AlignTopFlag = 64,         // no effect
    CentreVertically = 128,    // centre the block of lines in the box height
    AlignBottom = 256,         // align the block to the bottom of the box
};

// One laid-out line: its width and pen y in pixels and the glyphs [firstGlyph, endGlyph).
struct TextLine {
    i32 width = 0;
    i32 penY = 0;
    u32 firstGlyph = 0;
    u32 endGlyph = 0;
};

// How pixels map to world units: the renderer's width W (whole pixels) and height H, and the 2D
// camera's view box.
struct PixelFrame {
    f32 width = 0.0f;
    f32 height = 0.0f;
    f32 left = 0.0f;
    f32 right = 0.0f;
    f32 bottom = 0.0f;
    f32 top = 0.0f;

    // A world length in whole pixels (W x L / (right - left), truncated toward zero; lengths that
    // came from whole pixel counts give those counts back despite float rounding).
    i32 ToPixels(f32 worldLength) const;
    f32 WorldPerPixelX() const { return (right - left) / width; }
    f32 WorldPerPixelY() const { return (bottom - top) / height; }
};

struct TextLayoutRequest {
    const char16_t* text = nullptr;
    u32 length = 0;
    const Font* font = nullptr;
    PixelFrame frame;
    Vector2 origin;          // where the first line starts, world units
    f32 boxWidth = 0.0f;     // world units; 0 means no box in that direction
    f32 boxHeight = 0.0f;
    u32 flags = 0;
    Colour colour;
};

struct TextLayoutResult {
    u32 glyphVertices = 0;   // vertices written (4 per placed glyph)
    std::vector<TextLine> lines;
    f32 textWidth = 0.0f;    // world units: the widest line
    f32 textHeight = 0.0f;   // world units: line count x line height
};

// Resets the mesh to 4 vertices per character and fills it: glyph g at vertices 4g .. 4g+3.
// The request must have a font and at least one character.
TextLayoutResult LayOutText(const TextLayoutRequest& request, VertexPositionColorTexture_MemoryBuffer& mesh);

} // namespace Ostrel::Graphics2D
