#include "battle/BattleSprites.h"

#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

Sprite* MakeBattleSprite(AtlasId atlas, u16 frame)
{
    const GAtlasManager* atlases = GAtlasManager::Instance();
    if (!atlases->IsLoaded(atlas))
        return new Sprite(nullptr, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    return atlases->MakeSprite(atlas, frame, 0);
}

void SetSpriteColour(Sprite* sprite, Ostrel::Colour colour)
{
    if (!sprite)
        return;
    if (const Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
        material->background = colour;
}

Ostrel::Colour SpriteColour(const Sprite* sprite)
{
    if (sprite) {
        if (const Ostrel::RefPtr<Ostrel::Material> material = sprite->GetMaterial())
            return material->background;
    }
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
