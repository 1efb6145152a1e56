/*
 * Builds one quad in three ways: plain white, with a shared appearance, or textured with an
 * appearance of its own. The textured form starts as the plain one and adds a texture layer, so
 * both can be tinted through their own material.
 */
#include "shell/Sprite.h"

using Ostrel::RefPtr;

namespace {
// Blend mode 2: source alpha, one minus source alpha.
constexpr i32 AlphaBlend = 2;
} // namespace

Sprite::Sprite(f32 x, f32 y, f32 width, f32 height) : shape_(new Ostrel::Graphics2D::Rectangle2D())
{
    MakeOwnAppearance();
    shape_->SetCorner(0.0f, 0.0f);
    shape_->SetPosition(x, y);
    shape_->SetSize(width, height);
}

// material_ and textureMaterial_ stay empty, so code that tints through GetMaterial has to test it
// first.
Sprite::Sprite(f32 u0, f32 v0, f32 u1, f32 v1, f32 width, f32 height, RefPtr<Ostrel::Appearance> shared)
    : shape_(new Ostrel::Graphics2D::Rectangle2D()), appearance_(std::move(shared))
{
    shape_->SetAppearance(appearance_);
    shape_->SetCorner(0.0f, 0.0f);
    shape_->SetPosition(0.0f, 0.0f);
    shape_->SetSize(width, height);
    shape_->SetTextureRect(u0, v0, u1, v1);
}

Sprite::Sprite(RefPtr<Ostrel::ITexture> texture, f32 u0, f32 v0, f32 u1, f32 v1, f32 width, f32 height)
    : Sprite(0.0f, 0.0f, width, height)
{
    if (!texture)
        return;
    // The key must be read before the next line moves the texture away and leaves the pointer
    // empty.
    const u32 layerKey = texture->LayerKey();
    textureMaterial_ = new Ostrel::TextureMaterial(std::move(texture));
    appearance_->textureMaterials.clear();
    appearance_->textureMaterials[layerKey] = textureMaterial_;
    shape_->SetTextureRect(u0, v0, u1, v1);
}

Sprite::~Sprite() = default;

// A new material for each sprite means that tinting one leaves the others unchanged. White is the
// starting tint.
void Sprite::MakeOwnAppearance()
{
    appearance_ = new Ostrel::Appearance();
    material_ = new Ostrel::Material();
    material_->blend = 1;
    material_->blendMode = AlphaBlend;
    material_->background = {255, 255, 255, 255};
    appearance_->material = material_;
    shape_->SetAppearance(appearance_);
}

void DestroyOwnedSprite(Sprite** slot)
{
    // Both a null slot and a slot holding null are accepted. Emptying the slot makes a second call
    // harmless.
    if (!slot)
        return;
    delete *slot;
    *slot = nullptr;
}
