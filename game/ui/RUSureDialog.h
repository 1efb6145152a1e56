#pragma once
#include "core/Singleton.h"
#include "core/Types.h"

// The modal confirmation dialog. While it is shown it takes all input and the screen under it
// is drawn but not updated.
class RUSureDialog : public Ostrel::Singleton<RUSureDialog> {
public:
    virtual ~RUSureDialog() = default;
    bool IsShown() const { return shown_; }
    // True when the dialog used this frame's input (always, while it is shown).
    bool HandleInput() { return shown_; }
    void Update() {}
    void Draw() {}

    void Show() { shown_ = true; }
    void Close() { shown_ = false; }

private:
    bool shown_ = false;
};
