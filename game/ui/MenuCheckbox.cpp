#include "ui/MenuCheckbox.h"

#include "ui/MenuSprites.h"

MenuCheckbox::MenuCheckbox(f32 x, f32 y, UiCallback callback)
    : x_(x)
    , y_(y)
    , callback_(std::move(callback))
{
}

MenuCheckbox::~MenuCheckbox() = default;

void MenuCheckbox::SetChecked(u8 on)
{
    checked_ = on;
    MenuSprites::SetVisible(tickSprite_, on != 0);
}

void MenuCheckbox::Activate()
{
    SetChecked(checked_ ? 0 : 1);
    if (callback_)
        callback_();
}

u8 MenuCheckbox::Contains(f32 x, f32 y) { return MenuSprites::Contains(normalSprite_, x, y); }

void MenuCheckbox::ReleaseGraphics()
{
    MenuSprites::Delete(normalSprite_);
    MenuSprites::Delete(focusSprite_);
    MenuSprites::Delete(tickSprite_);
}
