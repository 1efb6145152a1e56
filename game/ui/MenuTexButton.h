#pragma once
// An icon button of the menu screens: an optional face, a focus frame and an icon centred on it
// (the unit slots of the single-battle screen).
#include "ui/MenuFocusable.h"
#include "ui/UiCallback.h"

class MenuTexButton : public MenuFocusable {
public:
    MenuTexButton(f32 x, f32 y, UiCallback callback);
    ~MenuTexButton() override;

    // button may be null: the focus frame is then also the hit box.
    void AttachToLayer(u8 layer, Sprite* button, Sprite* focus, Sprite* icon);
    // Replaces the icon: the old one leaves the layer before the new one comes.
    void SetIcon(Sprite* icon);
    void ReleaseGraphics();

    Sprite* IconSprite() const { return iconSprite_; }
    void Activate() override;
    u8 Contains(f32 x, f32 y) override;

private:
    f32 x_;
    f32 y_;
    UiCallback callback_;
    Sprite* buttonSprite_ = nullptr;
    Sprite* iconSprite_ = nullptr;
    u8 layer_ = 0;
};
