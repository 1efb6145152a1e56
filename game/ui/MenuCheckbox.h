#pragma once
// A labelled check box of the menu screens: each activation toggles the tick.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/MenuFocusable.h"
#include "ui/UiCallback.h"

class MenuCheckbox : public MenuFocusable {
public:
    MenuCheckbox(f32 x, f32 y, UiCallback callback);
    ~MenuCheckbox() override;

    // Builds on GUI layer `layer`: box, focus frame, tick (shown while checked) and the label
    // beside the box; takes the sprites.
    void Build(u8 layer, const char16_t* text, Sprite* normal, Sprite* focus, Sprite* tick);
    // The control must be built.
    void SetText(const char16_t* text);

    u8 IsChecked() const { return checked_; }
    // Top-left corner of the box (world units).
    f32 X() const { return x_; }
    f32 Y() const { return y_; }
    // No callback.
    void SetChecked(u8 on);
    // Toggles the tick, then the callback.
    void Activate() override;
    // On the box or on its label: a click on the words chooses as a click on the box does.
    u8 Contains(f32 x, f32 y) override;
    virtual void ReleaseGraphics();
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }
    Sprite* TickSprite() const { return tickSprite_; }

protected:
    // Where the label starts, beside the box, on a layer as on a scene.
    f32 LabelX() const;
    f32 LabelY() const;
    // The label's line, from the box to the end of the text.
    bool LabelContains(f32 x, f32 y);
    // Takes and places the three sprites and makes the label at (labelX, labelY).
    void PlaceGraphics(const char16_t* text, Sprite* normal, Sprite* focus, Sprite* tick, f32 labelX, f32 labelY);

    f32 x_;
    f32 y_;
    UiCallback callback_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    Sprite* normalSprite_ = nullptr;
    Sprite* tickSprite_ = nullptr;
    u8 checked_ = 0;
};
