#pragma once
// What the button-like menu controls share: the focus flag and frame, the press flag, the two
// focus-move requests and the arrow keys (2 and 4 ask for the next control, 1 and 3 for the
// previous one).
#include "ui/IMenuWidget.h"

class Sprite;

class MenuFocusable : public IMenuWidget {
public:
    void SetPulse(f32 pulse) override;
    void SetFocused(u8 on) override;
    u8 IsFocused() override { return focused_; }
    // Any press or held frame over the control counts, so a press and a release in two
    // consecutive frames is a click too.
    void OnPress(f32, f32, u8) override { pressed_ = 1; }
    u8 WasClicked() override { return pressed_ && focused_; }
    void CancelPress() override { pressed_ = 0; }
    void OnKey(u32 code) override;
    u8 TakeNextRequest() override { return Take(nextRequest_); }
    u8 TakePreviousRequest() override { return Take(previousRequest_); }

    u8 IsPressed() const { return pressed_; }
    Sprite* FocusSprite() const { return focusSprite_; }

protected:
    static u8 Take(u8& flag)
    {
        const u8 value = flag;
        flag = 0;
        return value;
    }
    void RequestNextControl() { nextRequest_ = 1; }
    void RequestPreviousControl() { previousRequest_ = 1; }

    Sprite* focusSprite_ = nullptr; // owned by the derived control
    u8 pressed_ = 0;
    u8 focused_ = 0;
    u8 nextRequest_ = 0;
    u8 previousRequest_ = 0;
};
