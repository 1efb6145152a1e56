/*
 * Builds and takes down the parts that list pages share. The rows are plain owning pointers in the
 * caller's vector, so each AddCampaignRows needs a DeleteRows. Texts are created, given a font and
 * added to one fixed layer, and RemoveText takes them off that same layer.
 */
#include "frontend/MenuPageParts.h"

#include "frontend/CampaignListItem.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/GameTexts.h"
#include "ui/DesignPixels.h"
#include "ui/MenuSprites.h"

namespace MenuPageParts {

namespace {
constexpr u16 FocusFrame = 18;
constexpr u32 CentredBothWays = 0x90;
} // namespace

void AddCampaignRows(std::vector<ListItem*>& rows, std::span<const u32> ids)
{
    for (u32 id : ids)
        rows.push_back(new CampaignListItem(id));
}

void DeleteRows(std::vector<ListItem*>& rows)
{
    for (ListItem* row : rows)
        delete row;
    // Clearing the vector keeps deleted rows from being reached or deleted a second time.
    rows.clear();
}

Sprite* MakeListFocusFrame()
{
    Sprite* frame = GAtlasManager::Instance()->MakeSprite(AtlasIds::Interface, FocusFrame, 0);
    MenuSprites::SetUpFocusFrame(frame);
    return frame;
}

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddText(const char16_t* text, const MenuTextBox& box, u32 layoutFlags,
                                                     const Ostrel::RefPtr<Ostrel::Font>& font)
{
    Ostrel::RefPtr<Ostrel::Graphics2D::String2D> shape = MakeMenuText(text, box, layoutFlags, {255, 255, 255, 255});
    shape->SetFont(font);
    GLayerManager::Instance()->AddNode(Layer, shape.Get());
    return shape;
}

Ostrel::RefPtr<Ostrel::Graphics2D::String2D> AddTitle(u32 menuText, f32 y)
{
    const GLayerManager* layers = GLayerManager::Instance();
    // The box spans the whole view, so centring in the box centres the title on the page.
    return AddText(GameTexts::Instance()->MenuText(menuText), {layers->ViewLeft(), y, layers->ViewWidth(), DesignY(20)},
                   CentredBothWays, GLayerManager::Instance()->MainFont());
}

void RemoveText(Ostrel::RefPtr<Ostrel::Graphics2D::String2D>& text)
{
    if (!text)
        return;
    // The node leaves the layer while the reference still holds it. Setting the reference to null
    // afterwards makes a second call do nothing.
    GLayerManager::Instance()->RemoveNode(Layer, text.Get());
    text = nullptr;
}

} // namespace MenuPageParts
