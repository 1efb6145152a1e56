#pragma once
// The picture unit of the interface: one quad and the appearance objects that colour it. A sprite
// is owned through a plain pointer by whoever made it and deleted with delete; scenes and layers
// hold their own references to the quad, so a quad in a scene outlives its sprite.
#include "core/RefPtr.h"
#include "render/Appearance.h"
#include "render/ITexture.h"
#include "render/Material.h"
#include "render/TextureMaterial.h"
#include "scene2d/Rectangle2D.h"

class Sprite {
public:
    // An untextured white quad at (x, y) with its own blended material.
    Sprite(f32 x, f32 y, f32 width, f32 height);
    // A quad at (0, 0) drawn with a shared appearance (no material of its own), showing the texture
    // rectangle (u0, v0) - (u1, v1).
    Sprite(f32 u0, f32 v0, f32 u1, f32 v1, f32 width, f32 height, Ostrel::RefPtr<Ostrel::Appearance> shared);
    // A quad at (0, 0) with its own appearance on the texture; an empty texture gives an
    // untextured white quad with the whole texture rectangle.
    Sprite(Ostrel::RefPtr<Ostrel::ITexture> texture, f32 u0, f32 v0, f32 u1, f32 v1, f32 width, f32 height);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D>& Shape() const { return shape_; }
    const Ostrel::RefPtr<Ostrel::Appearance>& GetAppearance() const { return appearance_; }
    // The own material (empty on a shared appearance); its "background" colour tints the sprite.
    Ostrel::RefPtr<Ostrel::Material> GetMaterial() const { return material_; }
    // The own texture layer; empty when untextured or shared.
    Ostrel::RefPtr<Ostrel::TextureMaterial> GetTextureMaterial() const { return textureMaterial_; }

private:
    void MakeOwnAppearance();

    Ostrel::RefPtr<Ostrel::Graphics2D::Rectangle2D> shape_;
    Ostrel::RefPtr<Ostrel::Appearance> appearance_;
    Ostrel::RefPtr<Ostrel::Material> material_;
    Ostrel::RefPtr<Ostrel::TextureMaterial> textureMaterial_;
};

// Deletes the sprite the slot points to, if any, and empties the slot.
void DestroyOwnedSprite(Sprite** slot);
