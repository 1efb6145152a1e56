/*
 * Keeps one floating sprite per marked hex and a separate frame for the selected hex; the map
 * layers are handed raw pointers to sprites owned here. Add asks FrameFor which picture the viewer
 * gets, makes the sprite and stores it under the hex's coordinate, and the next Animate gives it
 * its position. Adding, removing, clearing and animating do nothing without a viewing player, so
 * markers have to be cleared before the viewer is set to null. A sprite comes off its layer before
 * it is destroyed.
 */
#include "campaign/HexMarkerOverlay.h"

#include "ai/AIManager.h"
#include "campaign/Army.h"
#include "campaign/CampaignMapLayers.h"
#include "campaign/CampaignNode.h"
#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "campaign/Player.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"
#include "ui/UiFeedback.h"

namespace {
// One table drives both loading and unloading, so an atlas added here is loaded and released as a
// pair.
constexpr AtlasId MapAtlases[] = {AtlasIds::CamBorders, AtlasIds::CamSelection, AtlasIds::CamUnits, AtlasIds::CamIcons};
constexpr u16 SelectionFrameIndex = 1;
// Set on the shape in Add and multiplied in again wherever a drawn size is worked out from Width
// and Height.
constexpr f32 MarkerScale = 0.75f;
constexpr f32 BobPerMs = 0.00007f;
constexpr i32 BobDesignHeight = 25;
// Markers are centred in a box 60 pixels wide that starts 16 pixels right of the hex's corner,
// and rest 10 design pixels down over the hex's top edge.
constexpr i32 MarkerBoxLeft = 16;
constexpr i32 MarkerBoxWidth = 60;
constexpr i32 MarkerRestDesignY = 10;
constexpr i32 AtWar = 1;

// The marker of a foreign army or city: by war and by what the viewer has spied.
std::optional<u16> ForeignFrame(bool atWar, bool revealed)
{
    if (atWar)
        return revealed ? MarkerFrame::SpiedAtWar : MarkerFrame::UnknownAtWar;
    if (revealed)
        return MarkerFrame::SpiedAtPeace;
    // At peace and not spied on, so the piece gets no marker at all.
    return std::nullopt;
}

bool AtWarWith(Player* viewer, i32 ownerIndex)
{
    return AIManager::Instance()->GetDiplomaticState(viewer->Index(), static_cast<PlayerIndex>(ownerIndex)) == AtWar;
}

std::optional<u16> ArmyFrame(Army& army, Player* viewer)
{
    if (army.Owner() != viewer->NationId())
        return ForeignFrame(AtWarWith(viewer, army.OwnerIndex()), army.IsRevealedTo(viewer));
    // Tested before movement, so a reinforced army shows this frame even when it can still move.
    if (army.flags & ArmyFlag::Reinforced)
        return MarkerFrame::OwnReinforced;
    return army.CanStillMove() ? MarkerFrame::OwnReady : MarkerFrame::OwnDone;
}

std::optional<u16> CityFrame(City& city, Player* viewer)
{
    if (city.Owner() != viewer->NationId()) {
        // Hides foreign cities only; foreign armies and the viewer's own cities keep their markers
        // under these rules.
        if (GameModeSettings::Instance()->SpecialRules())
            return std::nullopt;
        return ForeignFrame(AtWarWith(viewer, city.OwnerIndex()), city.IsRevealedTo(viewer));
    }
    return city.HasTask() || city.IsLockedAfterCapture() ? MarkerFrame::OwnDone : MarkerFrame::OwnReady;
}
} // namespace

void LoadMapMarkerAtlases()
{
    for (AtlasId id : MapAtlases)
        GAtlasManager::Instance()->LoadAtlas(id);
}

void ReleaseMapMarkerAtlases()
{
    for (AtlasId id : MapAtlases)
        GAtlasManager::Instance()->UnloadAtlas(id);
}

HexMarkerOverlay::HexMarkerOverlay() = default;

HexMarkerOverlay::~HexMarkerOverlay()
{
    ReleaseSelectionFrame();
    // Clear would do nothing without a viewer, so the markers are taken off here directly.
    for (auto& [key, marker] : markers_)
        MenuSprites::RemoveFromLayer(CampaignMapLayer::Markers, marker.sprite.get());
}

std::optional<u16> HexMarkerOverlay::FrameFor(const CampaignNode& hex, Player* viewer)
{
    if (!viewer)
        return std::nullopt;
    // An army decides for the whole hex: if it gives no frame, the city there is not asked.
    if (hex.army)
        return ArmyFrame(*hex.army, viewer);
    if (hex.city)
        return CityFrame(*hex.city, viewer);
    return std::nullopt;
}

u16 HexMarkerOverlay::KeyOf(const CampaignNode* hex)
{
    // Column 3, row 5 gives 3 * 256 + 5 = 773, so the map sorts by column and then by row.
    return static_cast<u16>(hex->coord.column << 8 | hex->coord.row);
}

void HexMarkerOverlay::CreateSelectionFrame()
{
    frame_.reset(GAtlasManager::Instance()->MakeSprite(AtlasIds::CamSelection, SelectionFrameIndex, 0));
    MenuSprites::SetVisible(frame_.get(), false);
    MenuSprites::AddToLayer(CampaignMapLayer::Highlights, frame_.get());
}

void HexMarkerOverlay::ReleaseSelectionFrame()
{
    if (!frame_)
        return;
    MenuSprites::RemoveFromLayer(CampaignMapLayer::Highlights, frame_.get());
    frame_.reset();
}

void HexMarkerOverlay::PlaceSelectionFrame(CampaignNode* hex)
{
    if (!frame_)
        return;
    const bool shown = hex && (hex->army || hex->city);
    MenuSprites::SetVisible(frame_.get(), shown);
    if (!shown)
        return;
    // Hexes that came into view later went on the layer after the frame: it goes back on top so
    // that the selected hex's tint never covers it.
    const auto layer = GLayerManager::Instance()->Layer(CampaignMapLayer::Highlights);
    if (layer && !layer->Components().empty() && layer->Components().back().Get() != frame_->Shape().Get()) {
        MenuSprites::RemoveFromLayer(CampaignMapLayer::Highlights, frame_.get());
        MenuSprites::AddToLayer(CampaignMapLayer::Highlights, frame_.get());
    }
    Ostrel::Vector2 at;
    hex->ScreenPosition(at);
    MenuSprites::Move(frame_.get(), at.x, at.y);
}

void HexMarkerOverlay::Add(CampaignNode* hex)
{
    if (!viewer_ || !hex || markers_.count(KeyOf(hex)))
        return;
    const std::optional<u16> frame = FrameFor(*hex, viewer_);
    if (!frame)
        return;
    std::unique_ptr<Sprite> sprite(GAtlasManager::Instance()->MakeSprite(AtlasIds::CamIcons, *frame, 0));
    sprite->Shape()->SetScale(MarkerScale, MarkerScale);
    MenuSprites::AddToLayer(CampaignMapLayer::Markers, sprite.get());
    // The pointer moves but the sprite stays at its address, so what the layer was given remains
    // valid.
    markers_.emplace(KeyOf(hex), Marker{hex, std::move(sprite)});
}

void HexMarkerOverlay::DropMarker(MarkerMap::iterator at)
{
    MenuSprites::RemoveFromLayer(CampaignMapLayer::Markers, at->second.sprite.get());
    markers_.erase(at);
}

void HexMarkerOverlay::Remove(CampaignNode* hex)
{
    if (!viewer_ || !hex)
        return;
    if (const auto at = markers_.find(KeyOf(hex)); at != markers_.end())
        DropMarker(at);
}

void HexMarkerOverlay::Refresh(CampaignNode* hex)
{
    // The frame is chosen afresh, so a hex whose army left may end with its city's marker or with
    // none.
    Remove(hex);
    Add(hex);
}

void HexMarkerOverlay::Clear()
{
    if (!viewer_)
        return;
    // begin() is fetched anew each round because DropMarker invalidates the iterator it is given.
    while (!markers_.empty())
        DropMarker(markers_.begin());
}

Sprite* HexMarkerOverlay::MarkerAt(const CampaignNode* hex) const
{
    const auto at = hex ? markers_.find(KeyOf(hex)) : markers_.end();
    return at == markers_.end() ? nullptr : at->second.sprite.get();
}

CampaignNode* HexMarkerOverlay::MarkedHexAt(f32 x, f32 y) const
{
    // The last one placed is drawn over the others.
    CampaignNode* found = nullptr;
    for (const auto& [key, marker] : markers_) {
        const auto& shape = marker.sprite->Shape();
        const Ostrel::Vector2& at = shape->GetPosition();
        // Hidden markers are passed over and the edges count as hits: a shape 40 wide at x = 100
        // is hit from 100 to 130.
        if (shape->IsVisible() && x >= at.x && x <= at.x + shape->Width() * MarkerScale && y >= at.y &&
            y <= at.y + shape->Height() * MarkerScale)
            found = marker.hex;
    }
    return found;
}

void HexMarkerOverlay::Animate()
{
    if (!viewer_)
        return;
    bob_.Advance(UiFeedback::FrameDelta(), BobPerMs, MenuSprites::Dy(BobDesignHeight));
    for (const auto& [key, marker] : markers_) {
        Ostrel::Vector2 s;
        marker.hex->ScreenPosition(s);
        const auto& shape = marker.sprite->Shape();
        const f32 w = shape->Width() * MarkerScale;
        const f32 h = shape->Height() * MarkerScale;
        // Half the spare width goes on each side: a marker 40 units wide in a box of 60 units
        // starts 10 in.
        const f32 x = s.x + MenuSprites::PlainX(MarkerBoxLeft) + (MenuSprites::PlainX(MarkerBoxWidth) - w) * 0.5f;
        // With the hex at 100, a height of 30, a rest of 10 and a bob of 4, the top edge is 100 -
        // 30 + 10 - 4 = 76.
        const f32 y = s.y - h + MenuSprites::Dy(MarkerRestDesignY) - bob_.offset;
        shape->SetPosition(x, y);
    }
}
