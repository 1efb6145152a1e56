#pragma once
// Drives the controls of one menu screen: focus order, pointer and wheel focus, press/hold/release
// turned into activations, the back action on Escape, interface sounds and the pulsing alpha of
// the focus frame. The controls belong to the owner.
#include "ui/HighlightPulse.h"
#include "ui/IMenuWidget.h"
#include "ui/UiCallback.h"

#include <vector>

class MenuWidgetGroup {
public:
    static constexpr u32 NoWheel = 99;

    MenuWidgetGroup() = default;

    // The first control added is focused. At most 255 controls.
    void Add(IMenuWidget* control);
    void SetBackCallback(UiCallback back) { back_ = std::move(back); }
    IMenuWidget*& At(u32 i) { return controls_[i]; }
    u32 Count() const { return static_cast<u32>(controls_.size()); }

    // Escape and the wheel; false only when neither came this frame.
    bool HandleKeys();
    // Hover, press, hold and release from the game's input.
    bool HandleMouse();
    // HandleKeys on the given input: Escape went down, and the wheel code (9, 10 or NoWheel).
    bool HandleKeyInput(bool escape, u32 wheelCode);

    void UpdateHover(f32 x, f32 y);
    bool PressAt(f32 x, f32 y);
    bool DragAt(f32 x, f32 y);
    // Activates a clicked control under the point; afterwards no control remembers a press.
    bool ReleaseAt(f32 x, f32 y);

    void FocusNext();
    void FocusPrevious();
    void FocusAfter(IMenuWidget* control);
    void FocusBefore(IMenuWidget* control);

    // 9 wheel up, else 10 wheel down, else NoWheel.
    static u32 WheelCode();

    u8 Focus() const { return focus_; }
    f32 Pulse() const { return pulse_.value; }
    f32 Direction() const { return pulse_.direction; }

private:
    // Index of the first control containing the point, or -1.
    i32 FindAt(f32 x, f32 y) const;
    // Unfocuses the current control and focuses control i.
    void MoveFocusTo(u32 i);
    i32 IndexOf(const IMenuWidget* control) const;
    // Unfocuses the current control; when control is a member, steps on from it.
    void FocusNear(IMenuWidget* control, void (MenuWidgetGroup::*step)());

    std::vector<IMenuWidget*> controls_;
    u8 focus_ = 0;
    HighlightPulse pulse_{0.1f, 1.0f};
    UiCallback back_;
};
