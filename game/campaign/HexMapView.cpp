// How the campaign's hexes are shown: their highlight sprites, the layers they go on, which hexes
// are in view for the camera, where each stands on screen and which one lies under the pointer.
#include "campaign/Army.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/HexMarkerOverlay.h"
#include "campaign/Renderable.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

namespace {
constexpr u16 HexHighlightFrame = 0;
constexpr u8 OwnColours = 0;
constexpr u8 OneLook = 1;

struct Tint {
    u8 r, g, b, a;
};
constexpr Tint NormalTint{255, 255, 255, 178};
constexpr Tint TargetTint{255, 25, 25, 153};
constexpr Tint SelectedTint{153, 153, 255, 153};

void SetTint(Sprite* sprite, const Tint& tint)
{
    MenuSprites::SetColour(sprite, tint.r, tint.g, tint.b, tint.a);
}

// The city and army pieces keep their own colours over the pieces atlas.
Ostrel::RefPtr<Ostrel::Appearance> MakeCamUnitsAppearance()
{
    return GAtlasManager::Instance()->MakeAtlasAppearance(AtlasIds::CamUnits, {255, 255, 255, 255}, true);
}
} // namespace

// --- CampaignNode ----------------------------------------------------------------------------

Ostrel::Vector2 CampaignNode::ViewPoint(const Ostrel::Vector2& p, const Ostrel::Vector2& origin)
{
    // A point at the camera origin lands on the view's top left corner. With view left -2 and top
    // -1, origin (5, 3) puts the world point (6, 4) at (-1, 0).
    const GLayerManager* layers = GLayerManager::Instance();
    return p + Ostrel::Vector2{layers->ViewLeft(), layers->ViewTopEdge()} - origin;
}

void CampaignNode::SetHighlighted(bool on)
{
    // The flag outlives the sprite: SetSelected and CreateHighlightSprite read it to bring the
    // highlight back.
    SetFlag(CampaignNodeFlag::Highlighted, on);
    MenuSprites::SetVisible(highlight_.get(), on);
}

void CampaignNode::SetSelected(bool selected, bool targetMode)
{
    SetFlag(CampaignNodeFlag::Selected, selected);
    // Without a highlight sprite just the flag changes; the army's icon and the city's highlight
    // are left as they were.
    if (!highlight_)
        return;
    // Everything is first put back to the unselected look, so switching from target mode to plain
    // selection leaves no target tint or piece highlight behind.
    SetTint(highlight_.get(), NormalTint);
    MenuSprites::SetVisible(highlight_.get(), selected);
    if (army)
        army->SetMapIconSelected(false);
    if (city)
        city->SetMapHighlight(false);
    if (selected && targetMode) {
        SetTint(highlight_.get(), TargetTint);
        if (army)
            army->SetMapIconSelected(true);
        if (city)
            city->SetMapHighlight(true);
    } else if (selected) {
        SetTint(highlight_.get(), SelectedTint);
    } else if (HasFlag(CampaignNodeFlag::Highlighted)) {
        // A deselected hex that belongs to the reachable set must light up again, because the
        // reset above has hidden its sprite.
        MenuSprites::SetVisible(highlight_.get(), true);
    }
}

void CampaignNode::SetArmy(Army* standing)
{
    army = standing;
    ShowOccupantMarker(standing != nullptr);
}

void CampaignNode::SetCity(City* standing)
{
    city = standing;
    ShowOccupantMarker(standing != nullptr);
}

void CampaignNode::ShowOccupantMarker(bool present)
{
    HexMarkerOverlay* markers = map ? map->Markers() : nullptr;
    // A hex that is not shown gets no marker now; UpdateVisibility adds it from the army and city
    // pointers when the hex comes into view.
    if (!markers || !HasFlag(CampaignNodeFlag::Shown))
        return;
    if (present)
        markers->Add(this);
    else
        markers->Remove(this);
}

void CampaignNode::CreateHighlightSprite()
{
    highlight_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::CamSelection, HexHighlightFrame, 0));
    MenuSprites::SetModulateBlend(highlight_.get());
    SetTint(highlight_.get(), NormalTint);
    // Placed as for a camera at (0, 0) and not yet on a layer; PlaceSprites attaches it and moves
    // it to its real place once the hex is shown.
    const Ostrel::Vector2 at = ViewPoint(position, {0.0f, 0.0f});
    MenuSprites::Move(highlight_.get(), at.x, at.y);
    MenuSprites::SetVisible(highlight_.get(), HasFlag(CampaignNodeFlag::Highlighted));
}

void CampaignNode::ReleaseHighlightSprite()
{
    highlight_.reset();
}

void CampaignNode::PlaceSprites(const Ostrel::Vector2& origin, bool attach)
{
    // attach is true just for the step from hidden to shown; for a hex already on its layers it is
    // false, so nothing is added twice.
    if (attach)
        MenuSprites::AddToLayer(CampaignMapLayer::Highlights, highlight_.get());
    const Ostrel::Vector2 at = ViewPoint(position, origin);
    MenuSprites::Move(highlight_.get(), at.x, at.y);
    for (const auto& [renderable, where] : renderables_) {
        if (attach)
            renderable->AttachToLayer(renderable->MapLayer());
        // Pieces are placed by their own stored position, not the hex's. That is how an army
        // sliding in WalkStep is drawn between two hexes.
        const Ostrel::Vector2 p = ViewPoint(where, origin);
        renderable->SetPosition(p.x, p.y);
    }
}

void CampaignNode::UpdateVisibility(const Ostrel::Vector2& origin)
{
    // InView is what the hex should be, Shown what it is. Both set: the sprites just move; InView
    // alone: they are attached; Shown alone: they are taken off; neither: nothing happens. A
    // second call with unchanged flags therefore at most repositions the sprites, which lets
    // RefreshVisibleHexes pass a hex twice.
    HexMarkerOverlay* markers = map ? map->Markers() : nullptr;
    if (HasFlag(CampaignNodeFlag::Shown))
        PlaceSprites(origin, false);
    if (HasFlag(CampaignNodeFlag::InView) && !HasFlag(CampaignNodeFlag::Shown)) {
        PlaceSprites(origin, true);
        SetFlag(CampaignNodeFlag::Shown, true);
        if (markers && (army || city))
            markers->Add(this);
    }
    if (!HasFlag(CampaignNodeFlag::InView) && HasFlag(CampaignNodeFlag::Shown)) {
        Hide();
        if (markers)
            markers->Remove(this);
    }
}

void CampaignNode::Hide()
{
    // Leaves the relation marker alone, so a caller that keeps the overlay has to remove it, as
    // UpdateVisibility does.
    MenuSprites::RemoveFromLayer(CampaignMapLayer::Highlights, highlight_.get());
    for (const auto& [renderable, where] : renderables_)
        renderable->DetachFromLayer(renderable->MapLayer());
    SetFlag(CampaignNodeFlag::Shown, false);
}

// --- HexMap ----------------------------------------------------------------------------------

void HexMap::BuildGraphics(HexMarkerOverlay* markers)
{
    // The map does not own the overlay and keeps using it until ReleaseGraphics, so it must live
    // that long.
    markers_ = markers;
    for (const auto& node : nodes_)
        node->CreateHighlightSprite();
    SetupLayerAppearances();
}

void HexMap::SetupLayerAppearances()
{
    GLayerManager* layers = GLayerManager::Instance();
    const GAtlasManager* atlases = GAtlasManager::Instance();
    layers->SetLayerAppearance(CampaignMapLayer::Borders, atlases->SharedAppearance(AtlasIds::CamBorders), OneLook);
    layers->SetLayerAppearance(CampaignMapLayer::Highlights, atlases->SharedAppearance(AtlasIds::CamSelection), OwnColours);
    layers->SetLayerAppearance(CampaignMapLayer::Pieces, MakeCamUnitsAppearance(), OwnColours);
    layers->SetLayerAppearance(CampaignMapLayer::Markers, atlases->SharedAppearance(AtlasIds::CamIcons), OneLook);
}

void HexMap::ReleaseGraphics()
{
    markers_ = nullptr;
    for (const auto& node : nodes_) {
        // Cleared along with Shown, so that a later UpdateVisibility does not try to attach a hex
        // whose sprite is gone. Hide comes before the release because it needs the sprite to take
        // it off the layer.
        node->SetFlag(CampaignNodeFlag::InView, false);
        if (node->HasFlag(CampaignNodeFlag::Shown))
            node->Hide();
        node->ReleaseHighlightSprite();
    }
    // Back to the unset value, so the next refresh neither returns early nor looks for hexes of an
    // earlier view.
    lastCulled_ = {NoCullOrigin, NoCullOrigin};
}

void HexMap::RefreshMarker(HexCoord hex) const
{
    CampaignNode* node = HexAtCoord(hex);
    if (markers_ && node)
        markers_->Refresh(node);
}

bool HexMap::IsCullOriginSet(const Ostrel::Vector2& origin)
{
    return origin.x != NoCullOrigin && origin.y != NoCullOrigin;
}

void HexMap::AppendRange(std::vector<CampaignNode*>& out, const Ostrel::Vector2& origin) const
{
    const GLayerManager* layers = GLayerManager::Instance();
    HexCoord first;
    // An origin left of or above the map counts as column or row 0. The same origin must give the
    // same hexes on a later call, because RefreshVisibleHexes rebuilds the last view's list this
    // way to find what to take off.
    PositionToHex(first, origin);
    HexCoord last;
    PositionToHex(last, origin + Ostrel::Vector2{layers->ViewWidth() + 0.1f, layers->ViewHeight()});
    const u8 startColumn = first.column > 0 ? static_cast<u8>(first.column - 1) : 0;
    const u8 startRow = first.row > 0 ? static_cast<u8>(first.row - 1) : 0;
    // The ends are exclusive and never exceed the map's size, so StorageAt returns no null here
    // and callers need no test. With width 20, first column 5 and last column 12, columns 4 to 12
    // are taken; a last column of 19 ends at 20.
    const u8 endColumn = last.column < width_ - 1 ? static_cast<u8>(last.column + 1) : width_;
    const u8 endRow = last.row < height_ - 1 ? static_cast<u8>(last.row + 1) : height_;
    for (u8 column = startColumn; column < endColumn; ++column)
        for (u8 row = startRow; row < endRow; ++row)
            out.push_back(StorageAt(column, row));
}

void HexMap::RefreshVisibleHexes(bool force)
{
    // Done before the early return below, so that a walking army's picture follows its position
    // while the camera rests.
    if (walkHex_)
        walkHex_->UpdateVisibility(cameraOrigin_);
    const bool moved = !(lastCulled_.x == cameraOrigin_.x && lastCulled_.y == cameraOrigin_.y);
    if (!force && IsCullOriginSet(lastCulled_) && !moved) {
        if (markers_)
            markers_->Animate();
        return;
    }
    // Hexes of the last view leave it unless the new view holds them too; a hex in both is listed
    // twice and ends up shown and placed.
    std::vector<CampaignNode*> passed;
    // On the first pass after the graphics were built there is no earlier view to take off.
    if (IsCullOriginSet(lastCulled_)) {
        AppendRange(passed, lastCulled_);
        for (CampaignNode* node : passed)
            node->SetFlag(CampaignNodeFlag::InView, false);
    }
    // Marks where the new view's hexes begin in the list. If the old view held columns 4 to 12 and
    // the new one holds 5 to 13, column 4 stays cleared and is hidden, 13 is attached, and 5 to 12
    // are set again and merely move.
    const std::size_t leaving = passed.size();
    AppendRange(passed, cameraOrigin_);
    for (std::size_t i = leaving; i < passed.size(); ++i)
        passed[i]->SetFlag(CampaignNodeFlag::InView, true);
    // Runs after all flags are settled; updating while clearing them would take the hexes common
    // to both views off their layers and put them back.
    for (CampaignNode* node : passed)
        node->UpdateVisibility(cameraOrigin_);
    if (markers_)
        markers_->Animate();
    // Stored last, since the old origin was needed above to find the hexes of the previous view.
    lastCulled_ = cameraOrigin_;
}

Ostrel::Vector2 HexMap::WorldPointAt(f32 x, f32 y) const
{
    const GLayerManager* layers = GLayerManager::Instance();
    // The pointer is measured from the centre, hence the half view added at the end: camera (5,
    // 3), a 4 by 2 view from (-2, -1) and pointer (1, 0) give (8, 4). The lower limits keep a
    // pointer beyond the left or top edge at 0 in such a view, so it picks the first column or
    // row.
    Ostrel::Vector2 p = cameraOrigin_ + Ostrel::Vector2{x, y};
    if (layers->ViewLeft() > p.x)
        p.x = layers->ViewLeft();
    if (layers->ViewTopEdge() > p.y)
        p.y = layers->ViewTopEdge();
    return p + Ostrel::Vector2{layers->ViewWidth() / 2.0f, layers->ViewHeight() / 2.0f};
}

CampaignNode* HexMap::HexAtScreenPoint(f32 x, f32 y) const
{
    HexCoord hex;
    // Goes by the rectangular cells and ignores the slopes of the drawn hexes, unlike HexDrawnAt.
    PositionToHex(hex, WorldPointAt(x, y));
    return HexAt(hex.column, hex.row);
}

CampaignNode* HexMap::ArmyPictureAt(f32 x, f32 y) const
{
    for (Army* army : ArmiesManager::Instance()->AllArmies()) {
        CampaignNode* hex = HexAtCoord(army->Position());
        const Sprite* picture = army->MapIcon();
        // An army on a walk is passed over, because its node has given it up until it arrives. The
        // point is compared in view units, without the camera. Where pictures overlap, the first
        // army in the manager's order wins.
        if (hex && hex->army == army && hex->HasFlag(CampaignNodeFlag::Shown) && picture &&
            picture->Shape()->IsVisible() && MenuSprites::Contains(picture, x, y))
            return hex;
    }
    return nullptr;
}

CampaignNode* HexMap::HexDrawnAt(f32 x, f32 y) const
{
    // Markers and names are tested first because they can hang over a neighbouring hex, where the
    // position alone would pick the wrong one. Both take the point in view units; the drawn hex at
    // the end needs it converted to a world position.
    if (markers_)
        if (CampaignNode* marked = markers_->MarkedHexAt(x, y))
            return marked;
    for (const City* city : CitiesManager::Instance()->AllCities()) {
        CampaignNode* hex = HexAtCoord(city->Hex());
        // Names of cities outside the view are skipped, as hidden hexes no longer have their
        // pieces repositioned for the camera.
        if (hex && hex->HasFlag(CampaignNodeFlag::Shown) && city->MapNameContains(x, y)) {
            // A name hanging over an army's picture leaves the picture to the army.
            CampaignNode* army = ArmyPictureAt(x, y);
            return army ? army : hex;
        }
    }
    HexCoord hex;
    PositionToDrawnHex(hex, WorldPointAt(x, y));
    return HexAt(hex.column, hex.row);
}
