#pragma once
// The campaign map's camera. It holds the view's corner in pixels of the campaign's picture, keeps
// it inside the picture and moves it towards a target through its scroll mode; each frame's
// Update hands a moved corner to the hex map as its camera origin. Everything that wants the view
// somewhere asks it: the map screen's keys, edges, drags and centring, army moves and walks.
#include "core/Types.h"
#include "core/Vector2.h"
#include "screens/CampaignMapWatcher.h"

#include <memory>
#include <vector>

class Army;
class CampaignMapScreen;
class HexMap;
class MapBackground;
class ScrollMode;

class MapScroller {
public:
    using ScrollRequest = MapScrollRequest;

    // Stores itself as the map's scroller. The picture is the background's window when there is
    // one, else the hexes' extent, and never smaller than the view; the screen tells whose turn it
    // is (none: every move is followed).
    explicit MapScroller(HexMap* map, const MapBackground* background = nullptr, CampaignMapScreen* screen = nullptr);
    ~MapScroller();
    MapScroller(const MapScroller&) = delete;
    MapScroller& operator=(const MapScroller&) = delete;

    // Centres the view on the point (world units), within the picture. During a computer's turn
    // the computer-moves setting may keep the view where it is, unless force is set.
    void ScrollTo(const Ostrel::Vector2& point, Army* follow, bool force);
    // Moves the target by (dx, dy) pixels: from the target while the view glides and fromTarget is
    // set, else from the view's corner.
    void ScrollBy(i16 dx, i16 dy, bool fromTarget);
    // The target, clamped into the picture, unless scrolling is not allowed.
    void ClampedScroll(i16 x, i16 y);
    // One frame: the glide's step, then the camera when the corner moved (or always with force).
    void Update(bool force);
    // The view stands at its target at once, without gliding there.
    void JumpToTarget();

    u16 OriginX() const { return originX_; }
    u16 OriginY() const { return originY_; }
    void MoveOrigin(u16 x, u16 y);
    u16 MaxX() const { return maxX_; }
    u16 MaxY() const { return maxY_; }
    u16 TargetX() const;
    u16 TargetY() const;
    bool IsMoving() const;
    void SetScrollingAllowed(bool allowed) { scrollingAllowed_ = allowed; }
    bool ScrollingAllowed() const { return scrollingAllowed_; }

private:
    // False when the computer-moves setting keeps the view off this computer's moves.
    bool FollowsCurrentMoves() const;

    u16 viewWidth_;
    u16 viewHeight_;
    u16 maxX_ = 0;
    u16 maxY_ = 0;
    HexMap* map_;
    CampaignMapScreen* screen_;
    u16 originX_ = 0;
    u16 originY_ = 0;
    std::unique_ptr<ScrollMode> mode_;
    bool scrollingAllowed_ = true;
};
