#pragma once
// A horizontal slider of the menu screens (volumes, tribute amounts): a knob between a minimum and
// a maximum, moved by pointer presses and held frames and by the Up/Down codes in steps.
#include "ui/MenuFocusable.h"
#include "ui/UiCallback.h"

class MenuSoundSlider : public MenuFocusable {
public:
    // The value is stored as given, not clamped.
    MenuSoundSlider(f32 markX, f32 markY, f32 trackX, f32 trackY, f32 trackWidth, f32 trackHeight, f32 min, f32 max,
                    f32 step, f32 value, UiCallback callback);
    ~MenuSoundSlider() override;

    // Takes the sprites: a mark shown while focused, the knob and the focus frame on the knob.
    void AttachToLayer(u8 layer, Sprite* mark, Sprite* knob, Sprite* focus);
    void ReleaseGraphics();
    void SetVisible(u8 on);
    // No callback; not clamped.
    void SetRange(f32 min, f32 max, f32 value);
    // Clamped to the range; no callback.
    void SetValue(f32 v);
    // Knob and focus frame at the value's place along the track.
    void PlaceKnob();

    f32 Value() const { return value_; }
    // Distance the knob moves from the value 0 to the value max − min.
    f32 Travel() const;
    Sprite* KnobSprite() const { return knobSprite_; }

    void SetFocused(u8 on) override;
    u8 WasClicked() override { return focused_; }
    void Activate() override;
    u8 Contains(f32 x, f32 y) override;
    // Sets the value from x, on the press frame and every held frame alike; no callback.
    void OnPress(f32 x, f32 y, u8 held) override;
    void CancelPress() override {}
    // 1 raises, 2 lowers the value by a step (then the callback); 4 next, 3 previous control.
    void OnKey(u32 code) override;
    u32 Kind() override { return MenuWidgetSlider; }

private:
    f32 markX_, markY_;
    f32 trackX_, trackY_;
    f32 trackWidth_, trackHeight_;
    UiCallback callback_;
    f32 min_, max_, step_, value_;
    Sprite* markSprite_ = nullptr;
    Sprite* knobSprite_ = nullptr;
};
