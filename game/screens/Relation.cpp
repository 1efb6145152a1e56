/*
 * Builds one list row from two sprites and two texts that exist only between AttachToLayer and
 * DetachFromLayer. The relation value becomes a share of the bar, which sets both its length and
 * its colour, while the number is printed from the value itself. SetValue also works on a detached
 * row: it stores the value, and the next attach builds from it.
 */
#include "screens/Relation.h"

#include "campaign/Player.h"
#include "core/WideFormat.h"
#include "scene2d/String2D.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"

#include <cmath>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u16 RowFrame = 3;
constexpr f32 TextScale = 0.7f;

// Where the parts sit in the row, in screen pixels from its corner.
constexpr i32 NameX = 4, NameY = 0;
constexpr i32 BackgroundX = 0, BackgroundY = 14;
constexpr i32 BarX = 8, BarY = 30;
constexpr i32 ValueX = 240, ValueY = 21;

// Maps -100 to 0, 0 to 0.5 and 100 to 1. Nothing is clamped, so the value must lie in that range
// for the unsigned casts of length and colour to hold.
f32 Share(f32 value)
{
    return (value + 100.0f) / 200.0f;
}

RefPtr<String2D> MakeRowText(const char16_t* text)
{
    RefPtr<String2D> string = new String2D();
    string->SetFont(GLayerManager::Instance()->MainFont());
    string->SetColour({255, 255, 255, 255});
    string->SetScale(TextScale, TextScale);
    string->SetText(text ? text : u"");
    return string;
}
} // namespace

Relation::Relation(Player* player, f32 value) : player_(player), value_(value)
{
    width = DesignX(140);
    height = DesignY(40);
}

Relation::~Relation() = default;

// The fraction is cut off: a value of 50 gives 0.75 * 94 = 70.5, so 70.
u16 Relation::BarDesignLength(f32 value)
{
    return static_cast<u16>(static_cast<i32>(Share(value) * BarDesignWidth));
}

// Red falls as green rises: a value of 0 gives 127 of each.
Ostrel::Colour Relation::BarColour(f32 value)
{
    const f32 t = Share(value);
    return {static_cast<u8>((1.0f - t) * 255.0f), static_cast<u8>(t * 255.0f), 0, 255};
}

std::u16string Relation::ValueText(f32 value)
{
    // floor comes before the casts, which alone would cut towards zero and show -0.5 as 0.
    return Ostrel::FormatWide(u"%d", static_cast<i32>(static_cast<i16>(std::floor(value))));
}

void Relation::SetVisible(bool on)
{
    ListItem::SetVisible(on);
    for (Sprite* sprite : {background_.get(), bar_.get()}) {
        if (sprite)
            sprite->Shape()->SetVisible(on);
    }
    for (String2D* text : {name_.Get(), valueText_.Get()}) {
        if (text)
            text->SetVisible(on);
    }
}

void Relation::OnSelected()
{
    if (callback_)
        callback_();
}

void Relation::AttachToLayer(u8 layer, u32, UiCallback callback)
{
    callback_ = std::move(callback);
    background_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, RowFrame, 0));
    bar_ = std::make_unique<Sprite>(0.0f, 0.0f, 0.0f, 0.0f);
    // The bar is created without a size; this gives it length and colour before it joins the
    // layer.
    ShapeBar();
    name_ = MakeRowText(GameTexts::Instance()->NationName(player_->NationId()));
    valueText_ = MakeRowText(ValueText(value_).c_str());
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddNode(layer, background_->Shape().Get());
    layers->AddNode(layer, bar_->Shape().Get());
    layers->AddNode(layer, name_.Get());
    layers->AddNode(layer, valueText_.Get());
    // The new parts have no place in the row until this applies the item's current x and y.
    UpdatePosition();
}

void Relation::DetachFromLayer(u8 layer)
{
    // Must be the layer the row was attached to. The nodes leave it before their owners are
    // released, and a second call finds only nulls and does nothing.
    GLayerManager* layers = GLayerManager::Instance();
    for (Sprite* sprite : {background_.get(), bar_.get()}) {
        if (sprite)
            layers->RemoveNode(layer, sprite->Shape().Get());
    }
    for (String2D* text : {name_.Get(), valueText_.Get()}) {
        if (text)
            layers->RemoveNode(layer, text);
    }
    background_.reset();
    bar_.reset();
    name_ = nullptr;
    valueText_ = nullptr;
}

void Relation::UpdatePosition()
{
    if (name_)
        name_->SetPosition(x + Px(NameX), y + Py(NameY));
    if (background_)
        background_->Shape()->SetPosition(x + Px(BackgroundX), y + Py(BackgroundY));
    if (bar_)
        bar_->Shape()->SetPosition(x + Px(BarX), y + Py(BarY));
    if (valueText_)
        valueText_->SetPosition(x + Px(ValueX), y + Py(ValueY));
}

void Relation::SetValue(f32 value)
{
    value_ = value;
    if (bar_)
        ShapeBar();
    if (valueText_)
        valueText_->SetText(ValueText(value).c_str());
}

// Needs an existing bar; SetValue checks for one, and AttachToLayer has just made it.
void Relation::ShapeBar()
{
    bar_->Shape()->SetSize(DesignX(BarDesignLength(value_)), DesignY(BarDesignHeight));
    bar_->GetMaterial()->background = BarColour(value_);
}
