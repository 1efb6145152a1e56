#pragma once
// The strength of a hovered button's highlight: it sweeps between 0.1 and 0.6 at 0.0007 per
// millisecond of frame time, turning round at either end.
#include "core/Types.h"

struct HighlightPulse {
    f32 value = 0.0f;
    f32 direction = 1.0f;

    // Advances by the last frame's duration (the engine timer's delta; 0 without a timer).
    f32 Advance();
    f32 Advance(f32 milliseconds);
};
