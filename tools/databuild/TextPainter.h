#pragma once
// Texts drawn into builder pictures: button captions, the labels of placeholder frames and the
// screen names on backgrounds. Glyphs come from the DejaVu faces through FreeType, rasterised once
// per face and size and kept for the rest of the build; only printable ASCII is drawn (anything
// else advances like a space).
#include "databuild/Canvas.h"

#include <string>
#include <vector>

namespace databuild {

enum class TextFace { Regular, Bold };
enum class TextAlign { Left, Centre, Right };

struct TextStyle {
    int size = 12;  // pixel height of the face
    Rgba colour{255, 255, 255, 255};
    TextFace face = TextFace::Regular;
    TextAlign align = TextAlign::Left;
    Rgba shadow{0, 0, 0, 0};  // drawn one pixel down and right first when not transparent
};

// The font files the texts are drawn with.
std::vector<std::string> PainterFaces();
// Pen advance of the whole text in pixels.
int TextWidth(const std::string& text, const TextStyle& style);
// The face's line height in pixels.
int TextLineHeight(const TextStyle& style);
// Draws the text with its line's top at y; x is its left end, centre or right end by the style's
// alignment. Throws BuildError when the face cannot be read.
void DrawText(Canvas& canvas, const std::string& text, f64 x, f64 y, const TextStyle& style);

} // namespace databuild
