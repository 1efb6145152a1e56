/*
 * Slides a battle info panel between its anchor and a parking place beyond the view's right edge,
 * while a tab moves the opposite way. BuildBackground has to come first, because the tab, the
 * texts and the title use the layer or background it sets. After that StartHiding or StartShowing
 * picks a direction, and UpdateSlide passes the frame time to SlideBy, which shifts the derived
 * panel's content through Move and settles it with Layout.
 */
#include "battle/BattleSlidingPanel.h"

#include "core/WideFormat.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "scene2d/String2D.h"
#include "scene2d/TextLayout.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/StatIndicator.h"
#include "ui/UiFeedback.h"

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 TabFrame = 47;
constexpr u8 PanelAtlas = 26;
constexpr u16 EstimationFrame = 0;
// A frame of 16 ms moves the panel by 0.096 units.
constexpr f32 WorldUnitsPerMillisecond = 0.006f;

f32 FrameWidth(u8 atlas, u16 frame) { return GAtlasManager::Instance()->FrameSize(atlas, frame).x; }
} // namespace

Ostrel::Colour ModifierColour(i8 value)
{
    if (value < 0)
        return {255, 0, 0, 255};
    if (value == 0)
        return {255, 255, 255, 255};
    return {0, 200, 0, 255};
}

// The tab object exists from the start, so tab_ can be used without a null test; its Background
// tells whether a picture is attached.
BattleSlidingPanel::BattleSlidingPanel() : tab_(std::make_unique<StatIndicator>(0.0f, 0.0f)) {}

BattleSlidingPanel::~BattleSlidingPanel() { MenuSprites::Delete(background_); }

// Added to the anchor, this puts the background's left edge half a tab beyond the view: with a
// view edge at 10, a panel width of 4 and a tab width of 1, the anchor is 5.5 and the parked place
// 10.5.
f32 BattleSlidingPanel::ParkedOffset() { return FrameWidth(InterfaceAtlas, TabFrame) + FrameWidth(PanelAtlas, EstimationFrame); }

void BattleSlidingPanel::BuildBackground(u8 layer, u16 frame)
{
    GLayerManager* layers = GLayerManager::Instance();
    layer_ = layer;
    background_ = GAtlasManager::Instance()->MakeSprite(PanelAtlas, frame, 0);
    // Measured with the estimation frame whatever frame was asked for, so panels of other widths
    // share the same anchor and parking place.
    anchorX_ = layers->ViewRight() - FrameWidth(PanelAtlas, EstimationFrame) - 0.5f * FrameWidth(InterfaceAtlas, TabFrame);
    anchorY_ = 1.875f * layers->PixelsToWorldY(40) - layers->PixelsToWorldY(300);
    MenuSprites::AddToLayer(layer_, background_);
}

void BattleSlidingPanel::AttachTabAt(Sprite* icon, f32 y)
{
    tab_->Attach(layer_, GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, TabFrame, 0), icon);
    tab_->SetPosition(GLayerManager::Instance()->ViewRight(), y);
    tab_->SetVisible(0);
}

void BattleSlidingPanel::ReleaseBackground()
{
    tab_->Release();
    // Off the layer first: the layer must never hold a deleted sprite.
    MenuSprites::RemoveFromLayer(layer_, background_);
    MenuSprites::Delete(background_);
}

void BattleSlidingPanel::HideTab() { tab_->SetVisible(0); }

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> BattleSlidingPanel::AddText(f32 scale, f32 boxWidth, f32 boxHeight) const
{
    using namespace Ostrel::Graphics2D;
    GLayerManager* layers = GLayerManager::Instance();
    Ostrel::RefPtr<String2D> text = new String2D();
    text->SetScale(scale, scale);
    text->SetColour({255, 255, 255, 255});
    text->SetFont(layers->MainFont());
    // Dividing cancels the text's own scale: a box 1.4 wide at scale 0.7 is set as 2.0.
    text->SetBox(boxWidth / scale, boxHeight / scale);
    text->SetLayoutFlags(CentreHorizontally | CentreVertically);
    layers->AddNode(layer_, text.Get());
    return text;
}

void BattleSlidingPanel::RemoveText(const Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text) const
{
    // Only the layer lets go here; the caller's reference keeps the text until it is cleared.
    if (text)
        GLayerManager::Instance()->RemoveNode(layer_, text.Get());
}

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> BattleSlidingPanel::AddTitle(const char16_t* text) const
{
    auto title = AddText(0.7f, MenuSprites::QuadRect(background_).w, 1.875f * GLayerManager::Instance()->PixelsToWorldY(20));
    title->SetText(text ? text : u"");
    return title;
}

void BattleSlidingPanel::MoveText(Ostrel::Graphics2D::String2D* text, f32 dx)
{
    if (text)
        text->Move(dx, 0.0f);
}

void BattleSlidingPanel::SetNumber(Ostrel::Graphics2D::String2D* text, int value)
{
    // The longest int, -2147483648, takes 11 characters and a terminator, so 16 are enough.
    char16_t buffer[16];
    Ostrel::FormatWideString(buffer, 16, u"%d", value);
    text->SetText(buffer);
}

bool BattleSlidingPanel::Remember(const BattleCell* hovered, const BattleCell* other)
{
    // Cells are compared by address, so a change on the same two cells goes unnoticed until
    // ForgetCells. A pair of nulls counts as already shown at the start and after ForgetCells.
    if (hovered == lastHovered_ && other == lastOther_)
        return false;
    lastHovered_ = hovered;
    lastOther_ = other;
    return true;
}

f32 BattleSlidingPanel::BackgroundX() const { return MenuSprites::QuadRect(background_).x; }

void BattleSlidingPanel::PlaceBackground(f32 dx) { MenuSprites::Move(background_, anchorX_ + dx, anchorY_); }

// Only x is relative; y is set back to the anchor each time.
void BattleSlidingPanel::MoveBackground(f32 dx) { MenuSprites::Move(background_, BackgroundX() + dx, anchorY_); }

void BattleSlidingPanel::UpdateSlide() { SlideBy(UiFeedback::FrameDelta()); }

void BattleSlidingPanel::SlideBy(f32 milliseconds)
{
    if (slide_ == AtRest)
        return;
    const f32 d = milliseconds * WorldUnitsPerMillisecond;
    const f32 viewRight = GLayerManager::Instance()->ViewRight();
    // Without an attached tab the width counts as 0, and the tab position worked out below is
    // never applied.
    const f32 w = tab_->Background() ? tab_->GetWidth() : 0.0f;
    f32 tabX = 0.0f;
    f32 tabY = 0.0f;
    if (tab_->Background())
        tab_->GetPosition(tabX, tabY);
    if (slide_ == Hiding) {
        Move(d);
        const f32 bx = BackgroundX();
        // Once the panel has less than a tab's width left in view, the tab enters as far as the
        // panel leaves. With the edge at 10 and a tab 1 wide, a panel at 9.25 puts the tab at
        // 9.75, and one at 10 puts it at 9.
        if (viewRight - w < bx)
            tabX = 2.0f * viewRight - w - bx;
        // A step can overshoot, so Layout replaces the summed moves with the exact parked place.
        if (viewRight < bx) {
            slide_ = AtRest;
            collapsed_ = 1;
            tabX = viewRight - w;
            Layout(ParkedOffset());
        }
    } else {
        Move(-d);
        // The tab leaves to the right at the panel's speed and stops being pushed once it is a
        // full width outside.
        if (tabX < viewRight + w)
            tabX += d;
        // The panel has passed its anchor, so it is set back exactly on it and the tab waits just
        // outside the view.
        if (anchorX_ > BackgroundX()) {
            slide_ = AtRest;
            collapsed_ = 0;
            tabX = viewRight;
            Layout(0.0f);
        }
    }
    if (tab_->Background())
        tab_->SetPosition(tabX, tabY);
}

bool BattleSlidingPanel::HitTest(f32 x, f32 y) const
{
    // A moving panel takes no hits; at rest, the tab answers for a collapsed panel and the
    // background for an open one.
    if (slide_ != AtRest)
        return false;
    if (collapsed_)
        return tab_->Background() && tab_->Contains(x, y);
    return MenuSprites::Contains(background_, x, y);
}
