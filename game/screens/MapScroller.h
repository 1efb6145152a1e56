#pragma once
// The campaign map's camera, as far as the campaign model needs it yet: it registers with its map,
// keeps the scroll requests it is given and moves the map's camera to each at once.
#include "core/Vector2.h"

#include <vector>

class Army;
class HexMap;

class MapScroller {
public:
    struct ScrollRequest {
        Ostrel::Vector2 point;
        Army* follow;
        bool force;
        bool operator==(const ScrollRequest&) const = default;
    };

    // Stores itself as the map's scroller.
    explicit MapScroller(HexMap* map);

    // Centres the view on the point (world units), within the map; the army to follow and the
    // force flag are kept with the request.
    void ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force);
    const std::vector<ScrollRequest>& Requests() const { return requests_; }

private:
    HexMap* map_;
    std::vector<ScrollRequest> requests_;
};
