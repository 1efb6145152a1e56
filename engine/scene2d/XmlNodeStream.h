#pragma once
// A parsed XML document read node by node, as a stream of element starts and ends in document
// order: readers that walk it take every element where it comes, whatever encloses it. An empty
// element ("<a/>") gives a start and an end like any other. Attribute values are read by their
// position in the element, never by name.
#include "core/Colour.h"
#include "core/Types.h"

#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace Ostrel {

class XmlNodeStream {
public:
    // Parses the bytes; Failed() tells whether they were a well-formed document.
    XmlNodeStream(const u8* buffer, u32 size);
    XmlNodeStream(const XmlNodeStream&) = delete;
    XmlNodeStream& operator=(const XmlNodeStream&) = delete;

    // Why the bytes are not a document (empty when they are).
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Moves to the next node; false at the end of the document.
    bool Next();
    bool IsStart() const { return Current().start; }
    bool IsEnd() const { return !Current().start; }
    bool IsStart(const char* name) const { return IsStart() && std::strcmp(Name(), name) == 0; }
    bool IsEnd(const char* name) const { return IsEnd() && std::strcmp(Name(), name) == 0; }
    const char* Name() const { return Current().name; }

    // The current element's attribute at position; absent ones read as 0, false or "".
    const char* Text(u32 position) const;
    i32 Int(u32 position) const;
    f32 Float(u32 position) const;
    // True exactly when the text is "true".
    bool Bool(u32 position) const;
    bool Has(u32 position) const { return position < Current().values.size(); }
    // Four integers at positions 0..3 (red, green, blue, alpha), each kept as its low byte.
    Colour ColourValue() const;

    // Calls onStart for every element start up to the end element named name (or the end of
    // the document); onStart may read further nodes itself.
    template <class OnStart>
    void ReadUntilEnd(const char* name, OnStart&& onStart)
    {
        while (Next()) {
            if (IsEnd(name))
                return;
            if (IsStart())
                onStart();
        }
    }

private:
    struct Node {
        bool start = true;
        const char* name = "";
        std::vector<const char*> values;
    };
    void Flatten();
    const Node& Current() const { return nodes_[cursor_]; }

    pugi::xml_document document_;
    std::vector<Node> nodes_;
    std::size_t cursor_ = 0;
    bool begun_ = false;
    std::string error_;
};

} // namespace Ostrel
