#pragma once
// One hex of the campaign map: its place, terrain and flags, the army and city on it, the city
// whose territory holds it, its distances to every city and defend point, and the objects drawn
// on it.
#include "campaign/HexCoord.h"
#include "core/Types.h"
#include "core/Vector2.h"

#include <memory>
#include <utility>
#include <vector>

class Army;
class City;
class HexMap;
class Renderable;
class Sprite;
struct ReachStep;
class CampaignNode;

// A hex's place in a path search: g = cost of the best known path (0xFFFF: unreached), h = the
// heuristic, heap index 0 = not in the heap.
struct PathHeapRecord {
    static constexpr u16 Unreached = 0xFFFF;
    CampaignNode* self;
    u16 g = Unreached;
    u16 h = Unreached;
    i32 heapIndex = 0;
    u32 Key() const { return static_cast<u32>(g) + h; }
};

// CampaignNodeFlag bits.
namespace CampaignNodeFlag {
enum : u8 {
    Blocked = 1,     // from the map file: never entered, never free, unless Passage is set too
    Passage = 2,     // cancels Blocked
    Highlighted = 4, // in the shown reachable set
    Selected = 8,
    InView = 16,
    Shown = 32, // the hex's renderables are on their layers
};
} // namespace CampaignNodeFlag

class CampaignNode {
public:
    static constexpr u8 NoTerritory = 255;
    static constexpr u32 ImpassableTerrain = 5;

    // A placeholder standing for no hex: no map, position (666, 666), coordinate 0xFFFF.
    CampaignNode();
    CampaignNode(HexMap* map, const Ostrel::Vector2& position, const HexCoord& coord, u32 terrain);
    ~CampaignNode();
    CampaignNode(const CampaignNode&) = delete;
    CampaignNode& operator=(const CampaignNode&) = delete;

    // on sets the bits, off clears them.
    void SetFlag(u8 bits, bool on);
    bool HasFlag(u8 bits) const { return (flags & bits) != 0; }
    // Blocked without Passage.
    bool IsBlocked() const;
    // Marks the hex as part of the shown reachable set; its highlight shows exactly then.
    void SetHighlighted(bool on);
    // The screen's selected hex: outlined blue, or red with its army tinted while the screen picks
    // the target of an attack or an action. A deselected reachable hex keeps its outline.
    void SetSelected(bool selected, bool targetMode);

    // On a shown hex a new army or city brings its relation marker and a removed one takes it away.
    void SetArmy(Army* army);
    void SetCity(City* city);

    // Drawing (between the map's BuildGraphics and ReleaseGraphics): the highlight sprite, made
    // off the layers and hidden unless the hex is highlighted.
    void CreateHighlightSprite();
    void ReleaseHighlightSprite();
    Sprite* HighlightSprite() const { return highlight_.get(); }
    // Puts the hex's sprites on their layers when it has come into view, places them for the
    // camera origin while shown, and takes them off once out of view.
    void UpdateVisibility(const Ostrel::Vector2& origin);
    // Off the layers: the highlight and every registered renderable.
    void Hide();

    // Distance tables: one byte per city (by CityId) and per defend point, 255 when sized.
    void AllocateCityDistances(u8 count);
    void AllocateDefendPointDistances(u8 count);
    void SetDistanceToCityIndex(u8 cityId, u8 distance);
    void SetDistanceToDefendPointIndex(u8 index, u8 distance);
    void SetDistanceToCity(const City* city, u8 distance);
    // 255 for an index outside the table.
    u8 DistanceToCityIndex(u8 cityId) const;
    u8 DistanceToCity(const City* city) const;
    u8 DistanceToDefendPoint(const HexCoord& point) const;
    void SetDistanceToDefendPoint(const HexCoord& point, u8 distance);
    // Whether the city whose territory holds the hex belongs to a human player.
    bool IsHumanTerritory() const;
    // Takes the territory of the nearest city when the hex has none and can be entered.
    static void AssignNearestCity(CampaignNode* node);

    // Renderables, in the order they were registered, each with its drawing position.
    void AttachRenderable(Renderable* renderable);
    void DetachRenderable(Renderable* renderable);
    bool HoldsRenderable(const Renderable* renderable) const;
    void RenderablePosition(Ostrel::Vector2& out, const Renderable* renderable) const;
    void SetRenderablePosition(const Renderable* renderable, const Ostrel::Vector2& position);
    void CameraOrigin(Ostrel::Vector2& out) const;
    // Where the hex's corner stands in the GUI view: world position + the view's top-left corner -
    // the camera origin (world y grows downward, row 0 at the top).
    void ScreenPosition(Ostrel::Vector2& out) const;

    HexMap* map = nullptr;
    Ostrel::Vector2 position{666.0f, 666.0f};
    HexCoord coord;
    u32 terrain = 0;
    u8 flags = 0;
    u8 territory = NoTerritory;
    Army* army = nullptr;
    City* city = nullptr;
    // Working data of the path searches, cleared between them.
    CampaignNode* pathParent = nullptr;
    ReachStep* pathStep = nullptr;
    PathHeapRecord heap{this};

private:
    using Entry = std::pair<Renderable*, Ostrel::Vector2>;
    std::vector<Entry>::iterator Find(const Renderable* renderable);
    std::vector<Entry>::const_iterator Find(const Renderable* renderable) const;

    // The world point p as placed in the view for the camera origin.
    static Ostrel::Vector2 ViewPoint(const Ostrel::Vector2& p, const Ostrel::Vector2& origin);
    void PlaceSprites(const Ostrel::Vector2& origin, bool attach);
    // A shown hex's marker follows a new or removed army or city.
    void ShowOccupantMarker(bool present);

    std::unique_ptr<Sprite> highlight_;
    std::vector<Entry> renderables_;
    std::vector<u8> cityDistances_;
    std::vector<u8> defendPointDistances_;
};
