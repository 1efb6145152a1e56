// UnitLite: its row in the unit lists.
#include "campaign/UnitLite.h"

#include "battle/FactionSpriteCache.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

namespace {
constexpr u16 BarFrameNumber = 4;
constexpr i32 BarPixels = 33;
constexpr i32 BarHeightPixels = 6;
constexpr i32 PictureShift = -10;
constexpr i32 BarFrameX = 32;
constexpr i32 BarFrameY = 90;
constexpr i32 BarInsetX = 3;
constexpr i32 BarInsetY = 2;
constexpr u8 FadedAlpha = 180;

void AddSprite(u8 layer, const std::unique_ptr<Sprite>& sprite)
{
    if (sprite)
        GLayerManager::Instance()->AddNodeRef(layer, sprite->Shape());
}

// Resets the pointer as well, so a second call finds nothing to remove.
void RemoveSprite(u8 layer, std::unique_ptr<Sprite>& sprite)
{
    if (sprite)
        GLayerManager::Instance()->RemoveNodeRef(layer, sprite->Shape());
    sprite.reset();
}
} // namespace

// The row is taken off only if rowLayer_ names a layer and the manager holding the layers still
// exists.
UnitLite::~UnitLite()
{
    if (rowLayer_ != NoLayer && GLayerManager::Exists())
        DetachFromLayer(rowLayer_);
}

// Callback and cache are stored in any case, but a row is built only for a non-empty type with a
// cache; a null cache leaves an existing row where it is. The bar's length is fixed here, so a
// later change of strength shows only after the next attach.
void UnitLite::AttachToLayer(u8 layer, const FactionSpriteCache* cache, UiCallback callback)
{
    selectionCallback_ = std::move(callback);
    spriteCache_ = cache;
    if (type != UnitTypes::Empty && cache) {
        // The old sprites must leave their own layer, which may differ from the new one, before
        // the pointers below are overwritten.
        if (rowLayer_ != NoLayer)
            DetachFromLayer(rowLayer_);
        const GLayerManager* layers = GLayerManager::Instance();
        unitSprite_.reset(cache->MakeUnitSprite(static_cast<u32>(type), 1));
        barFrame_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, BarFrameNumber, 0));
        // Strength 10 gives the full 33 pixels, strength 5 gives 16.5.
        strengthBar_ = std::make_unique<Sprite>(0.0f, 0.0f, layers->PixelsToWorldX(BarPixels) * strength / 10.0f,
                                                layers->PixelsToWorldY(BarHeightPixels));
        MenuSprites::SetColour(strengthBar_.get(), 140, 23, 23, 255);
        AddSprite(layer, unitSprite_);
        AddSprite(layer, barFrame_);
        AddSprite(layer, strengthBar_);
        rowLayer_ = layer;
    }
    UpdatePosition();
}

// The context is ignored; the stored cache supplies the picture.
void UnitLite::AttachToLayer(u8 layer, u32, UiCallback callback) { AttachToLayer(layer, spriteCache_, std::move(callback)); }

// The layer must be the one the row was attached to: the shapes are removed from the layer passed
// in, and rowLayer_ is cleared whichever it was.
void UnitLite::DetachFromLayer(u8 layer)
{
    if (IsEmpty() && !unitSprite_)
        return;
    RemoveSprite(layer, unitSprite_);
    RemoveSprite(layer, barFrame_);
    RemoveSprite(layer, strengthBar_);
    rowLayer_ = NoLayer;
}

// Moves the sprites only, so it can run whenever the row moves. The frame sits 32 pixels across
// and 90 down from the row's corner; the bar, 3 and 2 further in, lands at 35 and 92.
void UnitLite::Layout(f32 rx, f32 ry)
{
    if (IsEmpty() || !unitSprite_)
        return;
    const GLayerManager* layers = GLayerManager::Instance();
    const auto& picture = unitSprite_->Shape();
    picture->SetPosition(rx + 0.5f * (width - picture->Width()) + layers->PixelsToWorldX(PictureShift),
                         ry + 0.5f * (height - picture->Height()));
    const f32 frameX = rx + layers->PixelsToWorldX(BarFrameX);
    const f32 frameY = ry + layers->PixelsToWorldY(BarFrameY);
    if (barFrame_)
        barFrame_->Shape()->SetPosition(frameX, frameY);
    if (strengthBar_)
        strengthBar_->Shape()->SetPosition(frameX + layers->PixelsToWorldX(BarInsetX), frameY + layers->PixelsToWorldY(BarInsetY));
}

// The picture dims or comes back; the strength bar and its frame become fully transparent either
// way: a faded row is a unit still in training, which has no strength to show.
void UnitLite::SetFaded(bool faded)
{
    if (unitSprite_)
        if (const auto material = unitSprite_->GetMaterial())
            material->background.a = faded ? FadedAlpha : 255;
    // Clearing the flag does not bring these colours back; the bar shows again once AttachToLayer
    // has made new sprites.
    MenuSprites::SetColour(strengthBar_.get(), 0, 0, 0, 0);
    MenuSprites::SetColour(barFrame_.get(), 0, 0, 0, 0);
}
