#pragma once
// Everything that decides how a run of 2D scenes is drawn, written down word by word: which
// components, in which order, where, how large, with which textures and colours. Two records
// that compare equal draw the same pixels, so a drawing kept from the first can stand in for the
// second.
#include "core/Colour.h"
#include "core/Types.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace Ostrel {
class Appearance;
}

namespace Ostrel::Graphics2D {

class DrawStateRecord {
public:
    void Add(u32 word) { words_.push_back(word); }
    void Add(f32 value) { words_.push_back(std::bit_cast<u32>(value)); }
    void Add(const void* pointer)
    {
        const auto address = reinterpret_cast<std::uintptr_t>(pointer);
        words_.push_back(static_cast<u32>(address));
        words_.push_back(static_cast<u32>(static_cast<u64>(address) >> 32));
    }
    void Add(Colour colour)
    {
        words_.push_back(static_cast<u32>(colour.r) | static_cast<u32>(colour.g) << 8 |
                         static_cast<u32>(colour.b) << 16 | static_cast<u32>(colour.a) << 24);
    }
    // The appearance and all it applies: its material's state and colours, and each texture layer
    // with the content of its texture. False for a layer of a kind this record does not know.
    bool Add(const Appearance* appearance);
    void Clear() { words_.clear(); }
    bool operator==(const DrawStateRecord&) const = default;

private:
    std::vector<u32> words_;
};

} // namespace Ostrel::Graphics2D
