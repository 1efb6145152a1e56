#pragma once
// A labelled check box of the menu screens: each activation toggles the tick.
#include "ui/MenuFocusable.h"
#include "ui/UiCallback.h"

class MenuCheckbox : public MenuFocusable {
public:
    MenuCheckbox(f32 x, f32 y, UiCallback callback);
    ~MenuCheckbox() override;

    u8 IsChecked() const { return checked_; }
    // No callback.
    void SetChecked(u8 on);
    // Toggles the tick, then the callback.
    void Activate() override;
    u8 Contains(f32 x, f32 y) override;
    void ReleaseGraphics();

protected:
    f32 x_;
    f32 y_;
    UiCallback callback_;
    Sprite* normalSprite_ = nullptr;
    Sprite* tickSprite_ = nullptr;
    u8 checked_ = 0;
};
