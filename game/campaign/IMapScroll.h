#pragma once
// The view over the campaign map, as the model moves it: the hex map and the armies registry scroll
// it to the armies they walk and move. The map screen's scroller implements it.
#include "core/Vector2.h"

class Army;

class IMapScroll {
public:
    virtual ~IMapScroll() = default;

    // Centres the view on the point (world units); follow is the army being walked, if any.
    virtual void ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force) = 0;
};
