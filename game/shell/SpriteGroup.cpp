/*
 * Lays out a list of sprites as one block that can be moved, scaled, tinted, shown and hidden
 * together. Sprites keep absolute positions, so each change to the group's origin or scale is
 * carried over to every quad. The group owns its sprites and deletes them in Clear, so a sprite
 * must be added only once and not deleted elsewhere.
 */
#include "shell/SpriteGroup.h"

#include "core/Colour.h"
#include "shell/Sprite.h"

SpriteGroup::SpriteGroup(f32 x, f32 y) : x_(x), y_(y) {}

SpriteGroup::~SpriteGroup()
{
    Clear();
}

// Takes absolute coordinates, but the group's size is measured from its origin and only grows
// here. With the origin at x = 10, a sprite 30 wide placed at x = 50 reaches 50 + 30 - 10 = 70.
void SpriteGroup::AddAt(Sprite* sprite, f32 x, f32 y)
{
    Ostrel::Graphics2D::Rectangle2D& quad = *sprite->Shape();
    quad.SetPosition(x, y);
    sprites_.push_back(sprite);
    const f32 right = x + quad.Width() - x_;
    const f32 bottom = y + quad.Height() - y_;
    if (right > width_)
        width_ = right;
    if (bottom > height_)
        height_ = bottom;
}

void SpriteGroup::AddRight(Sprite* sprite)
{
    if (sprites_.empty()) {
        AddAt(sprite, x_, y_);
        return;
    }
    // "Last" is the sprite added most recently, not the one furthest right. The new one starts at
    // its right edge, on the group's top line.
    const Ostrel::Graphics2D::Rectangle2D& last = *sprites_.back()->Shape();
    AddAt(sprite, last.GetPosition().x + last.Width(), y_);
}

void SpriteGroup::AddBelow(Sprite* sprite)
{
    if (sprites_.empty()) {
        AddAt(sprite, x_, y_);
        return;
    }
    const Ostrel::Graphics2D::Rectangle2D& last = *sprites_.back()->Shape();
    AddAt(sprite, x_, last.GetPosition().y + last.Height());
}

Sprite* SpriteGroup::SpriteAt(u8 index) const
{
    return index < sprites_.size() ? sprites_[index] : nullptr;
}

void SpriteGroup::AddToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene) const
{
    for (Sprite* sprite : sprites_)
        scene->Add(sprite->Shape().Get());
}

void SpriteGroup::SetVisible(u8 visible)
{
    for (Sprite* sprite : sprites_)
        sprite->Shape()->SetVisible(visible != 0);
}

void SpriteGroup::SetColour(u32 colour)
{
    // Sprites with a shared appearance have no material of their own and keep their colour.
    for (Sprite* sprite : sprites_)
        if (Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
            material->background = Ostrel::Colour::FromPacked(colour);
}

void SpriteGroup::SetPosition(f32 x, f32 y)
{
    // Moving every quad by the same difference keeps the layout inside the group.
    const f32 dx = x - x_;
    const f32 dy = y - y_;
    for (Sprite* sprite : sprites_)
        sprite->Shape()->Move(dx, dy);
    x_ = x;
    y_ = y;
}

void SpriteGroup::SetSize(f32 width, f32 height)
{
    // Must run while scaleX_ and scaleY_ still hold the old scale, because it divides the offsets
    // by them to restore the unscaled layout. From scale 1 and width 100, a width of 200 gives
    // scale 2 and turns an offset of 30 into 60. Asking for 50 next first restores 30 and 100,
    // then gives scale 0.5 and offset 15, so scales do not pile up.
    RescaleSprites(1.0f, 1.0f, Offset::Divide);
    const f32 unscaledWidth = width_ / scaleX_;
    const f32 unscaledHeight = height_ / scaleY_;
    scaleX_ = width / unscaledWidth;
    scaleY_ = height / unscaledHeight;
    RescaleSprites(scaleX_, scaleY_, Offset::Multiply);
    width_ = scaleX_ * unscaledWidth;
    height_ = scaleY_ * unscaledHeight;
}

// The quad scale comes from the arguments, but the offsets use the group's current scaleX_ and
// scaleY_. Only distances from the origin are scaled, so the origin stays in place.
void SpriteGroup::RescaleSprites(f32 quadScaleX, f32 quadScaleY, Offset offset)
{
    for (Sprite* sprite : sprites_) {
        Ostrel::Graphics2D::Rectangle2D& quad = *sprite->Shape();
        quad.SetScale(quadScaleX, quadScaleY);
        const Ostrel::Vector2 at = quad.GetPosition();
        if (offset == Offset::Divide)
            quad.SetPosition(x_ + (at.x - x_) / scaleX_, y_ + (at.y - y_) / scaleY_);
        else
            quad.SetPosition(x_ + (at.x - x_) * scaleX_, y_ + (at.y - y_) * scaleY_);
    }
}

void SpriteGroup::Clear()
{
    for (Sprite* sprite : sprites_)
        delete sprite;
    sprites_.clear();
}
