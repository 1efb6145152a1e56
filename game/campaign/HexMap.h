#pragma once
// The campaign's grid of hexes: which hex stands at a column and row, where on the map a hex lies,
// which hexes touch it and whether it is free. It owns one node per cell, also for the cells of
// the last column in odd rows, which are off the map but take part in whole-storage passes.
#include "campaign/CampaignNode.h"
#include "campaign/HexCoord.h"
#include "campaign/IMapScroll.h"
#include "campaign/PathFinder.h"
#include "core/Vector2.h"

#include <memory>
#include <span>
#include <vector>

class Army;
class CampaignPathExplorer;
class HexMarkerOverlay;
class PathMarkerList;

// A fixed change a campaign makes to one hex once its map is complete.
struct CampaignHexPatch {
    u32 campaign;
    HexCoord hex;
    bool passage; // else: the terrain becomes impassable
};
// Every campaign's hex changes.
std::span<const CampaignHexPatch> CampaignHexPatches();

class HexMap {
public:
    HexMap(u8 width, u8 height);
    ~HexMap();
    HexMap(const HexMap&) = delete;
    HexMap& operator=(const HexMap&) = delete;

    u8 Width() const { return width_; }
    u8 Height() const { return height_; }
    // Odd rows hold one hex fewer.
    bool IsOnMap(u8 column, u8 row) const;
    // Null off the map.
    CampaignNode* HexAt(u8 column, u8 row) const;
    CampaignNode* HexAtCoord(const HexCoord& coord) const { return HexAt(coord.column, coord.row); }
    // Any cell of the storage, off-map cells of odd rows included; null outside width x height.
    CampaignNode* StorageAt(u8 column, u8 row) const;

    // The world position of the hex: 76 x 66 designed pixels a hex, odd rows half a hex right.
    static void HexPosition(Ostrel::Vector2& out, const HexCoord& coord);
    // The hex under a world position, not tested against a map.
    static void PositionToHex(HexCoord& out, const Ostrel::Vector2& position);
    // The same for the hexes as they are drawn: each 22 pixels taller than its row, so that the
    // upper point of a hex and the lower points of the row above it share a strip.
    static void PositionToDrawnHex(HexCoord& out, const Ostrel::Vector2& position);
    // The neighbours on the map, in a fixed order.
    void NeighbourCoords(std::vector<HexCoord>& out, HexCoord coord) const;
    bool AreAdjacent(const CampaignNode* a, const CampaignNode* b) const;
    // No city, no army, on the map, not terrain 5 and not blocked.
    bool IsFreeHex(const HexCoord& coord) const;

    // Sizes the distance tables of every node (all 255). The territories are completed once the
    // distances are read.
    void SetDistanceTableSizes(u8 cityCount, u8 defendPointCount);
    void AllocateCityDistances(u8 count);
    void AllocateDefendPointDistances(u8 count);
    // The last two columns take missing territories; then the per-campaign hex patches.
    void CompleteTerritories();

    // Drawing. BuildGraphics gives every hex its highlight sprite and the map layers their shared
    // looks (see CampaignMapLayers.h); ReleaseGraphics takes everything off the layers, so that
    // the next refresh places every hex in view again.
    void BuildGraphics(HexMarkerOverlay* markers);
    void SetupLayerAppearances();
    void ReleaseGraphics();
    // The overlay given to BuildGraphics; null without graphics.
    HexMarkerOverlay* Markers() const { return markers_; }
    // The relation marker of the hex follows a change of its army, city, owner or state.
    void RefreshMarker(HexCoord hex) const;
    // Puts the hexes that came into view on their layers and takes those that left it off,
    // places the shown ones for the camera, and lets the markers bob. Without a camera move
    // (and without force) only the markers and a walking army move.
    void RefreshVisibleHexes(bool force);
    // The hex under a pointer at (x, y) world units from the view's centre; null off the map.
    CampaignNode* HexAtScreenPoint(f32 x, f32 y) const;
    // The hex the player sees under the pointer: the hex of a relation marker floating there or
    // of a city's name hanging there (unless the name lies over an army's picture, which keeps
    // its army's hex), else the drawn hex. What the clicks and the hover go by.
    CampaignNode* HexDrawnAt(f32 x, f32 y) const;
    // The hex of the army whose map picture holds the point, or null.
    CampaignNode* ArmyPictureAt(f32 x, f32 y) const;
    static bool IsCullOriginSet(const Ostrel::Vector2& origin);
    const Ostrel::Vector2& LastCulledOrigin() const { return lastCulled_; }

    // The map's one path finder.
    CampaignPathExplorer* PathExplorer() const { return explorer_.get(); }
    // Takes the steps as the shown reachable set: free hexes light up, and with an origin also the
    // armies and cities next to it (they can be acted on).
    void HighlightReachable(ReachSet steps, CampaignNode* origin);
    void ClearHighlights();
    const ReachSet& Highlighted() const { return highlighted_; }
    // Shows the path to `to` while a reachable set is shown.
    void PreviewPathTo(const HexCoord* from, const HexCoord* to);
    void ClearPath();

    // Moves the army along the path (from the hex after its own): a computer army whose moves are
    // not shown jumps to the end at once; any other walks, animated by UpdateWalk. A walk asked
    // for while another army walks is dropped.
    void StartWalk(Army* army, const HexPath& path);
    void BeginWalk(Army* army, HexPath path);
    // One frame of the walk: the army's picture moves toward the next hex at the walk speed and
    // the army moves there once the picture has arrived.
    void UpdateWalk();
    void WalkStep();
    Army* WalkingArmy() const { return walkingArmy_; }
    CampaignNode* WalkHex() const { return walkHex_; }
    const HexPath& WalkedPath() const { return walkedPath_; }
    const HexPath& RemainingPath() const { return remainingPath_; }
    // World units per millisecond.
    f32 WalkSpeed() const { return walkSpeed_; }
    IMapScroll* Scroller() const { return scroller_; }
    // The scroller stores itself here when it is made.
    void SetScroller(IMapScroll* scroller) { scroller_ = scroller; }
    PathMarkerList* PathMarkers() const { return pathMarkers_.get(); }
    const Ostrel::Vector2& CameraOrigin() const { return cameraOrigin_; }
    void SetCameraOrigin(const Ostrel::Vector2& origin) { cameraOrigin_ = origin; }
    HexCoord PathTarget() const { return pathTarget_; }
    void SetPathTarget(HexCoord target) { pathTarget_ = target; }

private:
    // The world position under a pointer at (x, y) world units from the view's centre.
    Ostrel::Vector2 WorldPointAt(f32 x, f32 y) const;
    void ApplyCampaignPatches();
    // Storage nodes whose cells the view from the origin reaches, with a hex's margin, column by
    // column.
    void AppendRange(std::vector<CampaignNode*>& out, const Ostrel::Vector2& origin) const;

    u8 width_;
    u8 height_;
    // Column by column, rows in order.
    std::vector<std::unique_ptr<CampaignNode>> nodes_;
    IMapScroll* scroller_ = nullptr;
    Ostrel::Vector2 cameraOrigin_{0.0f, 0.0f};
    std::unique_ptr<PathMarkerList> pathMarkers_;
    std::unique_ptr<CampaignPathExplorer> explorer_;
    HexMarkerOverlay* markers_ = nullptr;
    // (666, 666): no visibility pass since the graphics were built.
    static constexpr f32 NoCullOrigin = 666.0f;
    Ostrel::Vector2 lastCulled_{NoCullOrigin, NoCullOrigin};
    void HandOverMapAction();

    ReachSet highlighted_;
    Army* walkingArmy_ = nullptr;
    CampaignNode* walkHex_ = nullptr;
    f32 walkSpeed_ = 0.001f;
    HexPath remainingPath_;
    HexPath walkedPath_;
    HexCoord pathTarget_ = NoHex;
};
