/*
 * Parses a document with pugixml, flattens its tree into a list of start and end nodes, and serves
 * that list through a cursor. The constructor does all the parsing; readers then call Next and
 * read the current node's values by position. Nodes hold pointers into document_, which therefore
 * has to live as long as they do.
 */
#include "scene2d/XmlNodeStream.h"

#include <cstdlib>
#include <limits>

namespace Ostrel {

XmlNodeStream::XmlNodeStream(const u8* buffer, u32 size)
{
    if (!buffer || size == 0) {
        error_ = "no data";
        return;
    }
    const pugi::xml_parse_result result = document_.load_buffer(buffer, size);
    if (!result) {
        error_ = std::string(result.description()) + " at byte " + std::to_string(result.offset);
        return;
    }
    Flatten();
}

// Walks the tree without recursion, so that deep nesting cannot exhaust the stack.
void XmlNodeStream::Flatten()
{
    // An element a holding an empty element b yields start a, start b, end b, end a; text between
    // elements yields nothing.
    pugi::xml_node node = document_.first_child();
    while (node) {
        if (node.type() == pugi::node_element) {
            Node start;
            start.name = node.name();
            for (const pugi::xml_attribute& attribute : node.attributes())
                start.values.push_back(attribute.value());
            nodes_.push_back(std::move(start));
            if (pugi::xml_node child = node.first_child()) {
                node = child;
                continue;
            }
            nodes_.push_back(Node{false, node.name(), {}});
        }
        // Close every element whose last child this was, then go on with the next sibling.
        while (node && !node.next_sibling()) {
            // Climbing past the root reaches the document node, which is no element, and then a
            // null node, which ends both loops.
            node = node.parent();
            if (node.type() == pugi::node_element)
                nodes_.push_back(Node{false, node.name(), {}});
        }
        if (node)
            node = node.next_sibling();
    }
}

bool XmlNodeStream::Next()
{
    // The first call stays on node 0 and later ones advance; the cursor stops at the list's size,
    // where there is no current node to read.
    if (begun_ && cursor_ < nodes_.size())
        ++cursor_;
    begun_ = true;
    return cursor_ < nodes_.size();
}

const char* XmlNodeStream::Text(u32 position) const
{
    return Has(position) ? Current().values[position] : "";
}

i32 XmlNodeStream::Int(u32 position) const
{
    // Parsing stops at the first character that is not part of the number, so "12px" gives 12;
    // 3000000000 is clamped to 2147483647.
    const long long value = std::strtoll(Text(position), nullptr, 10);
    if (value < std::numeric_limits<i32>::min())
        return std::numeric_limits<i32>::min();
    if (value > std::numeric_limits<i32>::max())
        return std::numeric_limits<i32>::max();
    return static_cast<i32>(value);
}

f32 XmlNodeStream::Float(u32 position) const
{
    return std::strtof(Text(position), nullptr);
}

bool XmlNodeStream::Bool(u32 position) const
{
    return std::strcmp(Text(position), "true") == 0;
}

Colour XmlNodeStream::ColourValue() const
{
    return {static_cast<u8>(Int(0)), static_cast<u8>(Int(1)), static_cast<u8>(Int(2)), static_cast<u8>(Int(3))};
}

} // namespace Ostrel
