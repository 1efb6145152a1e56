#include "ui/MenuButton.h"

#include "ui/MenuSprites.h"

MenuButton::MenuButton(f32 x, f32 y, UiCallback callback)
    : x_(x)
    , y_(y)
    , callback_(std::move(callback))
{
}

MenuButton::~MenuButton() = default;

void MenuButton::Activate()
{
    if (callback_)
        callback_();
}

u8 MenuButton::Contains(f32 x, f32 y) { return MenuSprites::Contains(normalSprite_, x, y); }

void MenuButton::SetMarked(u8 on)
{
    marked_ = on;
    MenuSprites::SetVisible(markSprite_, on != 0);
}

void MenuButton::ReleaseGraphics()
{
    MenuSprites::Delete(normalSprite_);
    MenuSprites::Delete(focusSprite_);
    MenuSprites::Delete(markSprite_);
}
