#pragma once
// A push button of the menu screens: a face, a focus frame, a green marker and a centred label.
#include "ui/MenuFocusable.h"
#include "ui/UiCallback.h"

class MenuButton : public MenuFocusable {
public:
    MenuButton(f32 x, f32 y, UiCallback callback);
    ~MenuButton() override;

    void Activate() override;
    u8 Contains(f32 x, f32 y) override;

    // Shows the marker (the slot screens mark the chosen slot).
    void SetMarked(u8 on);
    u8 IsMarked() const { return marked_; }
    // Deletes the sprites; nothing is taken off the layer (owners drop their layers).
    virtual void ReleaseGraphics();

    f32 X() const { return x_; }
    f32 Y() const { return y_; }

protected:
    f32 x_;
    f32 y_;
    UiCallback callback_;
    Sprite* normalSprite_ = nullptr;
    Sprite* markSprite_ = nullptr;
    u8 marked_ = 0;
};
