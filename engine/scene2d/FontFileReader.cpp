/*
 * Parses a BMFont XML file with pugixml into line metrics, glyphs, kerning pairs and page file
 * names. ReadTree walks the elements and ReadElement picks a handler by the element's name alone,
 * so it does not matter how they are nested. Glyph rectangles are gathered on the way and checked
 * last, because the page size may be given after the glyphs. The first failure ends the read with
 * a reason in error, and out keeps what was filled before it.
 */
#include "scene2d/FontFileReader.h"

#include <pugixml.hpp>

#include <charconv>
#include <cstring>

namespace Ostrel {

namespace {

struct ReadState {
    // Both references point at the caller's objects, so a ReadState must not outlive the
    // ReadFontFile call that creates it.
    FontFileContents& out;
    std::string& error;
    // Glyph rectangles as written, checked against the page once the whole file is read.
    struct Rectangle {
        // Held in 64 bits because the glyph's own fields are narrower: a width of 300 becomes 44
        // in a u8 and would pass the check against the page.
        i64 id, x, y, width, height;
    };
    std::vector<Rectangle> rectangles;
};

bool Reject(std::string& error, const std::string& reason)
{
    error = reason;
    return false;
}

// The attribute as an integer; 0 when absent. False for text that is not a whole integer.
bool ReadInt(const pugi::xml_node& node, const char* name, i64& value, std::string& error)
{
    value = 0;
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return true;
    const char* text = attribute.value();
    const char* end = text + std::strlen(text);
    const auto result = std::from_chars(text, end, value);
    // from_chars stops at the first character it cannot use, so the whole text counts as a number
    // only when ptr reaches the end: "12" is taken, "12px" is not. Leading spaces and a plus sign
    // are refused too, as is an empty value.
    if (result.ec != std::errc() || result.ptr != end || text == end)
        return Reject(error, std::string("\"") + node.name() + "\" attribute " + name + "=\"" + text +
                                 (result.ec == std::errc::result_out_of_range ? "\" is outside the 64-bit range"
                                                                              : "\" is not an integer"));
    return true;
}

bool ReadCommon(const pugi::xml_node& node, ReadState& state)
{
    i64 lineHeight = 0, base = 0, scaleW = 0, scaleH = 0;
    if (!ReadInt(node, "lineHeight", lineHeight, state.error) || !ReadInt(node, "base", base, state.error) ||
        !ReadInt(node, "scaleW", scaleW, state.error) || !ReadInt(node, "scaleH", scaleH, state.error))
        return false;
    FontTables& tables = state.out.tables;
    tables.lineHeight = static_cast<u8>(lineHeight);
    tables.base = static_cast<u8>(base);
    tables.scaleWidth = static_cast<u16>(scaleW);
    tables.scaleHeight = static_cast<u16>(scaleH);
    return true;
}

bool ReadChar(const pugi::xml_node& node, ReadState& state)
{
    i64 id = 0, x = 0, y = 0, width = 0, height = 0, xOffset = 0, yOffset = 0, xAdvance = 0;
    if (!ReadInt(node, "id", id, state.error) || !ReadInt(node, "x", x, state.error) ||
        !ReadInt(node, "y", y, state.error) || !ReadInt(node, "width", width, state.error) ||
        !ReadInt(node, "height", height, state.error) || !ReadInt(node, "xoffset", xOffset, state.error) ||
        !ReadInt(node, "yoffset", yOffset, state.error) || !ReadInt(node, "xadvance", xAdvance, state.error))
        return false;
    // Must come before the casts to u16 below, where 65536 would turn into glyph 0.
    if (id < 0 || id > 0xFFFF)
        return Reject(state.error, "glyph id " + std::to_string(id) + " is not a 16-bit character");
    state.rectangles.push_back({id, x, y, width, height});
    FontGlyph glyph;
    glyph.x = static_cast<u16>(x);
    glyph.y = static_cast<u16>(y);
    glyph.width = static_cast<u8>(width);
    glyph.height = static_cast<u8>(height);
    glyph.xOffset = static_cast<i8>(xOffset);
    glyph.yOffset = static_cast<i8>(yOffset);
    glyph.xAdvance = static_cast<u8>(xAdvance);
    // emplace keeps the first glyph of an id and drops later ones, but the rectangle of a dropped
    // glyph is still checked.
    state.out.tables.glyphs.emplace(static_cast<u16>(id), glyph);
    return true;
}

bool ReadKerning(const pugi::xml_node& node, ReadState& state)
{
    i64 first = 0, second = 0, amount = 0;
    if (!ReadInt(node, "first", first, state.error) || !ReadInt(node, "second", second, state.error) ||
        !ReadInt(node, "amount", amount, state.error))
        return false;
    state.out.tables.kerning[static_cast<u8>(first)][static_cast<u8>(second)] = static_cast<i8>(amount);
    return true;
}

bool ReadElement(const pugi::xml_node& node, ReadState& state)
{
    const std::string name = node.name();
    if (name == "common")
        return ReadCommon(node, state);
    if (name == "page") {
        // The order of the page elements alone sets the order of the list. A page without a file
        // attribute adds an empty name.
        state.out.pageFiles.push_back(node.attribute("file").value());
        return true;
    }
    if (name == "char")
        return ReadChar(node, state);
    if (name == "kerning")
        return ReadKerning(node, state);
    // Elements of other names are no error, and ReadTree still goes on to their children.
    return true;
}

// Every element in document order, walked without recursion so that deep nesting cannot exhaust
// the stack.
bool ReadTree(const pugi::xml_node& root, ReadState& state)
{
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_element && !ReadElement(node, state))
            return false;
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. If b is the only child of a, and
        // c follows a, the walk goes from b up to a and then on to c. Arriving at the root means
        // that nothing is left, so node becomes null and the loop ends.
        while (node && !node.next_sibling() && node != root)
            node = node.parent();
        node = node == root ? pugi::xml_node() : node.next_sibling();
    }
    return true;
}

bool CheckRectangles(const ReadState& state)
{
    const FontTables& tables = state.out.tables;
    // On a page 200 wide, a glyph 10 wide may start at x = 190 but not at 191. One wider than the
    // page fails at any x, since the limit turns negative while x may not. A glyph of size 0 x 0
    // still needs a position within the page, its far edges included.
    for (const auto& r : state.rectangles) {
        // The sides are known to be 0 to 255 before they are taken from the page size, so no
        // value of the file can overflow the comparison.
        const bool inside = r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.width <= 255 &&
                            r.height <= 255 && r.x <= tables.scaleWidth - r.width &&
                            r.y <= tables.scaleHeight - r.height;
        if (!inside)
            return Reject(state.error, "glyph " + std::to_string(r.id) + " (" + std::to_string(r.x) + ", " +
                                           std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
                                           std::to_string(r.height) + ") is not inside the " +
                                           std::to_string(tables.scaleWidth) + " x " +
                                           std::to_string(tables.scaleHeight) + " page");
    }
    return true;
}

} // namespace

bool ReadFontFile(const u8* data, std::size_t size, FontFileContents& out, std::string& error)
{
    // Cleared before parsing, so that malformed XML leaves empty contents and not those of an
    // earlier read.
    out = FontFileContents{};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(data, size);
    if (!parsed)
        return Reject(error, std::string("not well-formed XML: ") + parsed.description() + " at byte " +
                                 std::to_string(parsed.offset));
    ReadState state{out, error, {}};
    return ReadTree(document, state) && CheckRectangles(state);
}

} // namespace Ostrel
