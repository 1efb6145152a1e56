/*
 * Converts screen and design lengths to world units and wraps sprite calls so that callers may
 * pass null. Tint goes through the sprite's material, visibility and layer membership through its
 * shape.
 */
#include "battle/BattleSprites.h"

#include "shell/GLayerManager.h"

#include <algorithm>
#include "shell/Sprite.h"

namespace {
// These stretch 480 x 320 to 1024 x 600.
constexpr f32 DesignScaleX = 2.1333334f;
constexpr f32 DesignScaleY = 1.875f;
} // namespace

f32 PixelsX(f32 px)
{
    // One pixel is converted and then multiplied, which keeps fractions of a pixel.
    return px * GLayerManager::Instance()->PixelsToWorldX(1);
}

f32 PixelsY(f32 py)
{
    return py * GLayerManager::Instance()->PixelsToWorldY(1);
}

f32 DesignX(f32 n)
{
    return PixelsX(n) * DesignScaleX;
}

f32 DesignY(f32 n)
{
    return PixelsY(n) * DesignScaleY;
}

// Step must not be negative, or the value would move away. From 9.5 to 10 by 1 gives 10, not 10.5.
f32 StepToward(f32 from, f32 to, f32 step)
{
    if (to > from)
        return std::min(from + step, to);
    if (to < from)
        return std::max(from - step, to);
    return from;
}

Sprite* MakeBattleSprite(AtlasId atlas, u16 frame)
{
    const GAtlasManager* atlases = GAtlasManager::Instance();
    // Callers get a sprite without a picture rather than null, so they can place it as usual.
    if (!atlases->IsLoaded(atlas))
        return new Sprite(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    return atlases->MakeSprite(atlas, frame, 0);
}

void SetSpriteColour(Sprite* sprite, Ostrel::Colour colour)
{
    if (!sprite)
        return;
    // The tint belongs to the material, so whatever else draws with that material changes too.
    if (const Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
        material->background = colour;
}

Ostrel::Colour SpriteColour(const Sprite* sprite)
{
    if (sprite) {
        if (const Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
            return material->background;
    }
    // A missing sprite or material reads as untinted.
    return BattleColours::White;
}

void SetSpriteVisible(Sprite* sprite, bool visible)
{
    if (sprite)
        sprite->Shape()->SetVisible(visible);
}

bool SpriteVisible(const Sprite* sprite)
{
    return sprite && sprite->Shape()->IsVisible();
}

void AddSpriteToLayer(u8 layer, const Sprite* sprite)
{
    if (sprite)
        GLayerManager::Instance()->AddNodeRef(layer, sprite->Shape());
}

void RemoveSpriteFromLayer(u8 layer, const Sprite* sprite)
{
    if (sprite)
        GLayerManager::Instance()->RemoveNodeRef(layer, sprite->Shape());
}
