#pragma once
#include "core/Types.h"

namespace Ostrel {

// Where the pointer is, per input device: pixels from the client-area centre, y growing downward.
struct PointerState {
    u8 present = 0;
    f32 x = 0.0f;
    f32 y = 0.0f;
};

class IKeyListener {
public:
    virtual ~IKeyListener() = default;
    virtual void OnKeyPressed(u8 /*code*/, PointerState* /*state*/) {}
    virtual void OnKeyHeld(u8 /*code*/, PointerState* /*state*/) {}
    virtual void OnKeyReleased(u8 /*code*/, PointerState* /*state*/) {}
};

class IPointerListener {
public:
    virtual ~IPointerListener() = default;
    virtual void OnPointerMoved(PointerState* /*state*/) {}
    virtual void OnPointerLeft() {}
};

class IAnalogListener {
public:
    virtual ~IAnalogListener() = default;
    virtual void OnAnalog(u8 /*code*/, f32 /*x*/, f32 /*y*/, u32 /*extra*/) {}
};

} // namespace Ostrel
