#pragma once
// The lift of markers that float up and down over the map or the battlefield: it grows by a fixed
// speed per millisecond up to a top and falls back to 0, then rises again.
#include "core/Types.h"

struct BobbingOffset {
    f32 offset = 0.0f;    // world units above the rest position
    f32 direction = 1.0f; // +1 rising, -1 falling

    // Moves by ms x perMs in the current direction; at the top or at 0 it stops there and turns.
    void Advance(f32 ms, f32 perMs, f32 top)
    {
        offset += ms * perMs * direction;
        if (offset >= top) {
            offset = top;
            direction = -direction;
        } else if (offset <= 0.0f) {
            offset = 0.0f;
            direction = -direction;
        }
    }
};
