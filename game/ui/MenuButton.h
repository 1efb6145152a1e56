#pragma once
// A push button of the menu screens: a face, a focus frame, a green marker and a centred label.
#include "core/RefPtr.h"
#include "scene2d/String2D.h"
#include "ui/MenuFocusable.h"
#include "ui/UiCallback.h"

class MenuButton : public MenuFocusable {
public:
    MenuButton(f32 x, f32 y, UiCallback callback);
    ~MenuButton() override;

    void Activate() override;
    u8 Contains(f32 x, f32 y) override;

    // Creates the face, focus frame, marker and centred label on GUI layer `layer`; takes the
    // sprites. A button focused before shows its frame at once.
    virtual void Build(u8 layer, Sprite* normal, Sprite* focus, const char16_t* text, f32 textScale);
    // The button must be built.
    virtual void SetText(const char16_t* text);
    // Shows the marker (the slot screens mark the chosen slot).
    void SetMarked(u8 on);
    u8 IsMarked() const { return marked_; }
    // Deletes the sprites; nothing is taken off the layer (owners drop their layers).
    virtual void ReleaseGraphics();

    f32 X() const { return x_; }
    f32 Y() const { return y_; }
    Sprite* NormalSprite() const { return normalSprite_; }
    Sprite* MarkSprite() const { return markSprite_; }
    const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& Label() const { return label_; }

protected:
    f32 x_;
    f32 y_;
    UiCallback callback_;
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> label_;
    Sprite* normalSprite_ = nullptr;
    Sprite* markSprite_ = nullptr;
    u8 marked_ = 0;
};
