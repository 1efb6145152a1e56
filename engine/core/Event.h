#pragma once
#include "core/Types.h"

namespace Ostrel {

// A window event sent to the game. Built on the stack and passed by reference; receivers must not keep it.
struct Event {
    enum Type : u32 { Resized = 0, Activated = 3, Deactivated = 4 };

    Event(u32 type, const void* extra = nullptr) : type(type), extra(extra) {}
    virtual ~Event() = default;

    u32 type;
    u32 value = 0;
    // For Resized sent by the window: two u32, the new client width and height; null otherwise.
    const void* extra;
};

} // namespace Ostrel
