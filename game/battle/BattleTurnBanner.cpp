#include "battle/BattleTurnBanner.h"

#include "battle/BattleSprites.h"
#include "scene2d/String2D.h"
#include "shell/FadingImage.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

#include <algorithm>

namespace {
constexpr AtlasId PanelAtlas = 26;
constexpr u16 PlateFrame = 3;
// 0x90 centres both ways.
constexpr u32 CentredBothWays = 0x90;
constexpr f32 TextScale = 1.4f;
constexpr i32 PanelColumnDesign = 200;
// The shadow's offset, in screen pixels.
constexpr f32 ShadowOffset = 2.0f;
// The plate keeps its full strength while the text's alpha is above a third of full.
constexpr u32 PlateHold = 3;
} // namespace

BattleTurnBanner::BattleTurnBanner()
{
    const GLayerManager* layers = GLayerManager::Instance();
    text_ = std::make_unique<FadingBanner>(u"", Ostrel::Vector2{layers->ViewLeft(), layers->ViewTopEdge()});
    Ostrel::Graphics2D::String2D& text = *text_->Text();
    text.SetScale(TextScale, TextScale);
    // The box is given unscaled: on screen it spans the view left of the panels' column.
    text.SetBox((layers->ViewWidth() - DesignX(PanelColumnDesign)) / TextScale, layers->ViewHeight() / TextScale);
    text.SetLayoutFlags(CentredBothWays);
    shadow_ = new Ostrel::Graphics2D::String2D();
    shadow_->SetFont(GLayerManager::Instance()->MainFont());
    shadow_->SetScale(TextScale, TextScale);
    shadow_->SetBox(text.BoxWidth(), text.BoxHeight());
    shadow_->SetLayoutFlags(CentredBothWays);
    shadow_->SetPosition(layers->ViewLeft() + layers->PixelsToWorldX(ShadowOffset),
                         layers->ViewTopEdge() + layers->PixelsToWorldY(ShadowOffset));
}

BattleTurnBanner::~BattleTurnBanner()
{
    Hide();
}

void BattleTurnBanner::SetText(const char16_t* text)
{
    text_->SetText(text);
    shadow_->SetText(text_->Text()->GetText());
}

void BattleTurnBanner::MakePlate()
{
    // The battle's panel atlas is loaded only while the battle is shown.
    plate_.reset(MakeBattleSprite(PanelAtlas, PlateFrame));
    const GLayerManager* layers = GLayerManager::Instance();
    const auto& shape = plate_->Shape();
    const f32 centreX = layers->ViewLeft() + (layers->ViewWidth() - DesignX(PanelColumnDesign)) / 2.0f;
    const f32 centreY = layers->ViewTopEdge() + layers->ViewHeight() / 2.0f;
    shape->SetPosition(centreX - shape->Width() / 2.0f, centreY - shape->Height() / 2.0f);
}

void BattleTurnBanner::Show(u8 layer, u8 seconds)
{
    if (!plate_)
        MakePlate();
    // The plate and the shadow first, so that they are drawn under the text; a banner shown again
    // (on its layer or another) starts over on top.
    if (text_->IsShown())
        text_->Hide();
    if (underShown_)
        Hide();
    GLayerManager* layers = GLayerManager::Instance();
    AddSpriteToLayer(layer, plate_.get());
    layers->AddNode(layer, shadow_.Get());
    underLayer_ = layer;
    underShown_ = true;
    text_->Show(layer, seconds, nullptr);
    FollowText(255);
}

void BattleTurnBanner::Update()
{
    if (!text_->IsShown())
        return;
    text_->Update();
    if (!text_->IsShown()) {
        Hide();
        return;
    }
    FollowText(text_->Text()->GetColour().a);
}

void BattleTurnBanner::FollowText(u8 alpha)
{
    const u8 plateAlpha = static_cast<u8>(std::min<u32>(255, alpha * PlateHold));
    SetSpriteColour(plate_.get(), {255, 255, 255, plateAlpha});
    shadow_->SetColour({0, 0, 0, alpha});
}

void BattleTurnBanner::Hide()
{
    if (text_->IsShown())
        text_->Hide();
    if (!underShown_)
        return;
    RemoveSpriteFromLayer(underLayer_, plate_.get());
    GLayerManager::Instance()->RemoveNode(underLayer_, shadow_.Get());
    underShown_ = false;
}

bool BattleTurnBanner::IsShown() const
{
    return text_->IsShown();
}
