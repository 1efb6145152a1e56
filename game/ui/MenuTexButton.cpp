/*
 * Places up to three sprites at one spot of a GUI layer and runs a callback on activation.
 * AttachToLayer comes first, because SetIcon relies on the layer and the focus frame stored there.
 * The button owns its sprites: SetIcon deletes the old icon, ReleaseGraphics all three.
 */
#include "ui/MenuTexButton.h"

#include "ui/MenuSprites.h"

MenuTexButton::MenuTexButton(f32 x, f32 y, UiCallback callback)
    : x_(x)
    , y_(y)
    , callback_(std::move(callback))
{
}

MenuTexButton::~MenuTexButton() = default;

void MenuTexButton::AttachToLayer(u8 layer, Sprite* button, Sprite* focus, Sprite* icon)
{
    buttonSprite_ = button;
    focusSprite_ = focus;
    layer_ = layer;
    if (buttonSprite_) {
        MenuSprites::Move(buttonSprite_, x_, y_);
        MenuSprites::AddToLayer(layer_, buttonSprite_);
    }
    MenuSprites::Move(focusSprite_, x_, y_);
    MenuSprites::SetUpFocusFrame(focusSprite_);
    // The control can have been focused before it had sprites, so the frame takes over the current
    // state.
    MenuSprites::SetVisible(focusSprite_, focused_ != 0);
    MenuSprites::AddToLayer(layer_, focusSprite_);
    SetIcon(icon);
}

void MenuTexButton::SetIcon(Sprite* icon)
{
    if (iconSprite_) {
        MenuSprites::RemoveFromLayer(layer_, iconSprite_);
        MenuSprites::Delete(iconSprite_);
    }
    iconSprite_ = icon;
    const MenuSprites::Rect frame = MenuSprites::QuadRect(focusSprite_);
    const MenuSprites::Rect picture = MenuSprites::QuadRect(iconSprite_);
    // A smaller icon is centred, a larger one starts at the frame's corner: width 0.3 in a frame
    // of 0.4 shifts by 0.05.
    const f32 dx = picture.w < frame.w ? (frame.w - picture.w) * 0.5f : 0.0f;
    const f32 dy = picture.h < frame.h ? (frame.h - picture.h) * 0.5f : 0.0f;
    MenuSprites::AddToLayer(layer_, iconSprite_);
    MenuSprites::Move(iconSprite_, x_ + dx, y_ + dy);
}

void MenuTexButton::ReleaseGraphics()
{
    MenuSprites::Delete(buttonSprite_);
    MenuSprites::Delete(focusSprite_);
    MenuSprites::Delete(iconSprite_);
}

void MenuTexButton::Activate()
{
    if (callback_)
        callback_();
}

u8 MenuTexButton::Contains(f32 x, f32 y)
{
    return MenuSprites::Contains(buttonSprite_ ? buttonSprite_ : focusSprite_, x, y);
}
