/*
 * Keeps a background tile and an icon together as one widget on a GUI layer. Attach has to come
 * first, because the other methods work on the sprites it stores. From then on the background's
 * quad is the reference: the icon is placed from it, and position, width and hit tests are read
 * back from it.
 */
#include "ui/StatIndicator.h"

#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

#include <algorithm>

using MenuSprites::Dx;

StatIndicator::StatIndicator(f32 x, f32 y) : x_(x), y_(y) {}

StatIndicator::~StatIndicator()
{
    MenuSprites::Delete(background_);
    MenuSprites::Delete(icon_);
}

void StatIndicator::Attach(u8 layer, Sprite* background, Sprite* icon)
{
    layer_ = layer;
    background_ = background;
    icon_ = icon;
    MenuSprites::Move(background_, x_, y_);
    FitIcon(x_, y_);
    MenuSprites::AddToLayer(layer_, background_);
    MenuSprites::AddToLayer(layer_, icon_);
}

// Scales by the tighter of the two ratios, so the proportions survive. With Dx(n) equal to n, a
// 45x30 tile leaves 40x30; an 80x40 icon gets min(0.5, 0.75) = 0.5, becomes 40x20 and lands at x +
// 2, y + 5.
void StatIndicator::FitIcon(f32 x, f32 y)
{
    const MenuSprites::Rect tile = MenuSprites::QuadRect(background_);
    const f32 innerWidth = tile.w - Dx(5);
    auto& shape = icon_->Shape();
    f32 iw = shape->Width();
    f32 ih = shape->Height();
    if (iw > innerWidth || ih > tile.h) {
        const f32 s = std::min(innerWidth / iw, tile.h / ih);
        iw *= s;
        ih *= s;
        shape->SetSize(iw, ih);
    }
    shape->SetPosition(x + Dx(2) + (innerWidth - iw) / 2.0f, y + (tile.h - ih) / 2.0f);
}

void StatIndicator::ReplaceIcon(Sprite* icon)
{
    // Read before the old icon is deleted, since the flag lives in its shape.
    const bool visible = icon_->Shape()->IsVisible();
    MenuSprites::RemoveFromLayer(layer_, icon_);
    MenuSprites::Delete(icon_);
    icon_ = icon;
    // The tile's current place is used because SetPosition moves the sprites without updating x_
    // and y_.
    const MenuSprites::Rect tile = MenuSprites::QuadRect(background_);
    FitIcon(tile.x, tile.y);
    icon_->Shape()->SetVisible(visible);
    MenuSprites::AddToLayer(layer_, icon_);
}

void StatIndicator::SetPosition(f32 x, f32 y)
{
    MenuSprites::Move(background_, x, y);
    const MenuSprites::Rect tile = MenuSprites::QuadRect(background_);
    const MenuSprites::Rect icon = MenuSprites::QuadRect(icon_);
    MenuSprites::Move(icon_, x + Dx(5) + (tile.w - Dx(5) - icon.w) / 2.0f, y + (tile.h - icon.h) / 2.0f);
}

void StatIndicator::SetVisible(u8 on)
{
    MenuSprites::SetVisible(background_, on != 0);
    MenuSprites::SetVisible(icon_, on != 0);
}

bool StatIndicator::Contains(f32 x, f32 y) const { return MenuSprites::Contains(background_, x, y); }

f32 StatIndicator::GetWidth() const { return MenuSprites::QuadRect(background_).w; }

void StatIndicator::GetPosition(f32& x, f32& y) const
{
    const MenuSprites::Rect tile = MenuSprites::QuadRect(background_);
    x = tile.x;
    y = tile.y;
}

void StatIndicator::Release()
{
    MenuSprites::RemoveFromLayer(layer_, background_);
    MenuSprites::RemoveFromLayer(layer_, icon_);
    MenuSprites::Delete(background_);
    MenuSprites::Delete(icon_);
}
