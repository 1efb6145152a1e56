#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// The game's view of keyboard and mouse input, and its pointer.
class GInputManager : public Ostrel::Singleton<GInputManager> {
public:
    virtual ~GInputManager() = default;
    void Init() {}
    void Shutdown() {}
    // Clears the per-frame key and button masks once everybody has read them.
    void ResetFrame() {}
    void QueueCursor() {}
    void SetCursor(u32 frame) { cursorFrame_ = frame; }
    u32 CursorFrame() const { return cursorFrame_; }

private:
    u32 cursorFrame_ = 10;
};
