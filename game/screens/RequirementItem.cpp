/*
 * Keeps a mark, a label and a picture together at one position on one layer. Build creates all
 * three and remembers the layer, which Release and the swaps use to take parts off again, so it
 * must come first. SetIcon and SetFrameMet replace a whole sprite, and the new one takes over the
 * old one's visibility and the item's position.
 */
#include "screens/RequirementItem.h"

#include "scene2d/String2D.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

#include <algorithm>

namespace {
constexpr AtlasId IconAtlas = 1;
constexpr u16 MetFrame = 0;
constexpr u16 PopulationFrame = 1;
constexpr u16 NotMetFrame = 2;
constexpr f32 LabelScale = 0.7f;
constexpr i32 FittedSide = 60;

Sprite* MakeIcon(u16 frame) { return GAtlasManager::Instance()->MakeSprite(IconAtlas, frame, 0); }
} // namespace

RequirementItem::RequirementItem() = default;

RequirementItem::~RequirementItem() = default;

void RequirementItem::Build(u8 layer)
{
    layer_ = layer;
    GLayerManager* layers = GLayerManager::Instance();
    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetFont(layers->MainFont());
    label_->SetColour({255, 255, 255, 255});
    label_->SetScale(LabelScale, LabelScale);
    layers->AddNode(layer_, label_.Get());
    icon_.reset(MakeIcon(PopulationFrame));
    frame_.reset(MakeIcon(NotMetFrame));
    frameIndex_ = NotMetFrame;
    MenuSprites::AddToLayer(layer_, icon_.get());
    MenuSprites::AddToLayer(layer_, frame_.get());
    ShowParts(false);
}

// Each part leaves the layer before it is destroyed. The position and the visible flag are kept.
void RequirementItem::Release()
{
    MenuSprites::RemoveFromLayer(layer_, frame_.get());
    MenuSprites::RemoveFromLayer(layer_, icon_.get());
    if (label_)
        GLayerManager::Instance()->RemoveNode(layer_, label_.Get());
    icon_.reset();
    frame_.reset();
    label_ = nullptr;
}

void RequirementItem::SetPosition(f32 x, f32 y)
{
    x_ = x;
    y_ = y;
    MenuSprites::Move(frame_.get(), x, y);
    if (label_)
        label_->SetPosition(x, y + Py(40));
    PlaceIcon();
}

// Centres the icon 90 pixels right of the corner with its bottom at 60: one 40 wide and 50 high
// spans 70 to 110 across and 10 to 60 down. The result depends on the size, so it must run again
// after a resize.
void RequirementItem::PlaceIcon()
{
    if (!icon_)
        return;
    const auto& shape = icon_->Shape();
    shape->SetPosition(x_ + Px(90) - shape->Width() / 2.0f, y_ + Py(60) - shape->Height());
}

// The item owns the icon from here on. It must not be null, since its shape is used with or
// without fit.
void RequirementItem::SetIcon(Sprite* icon, bool fit)
{
    // Read before the old sprite is destroyed, so that the swap neither reveals a hidden item nor
    // hides a shown one.
    const bool shown = icon_ && icon_->Shape()->IsVisible();
    MenuSprites::RemoveFromLayer(layer_, icon_.get());
    icon_.reset(icon);
    if (fit) {
        const auto& shape = icon_->Shape();
        // The larger side, measured in screen pixels, becomes 60 pixels.
        const f32 wide = shape->Width() / Px(1);
        const f32 high = shape->Height() / Py(1);
        // One factor for both sides keeps the proportions: 120 by 80 gives 0.5 and becomes 60 by
        // 40, while 30 by 20 is enlarged to the same size.
        const f32 s = static_cast<f32>(FittedSide) / std::max(wide, high);
        shape->SetSize(shape->Width() * s, shape->Height() * s);
    }
    // Comes after the resize, because PlaceIcon works from the final width and height.
    SetPosition(x_, y_);
    icon_->Shape()->SetVisible(shown);
    MenuSprites::AddToLayer(layer_, icon_.get());
}

void RequirementItem::SetFrameMet(bool met)
{
    const bool shown = frame_ && frame_->Shape()->IsVisible();
    MenuSprites::RemoveFromLayer(layer_, frame_.get());
    frameIndex_ = met ? MetFrame : NotMetFrame;
    frame_.reset(MakeIcon(frameIndex_));
    MenuSprites::Move(frame_.get(), x_, y_);
    frame_->Shape()->SetVisible(shown);
    MenuSprites::AddToLayer(layer_, frame_.get());
}

void RequirementItem::SetText(const char16_t* text)
{
    if (label_)
        label_->SetText(text);
}

void RequirementItem::SetVisible(bool visible)
{
    visible_ = visible;
    ShowParts(visible);
}

void RequirementItem::ShowParts(bool on)
{
    MenuSprites::SetVisible(frame_.get(), on);
    MenuSprites::SetVisible(icon_.get(), on);
    if (label_)
        label_->SetVisible(on);
}
