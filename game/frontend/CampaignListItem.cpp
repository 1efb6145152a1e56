#include "frontend/CampaignListItem.h"

#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "shell/Sprite.h"

namespace {
constexpr u16 RowFrame = 17;
constexpr u32 CentredInBox = 0x90;
} // namespace

CampaignListItem::CampaignListItem(u32 campaignId) : campaignId_(campaignId)
{
    const Ostrel::Vector2 size = GAtlasManager::Instance()->FrameSize(AtlasIds::Interface, RowFrame);
    width = size.x;
    height = size.y;
    label_ = new Ostrel::Graphics2D::String2D();
    label_->SetFont(GLayerManager::Instance()->MainFont());
    label_->SetColour({255, 255, 255, 255});
    const char16_t* name = GameTexts::Instance()->CampaignName(static_cast<u8>(campaignId));
    label_->SetText(name ? name : u"");
    label_->SetBox(width, height);
    label_->SetLayoutFlags(CentredInBox);
}

CampaignListItem::~CampaignListItem() = default;

void CampaignListItem::SetVisible(bool on)
{
    ListItem::SetVisible(on);
    label_->SetVisible(on);
    if (frame_)
        frame_->Shape()->SetVisible(on);
}

void CampaignListItem::OnSelected()
{
    if (onSelected_)
        onSelected_();
}

void CampaignListItem::AttachToLayer(u8 layer, u32, UiCallback callback)
{
    onSelected_ = std::move(callback);
    frame_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, RowFrame, 0));
    GLayerManager* layers = GLayerManager::Instance();
    layers->AddNode(layer, frame_->Shape().Get());
    layers->AddNode(layer, label_.Get());
    UpdatePosition();
}

void CampaignListItem::DetachFromLayer(u8 layer)
{
    GLayerManager* layers = GLayerManager::Instance();
    if (frame_)
        layers->RemoveNode(layer, frame_->Shape().Get());
    layers->RemoveNode(layer, label_.Get());
    frame_.reset();
}

void CampaignListItem::UpdatePosition()
{
    label_->SetPosition(x, y);
    if (frame_)
        frame_->Shape()->SetPosition(x, y);
}
