/*
 * Steps a highlight's strength by frame time and turns it round at its limits by flipping the
 * stored direction.
 */
#include "ui/HighlightPulse.h"

#include "ui/UiFeedback.h"

f32 HighlightPulse::Advance()
{
    return Advance(UiFeedback::FrameDelta());
}

f32 HighlightPulse::Advance(f32 milliseconds)
{
    value += direction * 0.0007f * milliseconds;
    // Rising from 0.59, a 20 ms frame adds 0.014; the 0.604 is cut to 0.6.
    if (value > 0.6f) {
        value = 0.6f;
        direction = -1.0f;
    } else if (value < 0.1f) {
        // A new pulse starts at 0, so a short first step lands here and lifts it to 0.1.
        value = 0.1f;
        direction = 1.0f;
    }
    return value;
}
