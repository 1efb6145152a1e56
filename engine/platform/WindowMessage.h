#pragma once
#include "core/Types.h"

namespace Ostrel {

// One message for the window procedure: the window-system events the engine reacts to,
// already translated from SDL into the terms the procedure works in (virtual-key numbers,
// wheel deltas of 120 per notch, client-pixel pointer positions).
struct WindowMessage {
    enum Type {
        None,
        Close,       // the user or window manager asks the window to close
        Destroy,     // the window is going away
        Quit,        // the quit message: the pump reports false
        SizeRestored,
        SizeMaximised,
        SizeMinimised,
        Activate,    // active: true when the window gains the focus
        ScreenSaver, // a screen saver or monitor power-down request
        KeyDown,
        KeyUp,
        LeftButtonDown,
        LeftButtonUp,
        RightButtonDown,
        RightButtonUp,
        MouseMove,
        MouseLeave,
        MouseWheel,
    };

    Type type = None;
    u32 virtualKey = 0;
    bool active = false;
    i32 width = 0;
    i32 height = 0;
    i32 x = 0;
    i32 y = 0;
    i32 wheelDelta = 0;
};

} // namespace Ostrel
