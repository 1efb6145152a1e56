#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// Pop-up option menus over the screens.
class ContextMenuManager : public Ostrel::Singleton<ContextMenuManager> {
public:
    virtual ~ContextMenuManager() = default;
    bool HandleInput() { return false; }
    // True when an open menu swallowed a click this frame; reading clears it.
    bool TakeClickConsumed()
    {
        const bool consumed = clickConsumed != 0;
        clickConsumed = 0;
        return consumed;
    }
    void Animate() {}
    void Draw() {}

    u8 clickConsumed = 0;
};
