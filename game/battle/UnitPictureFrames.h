#pragma once
// Where each unit type's picture stands in a faction's unit atlas, shared by the battle graphics
// and the data builder that draws the atlases.
#include "core/Types.h"

#include <array>

namespace UnitPictures {
constexpr u32 Count = 28;
constexpr std::array<u16, Count> FrameOfType{18, 3, 13, 4, 10, 1, 14, 26, 24, 12, 0, 25, 2, 6,
                                             5,  7, 19, 17, 16, 11, 9, 8, 15, 23, 27, 22, 20, 21};
} // namespace UnitPictures

// The frame of a unit type's picture; a value past the 28 types comes back unchanged.
constexpr u16 UnitPictureFrame(u32 unitType)
{
    return unitType < UnitPictures::Count ? UnitPictures::FrameOfType[unitType] : static_cast<u16>(unitType);
}

// The unit type shown by a frame; the frame itself past the 28.
constexpr u32 UnitTypeOfPicture(u16 frame)
{
    for (u32 type = 0; type < UnitPictures::Count; ++type) {
        if (UnitPictures::FrameOfType[type] == frame)
            return type;
    }
    return frame;
}
