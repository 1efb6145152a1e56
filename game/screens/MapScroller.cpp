#include "screens/MapScroller.h"

#include "campaign/HexMap.h"

MapScroller::MapScroller(HexMap* map) : map_(map)
{
    if (map_)
        map_->SetScroller(this);
}

void MapScroller::ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force)
{
    requests_.push_back({point, follow, force});
}
