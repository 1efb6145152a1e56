#pragma once
// Where a unit's row in the unit lists takes its picture from: the battle's per-nation sprites
// implement it.
#include "core/Types.h"

class Sprite;

class IUnitPictures {
public:
    virtual ~IUnitPictures() = default;

    // A new sprite of the unit type's picture, the caller's to own; first picks the frame.
    virtual Sprite* MakeUnitSprite(u32 unitType, u8 first) const = 0;
};
