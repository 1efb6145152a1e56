// City: its pictures on the campaign map.
#include "campaign/City.h"

#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "scene2d/String2D.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"
#include "ui/MenuSprites.h"

#include <algorithm>
#include <array>

using Ostrel::RefPtr;
using Ostrel::Graphics2D::String2D;

namespace {
constexpr AtlasId MapAtlas = 34;
constexpr u16 OpenCityFrame = 32;
// Levels 0 to 2 take frames 33 to 35, which end just before the first flag.
constexpr u16 WalledCityFrame = 33; // + the Fortification level
constexpr u16 FirstFlagFrame = 36;  // + the owner's player index
constexpr u16 GarrisonFrame = 84;
constexpr u16 NoFrame = 0xFFFF;
constexpr u8 NameLayer = 4;
constexpr f32 NameScale = 0.75f;
constexpr i32 NameBoxWidth = 220;
constexpr i32 NameBoxHeight = 30;
constexpr i32 NameDrop = 73;
constexpr u32 CentredAcross = 0x50;
constexpr Ostrel::Colour White{255, 255, 255, 255};

// Together with PositionOf this saves and restores places around a rebuild. Both accept an empty
// pointer: PositionOf then gives a default vector and this does nothing.
void PlaceSprite(const std::unique_ptr<Sprite>& sprite, f32 x, f32 y)
{
    if (sprite)
        sprite->Shape()->SetPosition(x, y);
}

Ostrel::Vector2 PositionOf(const std::unique_ptr<Sprite>& sprite)
{
    return sprite ? sprite->Shape()->GetPosition() : Ostrel::Vector2{};
}
} // namespace

// Whether there is a Fortification is asked apart from its level, because level 0 already has its
// own walled frame. The caller takes ownership of the sprite, as CreateMapSprites does by
// resetting its pointer with it.
Sprite* City::MakeMapIcon() const
{
    const u8 walls = FortificationLevel();
    const bool walled = FindBuilding(BuildingTypes::Fortification) != nullptr;
    return GAtlasManager::Instance()->MakeSprite(MapAtlas, walled ? static_cast<u16>(WalledCityFrame + walls) : OpenCityFrame, 0);
}

Sprite* City::MakeOwnerFlag() const
{
    // An owner that is no listed player has no flag: it names no frame (a sprite of no size),
    // rather than the frame before the first flag, a city icon.
    const i32 index = OwnerIndex();
    const u16 frame = index < 0 ? NoFrame : static_cast<u16>(FirstFlagFrame + index);
    return GAtlasManager::Instance()->MakeSprite(MapAtlas, frame, 0);
}

RefPtr<String2D> City::MakeNameLabel() const
{
    const GLayerManager* layers = GLayerManager::Instance();
    RefPtr<String2D> label = new String2D();
    label->SetFont(GLayerManager::Instance()->SecondFont());
    label->SetColour(White);
    label->SetScale(NameScale, NameScale);
    // The scale applies to the box as well, so its size is divided by it first: 220 / 0.75 is
    // about 293, which shows as 220 pixels again.
    label->SetBox(layers->PixelsToWorldX(NameBoxWidth) / NameScale, layers->PixelsToWorldY(NameBoxHeight) / NameScale);
    label->SetOrigin(0.0f, 0.0f);
    label->SetLayoutFlags(CentredAcross);
    label->SetText(WideName(name_, MapNameLength).c_str());
    return label;
}

void City::CreateMapSprites()
{
    // The old sprites must leave their layer while they still exist, as MoveMapSprites reaches the
    // layer entries through their shapes. The new ones start on no layer; AttachToLayer and
    // SetPosition put them in view.
    if (HasMapSprites() && mapLayer_ != NoLayer)
        DetachMapIcon(mapLayer_);
    if (mapIcon_ || ownerFlag_ || garrisonMarker_ || nameLabel_) {
        mapIcon_.reset();
        ownerFlag_.reset();
        garrisonMarker_.reset();
        nameLabel_ = nullptr;
    }
    mapIcon_.reset(MakeMapIcon());
    ownerFlag_.reset(MakeOwnerFlag());
    garrisonMarker_.reset(GAtlasManager::Instance()->MakeSprite(MapAtlas, GarrisonFrame, 0));
    // The marker shows the garrison as it is now; it changes when the graphics are made again.
    garrisonMarker_->Shape()->SetVisible(!IsGarrisonEmpty());
    nameLabel_ = MakeNameLabel();
}

void City::ReleaseMapSprites()
{
    // A second call finds nothing left and returns here.
    if (!HasMapSprites() || !nameLabel_)
        return;
    // MoveMapSprites uses the layer manager without a test, so its existence is checked first. The
    // sprites are freed either way.
    if (mapLayer_ != NoLayer && GLayerManager::Exists())
        DetachMapIcon(mapLayer_);
    mapIcon_.reset();
    ownerFlag_.reset();
    garrisonMarker_.reset();
    nameLabel_ = nullptr;
}

// Null if the city has no map, its hex has no node, or the node is not flagged as shown.
CampaignNode* City::ShownNode() const
{
    CampaignNode* node = hexMap_ ? hexMap_->HexAtCoord(hex_) : nullptr;
    return node && node->HasFlag(CampaignNodeFlag::Shown) ? node : nullptr;
}

// Rebuilds the pictures so that they follow the present walls, owner and garrison, while their
// places stay the same.
void City::RefreshMapSprites()
{
    if (!HasMapSprites())
        return;
    // The places are copied out first, because ReleaseMapSprites destroys the sprites that hold
    // them.
    const std::array<Ostrel::Vector2, 3> places = {PositionOf(mapIcon_), PositionOf(ownerFlag_), PositionOf(garrisonMarker_)};
    const Ostrel::Vector2 namePlace = nameLabel_ ? nameLabel_->GetPosition() : Ostrel::Vector2{};
    CampaignNode* shown = ShownNode();
    // Detaching sets mapLayer_ to NoLayer, so the release below does not take the sprites off a
    // second time.
    if (shown)
        DetachMapIcon(MapLayer());
    ReleaseMapSprites();
    CreateMapSprites();
    // Only a city whose node is shown goes back onto a layer; otherwise the new sprites are made
    // and placed but stay off it.
    if (shown)
        AttachToLayer(MapLayer());
    PlaceSprite(mapIcon_, places[0].x, places[0].y);
    PlaceSprite(ownerFlag_, places[1].x, places[1].y);
    PlaceSprite(garrisonMarker_, places[2].x, places[2].y);
    nameLabel_->SetPosition(namePlace.x, namePlace.y);
}

void City::MoveMapSprites(u8 layer, bool onto)
{
    if (!HasMapSprites())
        return;
    // Remembers the layer for a later detach. Detaching forgets it, whichever layer was named.
    mapLayer_ = onto ? layer : NoLayer;
    GLayerManager* layers = GLayerManager::Instance();
    for (Sprite* sprite : {mapIcon_.get(), ownerFlag_.get(), garrisonMarker_.get()})
        onto ? layers->AddNodeRef(layer, sprite->Shape()) : layers->RemoveNodeRef(layer, sprite->Shape());
    // The name goes on its own fixed layer, not on the one passed in.
    if (nameLabel_)
        onto ? layers->AddNode(NameLayer, nameLabel_.Get()) : layers->RemoveNode(NameLayer, nameLabel_.Get());
}

void City::AttachToLayer(u8 layer) { MoveMapSprites(layer, true); }

void City::DetachMapIcon(u8 layer) { MoveMapSprites(layer, false); }

void City::SetPosition(f32 x, f32 y)
{
    if (!HasMapSprites())
        return;
    PlaceSprite(mapIcon_, x, y);
    PlaceSprite(ownerFlag_, x, y);
    PlaceSprite(garrisonMarker_, x, y);
    if (!nameLabel_)
        return;
    // Centres the name under the icon by its scaled box. With an icon 100 wide and a box shown 220
    // wide, the label starts at x + 50 - 110 = x - 60.
    const f32 iconWidth = mapIcon_->Shape()->Width();
    nameLabel_->SetPosition(x + 0.5f * iconWidth - 0.5f * NameScale * nameLabel_->BoxWidth(),
                            y + GLayerManager::Instance()->PixelsToWorldY(NameDrop));
}

bool City::MapNameContains(f32 x, f32 y) const
{
    if (!nameLabel_)
        return false;
    // The text is centred across its box, from the box's top.
    const Ostrel::Vector2& at = nameLabel_->GetPosition();
    // The area tested is that of the visible text, not the whole box: a text 100 wide in a box
    // shown 220 wide begins 60 in from the label's place. The edges count as inside.
    const f32 width = nameLabel_->TextWidth() * NameScale;
    const f32 left = at.x + 0.5f * (nameLabel_->BoxWidth() * NameScale - width);
    const f32 height = std::min(nameLabel_->TextHeight(), nameLabel_->BoxHeight()) * NameScale;
    return x >= left && x <= left + width && y >= at.y && y <= at.y + height;
}

void City::SetMapHighlight(bool on)
{
    if (!HasMapSprites())
        return;
    // Highlighted, the sprites get 155 in the first channel and 0 in the next two; switched off,
    // all return to full 255. The name label keeps its colour.
    const u8 others = on ? 0 : 255;
    for (Sprite* sprite : {mapIcon_.get(), ownerFlag_.get(), garrisonMarker_.get()})
        MenuSprites::SetColour(sprite, on ? 155 : 255, others, others, 255);
}
