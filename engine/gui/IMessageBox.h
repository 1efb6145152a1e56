#pragma once
// A modal message box: a title, a message and answer buttons.
#include "core/Types.h"

namespace Ostrel {

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // Opens a box; 0 when it opened, another value when it could not. option is free for the
    // implementation; kind chooses the buttons.
    virtual i32 Show(const char* title, const char* message, u32 option, i32 kind) = 0;
    // Once per frame; true when no box is open after it ran.
    virtual bool Update() = 0;
};

} // namespace Ostrel
