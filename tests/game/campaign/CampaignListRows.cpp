/*
 * Stacks the rows upwards from the lower left corner: the unit grid at the bottom, the army's row
 * on top of it and the city's row above that. Show starts with Release, which uses the army, city
 * and layer number kept from the last Show to undo the same attachments. The army and city are
 * borrowed, while the sprite cache and unit list are owned.
 */
#include "CampaignListRows.h"

#include "battle/FactionSpriteCache.h"
#include "campaign/Army.h"
#include "campaign/City.h"
#include "shell/GLayerManager.h"
#include "ui/UnitList.h"

namespace campaigntest {

namespace {
constexpr i32 Margin = 16;
constexpr i32 GridHeight = 2 * 138;
} // namespace

CampaignListRows::CampaignListRows() : pictures_(std::make_unique<FactionSpriteCache>()) {}

CampaignListRows::~CampaignListRows() = default;

void CampaignListRows::Show(Army* army, City* city, u8 layer)
{
    Release();
    army_ = army;
    city_ = city;
    layer_ = layer;
    GLayerManager* layers = GLayerManager::Instance();
    const auto scene = layers->Layer(layer);
    const f32 left = layers->ViewLeft() + layers->PixelsToWorldX(Margin);
    const f32 gridTop = layers->ViewBottomEdge() - layers->PixelsToWorldY(GridHeight + Margin);
    pictures_->SetFirstFaction(army->Owner());
    for (ListItem* row : army->GetItems())
        static_cast<UnitLite*>(row)->SetSpriteCache(pictures_.get());
    units_ = std::make_unique<UnitList>(army, left, gridTop);
    units_->AttachToLayer(layer, 0, nullptr, nullptr, {});
    army->x = left;
    // World y grows downwards, so taking off a row's height sets it directly above the one already
    // placed.
    army->y = gridTop - army->height;
    army->AttachToScene(scene, 0, {});
    if (city) {
        city->x = left;
        city->y = army->y - city->height;
        city->AttachToScene(scene, 0, {});
    }
}

void CampaignListRows::Release()
{
    // Before the first Show there is no unit list to release.
    if (!army_)
        return;
    const auto scene = GLayerManager::Instance()->Layer(layer_);
    units_->ReleaseGraphics();
    units_.reset();
    army_->DetachFromScene(scene);
    if (city_)
        city_->DetachFromScene(scene);
    pictures_->ReleaseFirstFaction();
    army_ = nullptr;
    city_ = nullptr;
}

} // namespace campaigntest
