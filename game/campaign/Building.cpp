/*
 * Gives a city's building its picture, its hit box and its demolition value, and turns a type
 * number into an object of the matching class. CreateSprite picks the frame by type and level,
 * places it over the slot's point and puts it on the building layer; HitTest then works from that
 * sprite's position, so a building without a sprite cannot be hit. DestroySprite takes the picture
 * off the layer before deleting it. Costs come from the cities manager, and upgrades are handed to
 * the city.
 */
#include "campaign/Building.h"

#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "shell/GAtlasManager.h"
#include "shell/GLayerManager.h"
#include "shell/Sprite.h"

namespace {
constexpr AtlasId CityBuildingsAtlas = 0;
constexpr u8 BuildingLayer = 2;
constexpr i32 HitBoxPixels = 150;
constexpr i32 SlotLiftPixels = 300;
// The fallback for type numbers outside the table, and the same frame the table gives for types 15
// and 16.
constexpr u16 EmptyFrame = 4;

// Frames of atlas "CityBuildings" by building type 0..23.
constexpr u16 TypeFrames[BuildingTypes::Count] = {16, 8, 18, 9,  11, 13, 7,  17, 1,  10, 3,  0,
                                                  14, 12, 5,  4,  4,  20, 21, 25, 23, 24, 19, 22};

bool IsIn(i32 nation, std::initializer_list<i32> nations)
{
    for (i32 n : nations)
        if (n == nation)
            return true;
    return false;
}
} // namespace

Building::Building(BuildingType type, City* city, u8 slot, u8 level)
    : type_(type), level_(level), city_(city), slot_(slot)
{
}

Building::~Building() { DestroySprite(); }

void Building::SetHighlighted(bool on)
{
    highlighted_ = on ? 1 : 0;
    // Without a sprite only the flag is kept, and CreateSprite moves the anchor later. Switching
    // the highlight off leaves the anchor where it is.
    if (on && sprite_ && anchor_)
        anchor_->Shape()->SetPosition(sprite_->Shape()->GetPosition());
}

u16 Building::SpriteFrame() const
{
    // Walls above level 0 have a frame that TypeFrames does not hold. Lists that call
    // BuildingTypeFrame directly therefore show the level 0 walls.
    if (type_ == BuildingTypes::Fortification && level_ >= 1)
        return 6;
    return BuildingTypeFrame(type_);
}

void Building::CreateSprite()
{
    // A building that already has a sprite keeps it, even if its level has changed since, so
    // DestroySprite must come first to refresh the picture.
    if (sprite_ || !GAtlasManager::Exists() || !GAtlasManager::Instance()->IsLoaded(CityBuildingsAtlas))
        return;
    sprite_ = GAtlasManager::Instance()->MakeSprite(CityBuildingsAtlas, SpriteFrame(), 0);
    if (!sprite_)
        return;
    GLayerManager* layers = GLayerManager::Instance();
    const Ostrel::Vector2 point = City::SlotScreenPosition(slot_);
    const auto& shape = sprite_->Shape();
    // Centres the sprite on the slot's point horizontally; its far edge (y plus height) ends 300
    // design pixels short of the point's y.
    shape->SetPosition(layers->ViewLeft() + point.x - 0.5f * shape->Width(),
                       point.y - layers->PixelsToWorldY(SlotLiftPixels) - shape->Height());
    layers->AddNodeRef(BuildingLayer, shape);
    if (highlighted_ && anchor_)
        anchor_->Shape()->SetPosition(shape->GetPosition());
}

void Building::DestroySprite()
{
    if (!sprite_)
        return;
    // The destructor also comes through here, possibly after the layer manager is gone; the sprite
    // is then deleted without being taken off a layer.
    if (GLayerManager::Exists())
        GLayerManager::Instance()->RemoveNodeRef(BuildingLayer, sprite_->Shape());
    DestroyOwnedSprite(&sprite_);
}

bool Building::HitBoxContains(f32 sx, f32 sy, f32 sw, f32 sh, f32 x, f32 y)
{
    const GLayerManager* layers = GLayerManager::Instance();
    // With one world unit per pixel, a sprite at (100, 200) of size 200 x 180 gives left 100 + 100
    // - 75 = 125, right 275, bottom 380 and top 230.
    const f32 left = sx + 0.5f * sw - layers->PixelsToWorldX(HitBoxPixels / 2);
    const f32 right = left + layers->PixelsToWorldX(HitBoxPixels);
    const f32 bottom = sy + sh;
    const f32 top = bottom - layers->PixelsToWorldY(HitBoxPixels);
    return left <= x && x <= right && top <= y && y <= bottom;
}

bool Building::HitTest(f32 x, f32 y)
{
    if (!sprite_)
        return false;
    const auto& shape = sprite_->Shape();
    const Ostrel::Vector2 at = shape->GetPosition();
    return HitBoxContains(at.x, at.y, shape->Width(), shape->Height(), x, y);
}

void Building::StartUpgrade() { city_->StartUpgrade(this, false); }

u16 Building::DemolishValue() const
{
    // 0.7 in single precision is 0.699999988 and the product is not rounded again: a sum of 100
    // returns 69, 200 returns 139.
    return static_cast<u16>(static_cast<double>(CostOfLevels(type_, level_)) * static_cast<double>(0.7f));
}

u16 CostOfLevels(BuildingType type, u8 level)
{
    u16 sum = 0;
    // The counter is signed and wider than a level so that it can reach -1 and end the loop after
    // level 0. Level 2 adds the costs of levels 2, 1 and 0; a sum past 65535 wraps.
    for (i32 at = level; at >= 0; --at) {
        BuildingLevelCost cost;
        CitiesManager::Instance()->GetBuildingCost(cost, type, static_cast<u8>(at), false);
        sum = static_cast<u16>(sum + cost.cost);
    }
    return sum;
}

// The caller owns the new object, which has no sprite until CreateSprite is called. The class must
// match the type: RunMenuAction casts to Barracks on the strength of Type() alone.
Building* MakeBuilding(BuildingType type, City* city, u8 slot, u8 level)
{
    switch (type) {
    case BuildingTypes::TownHall: return new ::TownHall(city, slot, level);
    case BuildingTypes::Houses: return new ::Houses(city, slot, level);
    case BuildingTypes::Well: return new ::Well(city, slot, level);
    case BuildingTypes::Inn: return new ::Inn(city, slot, level);
    case BuildingTypes::Market: return new ::Market(city, slot, level);
    case BuildingTypes::Quarry: return new ::Quarry(city, slot, level);
    case BuildingTypes::Mine: return new ::Mine(city, slot, level);
    case BuildingTypes::Vault: return new ::Vault(city, slot, level);
    case BuildingTypes::Barracks: return new ::Barracks(city, slot, level);
    case BuildingTypes::IronMine: return new ::IronMine(city, slot, level);
    case BuildingTypes::Blacksmith: return new ::Blacksmith(city, slot, level);
    case BuildingTypes::Armoury: return new ::Armoury(city, slot, level);
    case BuildingTypes::Stables: return new ::Stables(city, slot, level);
    case BuildingTypes::PractiseRange: return new ::PractiseRange(city, slot, level);
    case BuildingTypes::Fortification: return new ::Fortification(city, slot, level);
    case BuildingTypes::EmptyBuildingSlot: return new ::EmptyBuildingSlot(city, slot);
    case BuildingTypes::Castle: return new ::Castle(city, slot, level);
    case BuildingTypes::IshtarGate: return new ::IshtarGate(city, slot, level);
    case BuildingTypes::Ziggurat: return new ::Ziggurat(city, slot, level);
    case BuildingTypes::Pyramid: return new ::Pyramid(city, slot, level);
    case BuildingTypes::Tumulus: return new ::Tumulus(city, slot, level);
    case BuildingTypes::Babel: return new ::Babel(city, slot, level);
    case BuildingTypes::Palace: return new ::Palace(city, slot, level);
    default: return nullptr;
    }
}

// The nation lists do not overlap, so the order of the tests does not matter. A number in none of
// them, such as 12, gets the Palace.
BuildingType NationUniqueBuilding(i32 nation)
{
    if (nation == 8)
        return BuildingTypes::Babel;
    if (nation == 10)
        return BuildingTypes::IshtarGate;
    if (IsIn(nation, {15, 31}))
        return BuildingTypes::Pyramid;
    if (IsIn(nation, {6, 7}))
        return BuildingTypes::Tumulus;
    if (IsIn(nation, {11, 20, 22, 24, 42}))
        return BuildingTypes::Ziggurat;
    if (IsIn(nation, {4, 5, 9, 17, 18, 19, 25, 30, 35, 36, 37, 39, 40, 43}))
        return BuildingTypes::Castle;
    return BuildingTypes::Palace;
}

u16 BuildingTypeFrame(BuildingType type) { return type < BuildingTypes::Count ? TypeFrames[type] : EmptyFrame; }

bool IsUniqueBuilding(BuildingType type)
{
    return type >= BuildingTypes::FirstUnique && type <= BuildingTypes::LastUnique;
}

bool ByteLess(u8 a, u8 b) { return a < b; }
