#pragma once
// A colour as four u8 components. Packed in a u32, red is the lowest byte and alpha the highest.
#include "core/Types.h"

namespace Ostrel {

struct Colour {
    u8 r = 0;
    u8 g = 0;
    u8 b = 0;
    u8 a = 255;

    static constexpr Colour FromPacked(u32 packed)
    {
        return {static_cast<u8>(packed), static_cast<u8>(packed >> 8), static_cast<u8>(packed >> 16),
                static_cast<u8>(packed >> 24)};
    }
    constexpr u32 Packed() const
    {
        return static_cast<u32>(r) | static_cast<u32>(g) << 8 | static_cast<u32>(b) << 16 | static_cast<u32>(a) << 24;
    }
    constexpr bool operator==(const Colour&) const = default;
};

} // namespace Ostrel
