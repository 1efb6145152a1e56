#pragma once
// The relation markers floating over the campaign map's armies and cities, as the player whose
// turn it is sees them (his own army able to move or done, an enemy, a foreign city spied on, ...),
// bobbing up and down; and the frame around the selected hex when it holds a city or an army.
// The campaign map screen owns one overlay and sets its viewing player at each human turn; the
// hexes, the managers and the orders add, remove and refresh markers as things change.
#include "campaign/HexCoord.h"
#include "core/Types.h"
#include "ui/BobbingOffset.h"

#include <map>
#include <memory>
#include <optional>

class CampaignNode;
class Player;
class Sprite;

// Loads (and releases) the atlases of the map's borders, selection, pieces and markers.
void LoadMapMarkerAtlases();
void ReleaseMapMarkerAtlases();

// Frames of the marker atlas.
namespace MarkerFrame {
enum : u16 {
    SpiedAtPeace = 9,
    SpiedAtWar = 10,
    UnknownAtWar = 11,
    OwnReady = 12,
    OwnReinforced = 13,
    OwnDone = 14,
};
} // namespace MarkerFrame

class HexMarkerOverlay {
public:
    HexMarkerOverlay();
    // Takes whatever is still on the layers off them.
    ~HexMarkerOverlay();
    HexMarkerOverlay(const HexMarkerOverlay&) = delete;
    HexMarkerOverlay& operator=(const HexMarkerOverlay&) = delete;

    // The marker of the hex for the viewer: its army's, or with no army its city's; none when the
    // viewer may not see a relation there.
    static std::optional<u16> FrameFor(const CampaignNode& hex, Player* viewer);

    void SetViewingPlayer(Player* player) { viewer_ = player; }
    Player* ViewingPlayer() const { return viewer_; }

    // The selection frame: made hidden on the highlight layer, released, and every frame placed
    // over the selected hex when it holds a city or an army (hidden otherwise).
    void CreateSelectionFrame();
    void ReleaseSelectionFrame();
    void PlaceSelectionFrame(CampaignNode* hex);
    Sprite* SelectionFrame() const { return frame_.get(); }

    // Markers, only while a viewing player is set. Add keeps an existing marker; Refresh replaces it.
    void Add(CampaignNode* hex);
    void Remove(CampaignNode* hex);
    void Refresh(CampaignNode* hex);
    void Clear();
    // One frame of bobbing: every marker is placed over its hex.
    void Animate();

    Sprite* MarkerAt(const CampaignNode* hex) const;
    // The hex whose marker is drawn under the point (world units on screen); null when none is.
    CampaignNode* MarkedHexAt(f32 x, f32 y) const;
    std::size_t MarkerCount() const { return markers_.size(); }
    f32 BobOffset() const { return bob_.offset; }

private:
    struct Marker {
        CampaignNode* hex;
        std::unique_ptr<Sprite> sprite;
    };
    // Markers by the hex's coordinate, column first: a stable order.
    using MarkerMap = std::map<u16, Marker>;
    static u16 KeyOf(const CampaignNode* hex);
    void DropMarker(MarkerMap::iterator at);

    std::unique_ptr<Sprite> frame_;
    MarkerMap markers_;
    BobbingOffset bob_;
    Player* viewer_ = nullptr;
};
