#pragma once
// The campaign map's camera, as far as the campaign model needs it yet: it registers with its map
// and keeps the scroll requests it is given.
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

    // A smooth scroll that centres the point and follows the army while it moves.
    void ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force);
    const std::vector<ScrollRequest>& Requests() const { return requests_; }

private:
    HexMap* map_;
    std::vector<ScrollRequest> requests_;
};
