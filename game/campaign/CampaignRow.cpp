/*
 * Builds, places and removes the picture and text of one list row, either in a scene or on a
 * layer. MakeRowGraphics must run before the row is added, since adding uses both parts without a
 * test, while placing, showing and removing accept a row that has none. Removal also releases both
 * parts, so a row that is to appear again must be made again.
 */
#include "campaign/CampaignRow.h"

#include "scene2d/String2D.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

using Ostrel::RefPtr;
using Ostrel::Graphics2D::Scene2D;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr u8 InterfaceAtlas = 6;
constexpr u16 ListRowFrame = 17;
constexpr u32 CentredInBox = 16 + 128;
} // namespace

CampaignRow::CampaignRow()
{
    // The size comes from the atlas frame, so without atlases the row keeps the size it already
    // has.
    if (!GAtlasManager::Exists())
        return;
    const Ostrel::Vector2 size = GAtlasManager::Instance()->FrameSize(InterfaceAtlas, ListRowFrame);
    width = size.x;
    height = size.y;
}

CampaignRow::~CampaignRow() = default;

void CampaignRow::MakeRowGraphics(const char16_t* text)
{
    rowSprite_.reset(GAtlasManager::Instance()->MakeSprite(InterfaceAtlas, ListRowFrame, 0));
    label_ = new String2D();
    label_->SetColour({255, 255, 255, 255});
    label_->SetFont(GLayerManager::Instance()->MainFont());
    label_->SetText(text);
    // The box has the size of the face and shares its position, which is what centres the text on
    // it.
    label_->SetBox(width, height);
    label_->SetLayoutFlags(CentredInBox);
    PlaceRow();
}

void CampaignRow::AddRowTo(const RefPtr<Scene2D>& scene)
{
    scene->Add(rowSprite_->Shape().Get());
    scene->Add(label_.Get());
}

void CampaignRow::AddRowToLayer(u8 layer)
{
    GLayerManager::Instance()->AddNode(layer, rowSprite_->Shape().Get());
    GLayerManager::Instance()->AddNode(layer, label_.Get());
}

void CampaignRow::RemoveRowFrom(const RefPtr<Scene2D>& scene)
{
    // Both parts leave the scene before the row lets go of them; clearing them makes a second
    // removal harmless.
    if (label_)
        scene->Remove(label_.Get());
    if (rowSprite_)
        scene->Remove(rowSprite_->Shape().Get());
    label_ = nullptr;
    rowSprite_.reset();
}

void CampaignRow::RemoveRowFromLayer(u8 layer)
{
    if (label_)
        GLayerManager::Instance()->RemoveNode(layer, label_.Get());
    if (rowSprite_)
        GLayerManager::Instance()->RemoveNode(layer, rowSprite_->Shape().Get());
    label_ = nullptr;
    rowSprite_.reset();
}

void CampaignRow::PlaceRow()
{
    if (rowSprite_)
        rowSprite_->Shape()->SetPosition(x, y);
    if (label_)
        label_->SetPosition(x, y);
}

void CampaignRow::ShowRow(bool on)
{
    if (rowSprite_)
        rowSprite_->Shape()->SetVisible(on);
    if (label_)
        label_->SetVisible(on);
}
