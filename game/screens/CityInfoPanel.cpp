/*
 * Places a city info panel at its resting spot and slides it in and out of the view. Layout
 * derives that spot from the side and the hidden flag, then puts the background and the derived
 * class's content there. A slide begins with a change of state, SlideBy shifts the parts a little
 * each frame, and once SlideEnded finds the limit passed, Layout snaps them to the exact place.
 * The background has to be built before a layout or a slide, since both work on its sprite.
 */
#include "screens/CityInfoPanel.h"

#include "core/WideFormat.h"
#include "scene2d/String2D.h"
#include "scene2d/TextLayout.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

namespace {
// A frame of 16 milliseconds moves the panel by 0.096 world units.
constexpr f32 WorldUnitsPerMillisecond = 0.006f;
constexpr i32 HiddenDesignPixels = 200;

// 300 pixels above the centre is the top of a 600-pixel window; the panel starts 30 design pixels
// below it.
f32 RestingTop() { return DesignY(30) - Py(300); }
} // namespace

CityInfoPanel::CityInfoPanel(City* city, u16 backgroundFrame) : city_(city), backgroundFrame_(backgroundFrame) {}

CityInfoPanel::~CityInfoPanel() = default;

f32 CityInfoPanel::HiddenOffset() { return DesignX(HiddenDesignPixels); }

f32 CityInfoPanel::BackgroundWidth() const
{
    return GAtlasManager::Instance()->FrameSize(BackgroundAtlas, backgroundFrame_).x;
}

// The layer is kept because AddText, RemoveText and ReleaseBackground use it later. The sprite has
// no position yet; Layout gives it one.
void CityInfoPanel::BuildBackground(u8 layer)
{
    layer_ = layer;
    background_.reset(GAtlasManager::Instance()->MakeSprite(BackgroundAtlas, backgroundFrame_, 0));
    MenuSprites::AddToLayer(layer_, background_.get());
}

void CityInfoPanel::ReleaseBackground()
{
    MenuSprites::RemoveFromLayer(layer_, background_.get());
    background_.reset();
}

// homeX_ stays the visible resting place even while the panel is hidden; the shift outwards is
// passed on separately as dx. With the view's right edge at 10, a width of 3 and a hidden offset
// of 4, home is 7 and the hidden panel lies at 11.
void CityInfoPanel::Layout()
{
    const GLayerManager* layers = GLayerManager::Instance();
    homeX_ = swapped_ ? layers->ViewLeft() : layers->ViewRight() - BackgroundWidth();
    homeY_ = RestingTop();
    f32 dx = 0.0f;
    if (hidden_)
        dx = swapped_ ? -HiddenOffset() : HiddenOffset();
    MenuSprites::Move(background_.get(), homeX_ + dx, homeY_);
    PlaceContent(dx);
}

void CityInfoPanel::MoveBy(f32 dx)
{
    if (background_)
        background_->Shape()->Move(dx, 0.0f);
    MoveContent(dx);
}

void CityInfoPanel::UpdateSlide() { SlideBy(UiFeedback::FrameDelta()); }

// Hiding needs no test of the side: a panel moving right passes the first limit, one moving left
// the second. Showing ends when the left edge has gone past its home, so the panel overshoots by
// part of a step before Layout corrects it.
bool CityInfoPanel::SlideEnded() const
{
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 left = MenuSprites::QuadRect(background_.get()).x;
    if (slideState_ == Hiding)
        return left > layers->ViewRight() || left < layers->ViewLeft() - HiddenOffset();
    return swapped_ ? left > layers->ViewLeft() : left < layers->ViewRight() - BackgroundWidth();
}

void CityInfoPanel::SlideBy(f32 milliseconds)
{
    if (slideState_ == AtRest)
        return;
    const f32 step = milliseconds * WorldUnitsPerMillisecond;
    // Outward is to the right on the default side, to the left on the alternate one.
    const f32 outward = swapped_ ? -step : step;
    MoveBy(slideState_ == Hiding ? outward : -outward);
    if (!SlideEnded())
        return;
    // Set before Layout, which reads the flag to choose between the home and the hidden place.
    hidden_ = slideState_ == Hiding;
    slideState_ = AtRest;
    Layout();
}

bool CityInfoPanel::HitTest(f32 x, f32 y) const
{
    return slideState_ == AtRest && MenuSprites::Contains(background_.get(), x, y);
}

// The hidden flag and the slide state are kept. A panel swapped in the middle of a slide starts
// that slide again from its last resting state, now on the other side.
void CityInfoPanel::SwapToAlternateSide()
{
    if (swapped_)
        return;
    swapped_ = true;
    Layout();
}

void CityInfoPanel::SwapToDefaultSide()
{
    if (!swapped_)
        return;
    swapped_ = false;
    Layout();
}

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> CityInfoPanel::AddText(const PanelTextPlace& place) const
{
    using namespace Ostrel::Graphics2D;
    GLayerManager* layers = GLayerManager::Instance();
    Ostrel::RefPtr<String2D> text = new String2D();
    text->SetFont(layers->MainFont());
    text->SetColour({255, 255, 255, 255});
    text->SetScale(place.scale, place.scale);
    const f32 width = place.w < 0 ? BackgroundWidth() : Px(place.w);
    // The box is set in unscaled units: a width of 100 at scale 0.5 needs a box of 200.
    text->SetBox(width / place.scale, Py(place.h) / place.scale);
    text->SetLayoutFlags(CentreHorizontally | CentreVertically);
    layers->AddNode(layer_, text.Get());
    return text;
}

void CityInfoPanel::RemoveText(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) const
{
    if (text)
        GLayerManager::Instance()->RemoveNode(layer_, text.Get());
}

// Reads the home corner, so Layout must have set it first.
void CityInfoPanel::PlaceText(Ostrel::Graphics2D::String2D& text, f32 dx, const PanelTextPlace& place) const
{
    text.SetPosition(homeX_ + dx + Px(place.x), homeY_ + Py(place.y));
}

void CityInfoPanel::SetNumber(Ostrel::Graphics2D::String2D& text, const char16_t* format, int value)
{
    // The formatted number has to fit into 16 characters.
    char16_t buffer[16];
    Ostrel::FormatWideString(buffer, 16, format, value);
    text.SetText(buffer);
}
