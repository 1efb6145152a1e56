#pragma once
// The focusable controls of the menu screens. A MenuWidgetGroup feeds them pointer and keys; the
// controls read no input themselves.
#include "core/Types.h"

// How the group treats a control.
enum MenuWidgetKind : u32 {
    MenuWidgetSlider = 1, // activated on every held frame over it
    MenuWidgetList = 2,   // receives OnHover every frame
    MenuWidgetButton = 3,
};

class IMenuWidget {
public:
    virtual ~IMenuWidget() = default;
    // Alpha of the focus frame: pulse × 255, truncated.
    virtual void SetPulse(f32 pulse) = 0;
    virtual void SetFocused(u8 on) = 0;
    virtual u8 IsFocused() = 0;
    virtual void Activate() = 0;
    // Hit test in world units of the GUI camera.
    virtual u8 Contains(f32 x, f32 y) = 0;
    virtual void OnHover(f32, f32) {}
    // The primary button is down over the control: held 0 on the frame it went down, 1 later.
    virtual void OnPress(f32 x, f32 y, u8 held) = 0;
    // A release over the control is to activate it.
    virtual u8 WasClicked() = 0;
    // The primary button went up without activating the control (released elsewhere or after an
    // activation): any press it remembers is over. Controls that keep no press ignore it.
    virtual void CancelPress() {}
    virtual void OnKey(u32 code) = 0;
    virtual u8 TakeNextRequest() = 0;
    virtual u8 TakePreviousRequest() = 0;
    virtual IMenuWidget* NextNeighbour() { return nullptr; }
    virtual IMenuWidget* PreviousNeighbour() { return nullptr; }
    virtual u32 Kind() { return MenuWidgetButton; }
};
