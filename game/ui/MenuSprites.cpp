/*
 * Helpers that widgets use to make, colour, place, flip and hit-test sprites of the interface
 * atlas. They keep no state of their own: each call changes the sprite's shape or materials, or
 * goes to the atlas and layer managers. Drawing goes through the sprite's shape, so the shape, not
 * the sprite, is what joins a layer or a scene.
 */
#include "ui/MenuSprites.h"

#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "scene2d/Scene2D.h"

namespace MenuSprites {

f32 PlainX(i32 pixels) { return GLayerManager::Instance()->PixelsToWorldX(pixels); }
f32 PlainY(i32 pixels) { return GLayerManager::Instance()->PixelsToWorldY(pixels); }
// The factor is applied after the conversion because PlainX takes whole pixels: 10 design pixels
// count as 21.33 screen pixels, not 21. The full grid of 480 × 320 comes to 1024 × 600.
f32 Dx(i32 designPixels) { return 2.1333334f * PlainX(designPixels); }
f32 Dy(i32 designPixels) { return 1.875f * PlainY(designPixels); }

u8 AlphaOf(f32 pulse)
{
    const f32 a = pulse * 255.0f;
    // Written as a negated test so that NaN also gives 0.
    if (!(a > 0.0f))
        return 0;
    // Limited before the cast, since converting a float beyond the range of u8 is undefined. A
    // pulse of 0.5 gives 127.5 and so 127.
    return a >= 255.0f ? 255 : static_cast<u8>(a);
}

void SetColour(Sprite* sprite, u8 r, u8 g, u8 b, u8 a)
{
    if (!sprite)
        return;
    if (Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
        material->background = {r, g, b, a};
}

void SetVisible(Sprite* sprite, bool on)
{
    if (sprite)
        sprite->Shape()->SetVisible(on);
}

void Move(Sprite* sprite, f32 x, f32 y)
{
    if (sprite)
        sprite->Shape()->SetPosition(x, y);
}

void SetUpFocusFrame(Sprite* sprite)
{
    SetUpHighlight(sprite, 255, 255, 255, 127);
}

void SetModulateBlend(Sprite* sprite)
{
    if (!sprite)
        return;
    // The two materials are looked up separately, so a sprite that has only one of them still gets
    // that half of the setup.
    if (Ostrel::RefPtr<Ostrel::TextureMaterial> texture = sprite->GetTextureMaterial())
        texture->envMode = 1;
    if (Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
        material->blend = 1;
}

void SetUpHighlight(Sprite* sprite, u8 r, u8 g, u8 b, u8 a)
{
    SetModulateBlend(sprite);
    SetColour(sprite, r, g, b, a);
}

Sprite* MakeInterfaceSprite(u16 frame) { return GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, frame, 0); }

Sprite* MakeMarker()
{
    Sprite* marker = GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, 18, 0);
    SetUpHighlight(marker, 0, 255, 0, 51);
    // Whoever owns the marker has to show it.
    SetVisible(marker, false);
    return marker;
}

void FlipVertically(Sprite* sprite)
{
    if (!sprite)
        return;
    const auto& shape = sprite->Shape();
    const auto rect = shape->GetTextureRect();
    // Only the texture coordinates change, not position or size; a second call restores the
    // picture.
    shape->SetTextureRect(rect.u0, rect.v1, rect.u1, rect.v0);
}

void FlipHorizontally(Sprite* sprite)
{
    if (!sprite)
        return;
    const auto& shape = sprite->Shape();
    const auto rect = shape->GetTextureRect();
    shape->SetTextureRect(rect.u1, rect.v0, rect.u0, rect.v1);
}

f32 InterfaceFrameWidth(u16 frame) { return GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, frame).x; }
f32 InterfaceFrameHeight(u16 frame) { return GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, frame).y; }

void AddToLayer(u8 layer, Sprite* sprite)
{
    if (sprite)
        GLayerManager::Instance()->AddNodeRef(layer, sprite->Shape());
}

void RemoveFromLayer(u8 layer, Sprite* sprite)
{
    if (sprite)
        GLayerManager::Instance()->RemoveNodeRef(layer, sprite->Shape());
}

void AddToScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* sprite)
{
    if (scene && sprite)
        scene->Add(sprite->Shape().Get());
}

void RemoveFromScene(const Ostrel::RefPtr<Ostrel::Graphics2D::Scene2D>& scene, Sprite* sprite)
{
    if (scene && sprite)
        scene->Remove(sprite->Shape().Get());
}

void Delete(Sprite*& sprite) { DestroyOwnedSprite(&sprite); }

Rect QuadRect(const Sprite* sprite)
{
    if (!sprite)
        return {};
    const auto& shape = sprite->Shape();
    const Ostrel::Vector2& p = shape->GetPosition();
    return {p.x, p.y, shape->Width(), shape->Height()};
}

bool Contains(const Sprite* sprite, f32 x, f32 y)
{
    // Needed although QuadRect accepts null: its zero rectangle would contain the point (0, 0).
    if (!sprite)
        return false;
    const Rect r = QuadRect(sprite);
    const f32 right = r.x + r.w;
    const f32 bottom = r.y + r.h;
    return r.x <= x && x <= right && r.y <= y && y <= bottom;
}

} // namespace MenuSprites
