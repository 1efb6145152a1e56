#include "battle/BattleTurnBanner.h"

#include "battle/BattleSprites.h"
#include "scene2d/String2D.h"
#include "shell/FadingImage.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

namespace {
constexpr AtlasId PanelAtlas = 26;
constexpr u16 PlateFrame = 3;
// 0x90 centres both ways.
constexpr u32 CentredBothWays = 0x90;
constexpr f32 TextScale = 1.4f;
constexpr i32 PanelColumnDesign = 200;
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
}

BattleTurnBanner::~BattleTurnBanner()
{
    Hide();
}

void BattleTurnBanner::SetText(const char16_t* text)
{
    text_->SetText(text);
}

void BattleTurnBanner::MakePlate()
{
    // The battle's panel atlas is loaded only while the battle is shown.
    plate_.reset(MakeBattleSprite(PanelAtlas, PlateFrame));
    plateFade_ = std::make_unique<FadingImage>(plate_.get());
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
    // The plate first, so that it is drawn under the text.
    plateFade_->Show(layer, seconds, nullptr);
    text_->Show(layer, seconds, nullptr);
}

void BattleTurnBanner::Update()
{
    if (plateFade_ && plateFade_->IsShown())
        plateFade_->Update();
    if (text_->IsShown())
        text_->Update();
}

void BattleTurnBanner::Hide()
{
    if (plateFade_ && plateFade_->IsShown())
        plateFade_->Hide();
    if (text_->IsShown())
        text_->Hide();
}

bool BattleTurnBanner::IsShown() const
{
    return text_->IsShown();
}
