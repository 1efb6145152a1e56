/*
 * Lays the glyph pictures of a font out on one page and describes the result as XML.
 * MakeBitmapFont checks the numbers, has the pictures packed, pastes them onto the page, and then
 * writes header, glyph list and kerning from the same positions. Glyphs, sizes and positions are
 * tied together by index alone, so they must keep one order from start to end.
 */
#include "databuild/BitmapFontWriter.h"

#include "databuild/BuildError.h"
#include "databuild/RectanglePacker.h"

#include <pugixml.hpp>

#include <sstream>

namespace databuild {

namespace {

constexpr int kMaxPage = 2048;

// Both ends are allowed: against 0 .. 255 a value of 255 passes and 256 throws.
void CheckRange(const std::string& what, int value, int low, int high)
{
    if (value < low || value > high)
        throw BuildError(what + " = " + std::to_string(value) + " does not fit " + std::to_string(low) + " .. " +
                         std::to_string(high));
}

void CheckGlyph(const RasterGlyph& glyph, const std::string& pageFile)
{
    const std::string where = pageFile + ": glyph " + std::to_string(glyph.id) + " ";
    CheckRange(where + "width", glyph.picture.Width(), 0, 255);
    CheckRange(where + "height", glyph.picture.Height(), 0, 255);
    CheckRange(where + "xoffset", glyph.xOffset, -128, 127);
    CheckRange(where + "yoffset", glyph.yOffset, -128, 127);
    CheckRange(where + "xadvance", glyph.xAdvance, 0, 255);
    // Ids must fit 16 bits, so a glyph for U+1F600 (128512) is refused, being above 65535.
    CheckRange(where + "id", static_cast<int>(glyph.id), 0, 0xFFFF);
}

// append_attribute adds without looking for an attribute of the same name, so set each name once
// per node. Attributes appear in the text in the order of the calls.
template <class T>
void Set(pugi::xml_node node, const char* name, T value)
{
    node.append_attribute(name) = value;
}

// The page must already have its final size, since scaleW and scaleH are read from it. The single
// page gets id 0, which each glyph written by WriteChars refers to.
void WriteHeader(pugi::xml_node root, const RasterFont& font, const Canvas& page, const std::string& pageFile)
{
    pugi::xml_node info = root.append_child("info");
    Set(info, "face", font.faceName.c_str());
    Set(info, "size", font.size);
    Set(info, "unicode", 1);
    Set(info, "smooth", 1);
    Set(info, "aa", 1);
    pugi::xml_node common = root.append_child("common");
    Set(common, "lineHeight", font.lineHeight);
    Set(common, "base", font.base);
    Set(common, "scaleW", page.Width());
    Set(common, "scaleH", page.Height());
    Set(common, "pages", 1);
    Set(common, "packed", 0);
    pugi::xml_node pageNode = root.append_child("pages").append_child("page");
    Set(pageNode, "id", 0);
    Set(pageNode, "file", pageFile.c_str());
}

void WriteChars(pugi::xml_node root, const RasterFont& font, const std::vector<PackPosition>& positions)
{
    pugi::xml_node chars = root.append_child("chars");
    Set(chars, "count", static_cast<unsigned>(font.glyphs.size()));
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const RasterGlyph& glyph = font.glyphs[i];
        // A glyph without a picture still gets its entry, because its xadvance moves the pen. It
        // takes no room on the page, so its position is written as 0, 0.
        const bool empty = glyph.picture.Width() == 0;
        pugi::xml_node node = chars.append_child("char");
        Set(node, "id", glyph.id);
        Set(node, "x", empty ? 0 : positions[i].x);
        Set(node, "y", empty ? 0 : positions[i].y);
        Set(node, "width", glyph.picture.Width());
        Set(node, "height", glyph.picture.Height());
        Set(node, "xoffset", glyph.xOffset);
        Set(node, "yoffset", glyph.yOffset);
        Set(node, "xadvance", glyph.xAdvance);
        Set(node, "page", 0);
        Set(node, "chnl", 15);
    }
}

void WriteKerning(pugi::xml_node root, const RasterFont& font, const std::string& pageFile)
{
    pugi::xml_node kernings = root.append_child("kernings");
    Set(kernings, "count", static_cast<unsigned>(font.kerning.size()));
    for (const RasterKerning& pair : font.kerning) {
        // This range is tested only here, after the page is drawn; a bad amount throws, and the
        // caller gets no font at all.
        CheckRange(pageFile + ": kerning amount", pair.amount, -128, 127);
        pugi::xml_node node = kernings.append_child("kerning");
        Set(node, "first", pair.first);
        Set(node, "second", pair.second);
        Set(node, "amount", pair.amount);
    }
}

} // namespace

BitmapFont MakeBitmapFont(const RasterFont& font, const std::string& pageFile, int padding)
{
    CheckRange(pageFile + ": lineHeight", font.lineHeight, 1, 255);
    CheckRange(pageFile + ": base", font.base, 0, 255);
    std::vector<PackSize> sizes;
    // Glyphs with no picture are handed to the packer too; leaving them out would shift the
    // positions of the glyphs behind them.
    for (const RasterGlyph& glyph : font.glyphs) {
        CheckGlyph(glyph, pageFile);
        sizes.push_back({glyph.picture.Width(), glyph.picture.Height()});
    }
    const PackResult packed = PackRectangles(sizes, padding, kMaxPage, pageFile);

    BitmapFont out;
    out.page = Canvas(packed.pageWidth, packed.pageHeight);
    for (size_t i = 0; i < font.glyphs.size(); ++i)
        out.page.Paste(font.glyphs[i].picture, packed.positions[i].x, packed.positions[i].y);

    pugi::xml_document document;
    // The declaration has to come before the root element. Since the document holds its own,
    // pugixml does not add a default one on saving.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = document.append_child("font");
    WriteHeader(root, font, out.page, pageFile);
    WriteChars(root, font, packed.positions);
    WriteKerning(root, font, pageFile);
    std::ostringstream text;
    document.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
    out.description = text.str();
    return out;
}

} // namespace databuild
