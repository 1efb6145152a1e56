#include "screens/MapScroller.h"

#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"
#include "shell/GLayerManager.h"

#include <algorithm>

MapScroller::MapScroller(HexMap* map) : map_(map)
{
    if (map_)
        map_->SetScroller(this);
}

void MapScroller::ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force)
{
    requests_.push_back({point, follow, force});
    if (!map_)
        return;
    // The view is centred on the point at once, kept within the map's hexes.
    const GLayerManager* layers = GLayerManager::Instance();
    const f32 width = layers->ViewWidth();
    const f32 height = layers->ViewHeight();
    const f32 right = layers->PixelsToWorldX(static_cast<i32>(MapBackground::HexesWidth(map_->Width()))) - width;
    const f32 bottom = layers->PixelsToWorldY(static_cast<i32>(MapBackground::HexesHeight(map_->Height()))) - height;
    const auto limit = [](f32 v, f32 most) { return std::max(0.0f, std::min(v, most)); };
    map_->SetCameraOrigin({limit(point.x - width / 2.0f, right), limit(point.y - height / 2.0f, bottom)});
}
