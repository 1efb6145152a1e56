#pragma once
// Reads bitmap font descriptions in the BMFont XML layout. Only these elements count, wherever
// they stand in the document: "common" (lineHeight, base, scaleW, scaleH), "page" (file),
// "char" (id, x, y, width, height, xoffset, yoffset, xadvance) and "kerning" (first, second,
// amount). Values are integers cut to their field's width; a repeated "char" keeps the first
// record, a repeated "kerning" pair the last amount. Kerning characters are keyed by their low
// 8 bits, so only pairs within Latin-1 are meaningful.
#include "core/Types.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace Ostrel {

// Where a glyph lies in the page texture and how it sits on the line, in pixels.
struct FontGlyph {
    u16 x = 0;
    u16 y = 0;
    u8 width = 0;
    u8 height = 0;
    i8 xOffset = 0;
    i8 yOffset = 0;
    u8 xAdvance = 0;
};

struct FontTables {
    u8 lineHeight = 0;
    u8 base = 0;
    u16 scaleWidth = 0;   // page texture width in pixels
    u16 scaleHeight = 0;  // page texture height in pixels
    std::map<u16, FontGlyph> glyphs;
    std::map<u16, std::map<u16, i8>> kerning;  // first -> second -> amount
};

struct FontFileContents {
    FontTables tables;
    std::vector<std::string> pageFiles;  // in file order
};

// False, with the reason in error, for bytes that are not well-formed XML, an attribute that is
// not an integer or lies outside the 64-bit range, a character id outside 0..65535, or a glyph whose rectangle is not inside the
// page (scaleW x scaleH) or whose width or height passes 255.
bool ReadFontFile(const u8* data, std::size_t size, FontFileContents& out, std::string& error);

} // namespace Ostrel
