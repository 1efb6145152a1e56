#pragma once
// The position of a campaign hex: column and row on an offset grid whose odd rows are shifted half
// a hex to the right and are one hex shorter. Packed as column | row << 8.
#include "core/Types.h"

struct HexCoord {
    u8 column = 255;
    u8 row = 255;

    constexpr u16 Packed() const { return static_cast<u16>(column | row << 8); }
    static constexpr HexCoord FromPacked(u16 packed)
    {
        return {static_cast<u8>(packed & 0xFF), static_cast<u8>(packed >> 8)};
    }
    constexpr bool operator==(const HexCoord&) const = default;
};

// 255, 255: not placed; 0xFFFF packed.
inline constexpr HexCoord NoHex{};

// Strict order by column first, then by row.
constexpr bool HexCoordLess(HexCoord a, HexCoord b)
{
    return a.column != b.column ? a.column < b.column : a.row < b.row;
}

// HexCoordLess as the ordering of a map or set.
struct HexCoordOrder {
    constexpr bool operator()(HexCoord a, HexCoord b) const { return HexCoordLess(a, b); }
};
