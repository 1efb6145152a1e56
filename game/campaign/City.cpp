/*
 * Builds a city from its slot layout and carries out changes to its buildings, owner, position and
 * garrison, along with the queries on them. Buildings live in slots_, and queries search those
 * slots afresh, so a new building counts as soon as it is placed. Values derived from the
 * buildings are not refreshed by placement itself: InstallSlots and SetBuilding end with
 * RecomputeValues for that. Treasury and player index are looked up in the managers through
 * owner_, so they follow a change of owner at once.
 */
#include "campaign/City.h"

#include "campaign/CampaignManagers.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "core/GameRandom.h"
#include "shell/Sprite.h"

#include <algorithm>

// The name and territory parameters are moved from, so later code must use the members. borders_
// is built from territory_, which works because the class declares territory_ first.
City::City(std::string name, NationId owner, const std::array<BuildingLevel, SlotCount>& slotLayout,
           std::vector<HexCoord> territory, HexMap* hexMap)
    : name_(std::move(name)), hexMap_(hexMap),
      garrison_(std::make_unique<Army>(owner, true, 0)), owner_(owner), territory_(std::move(territory)),
      borders_(std::make_unique<CityBorders>(this, territory_))
{
    garrison_->SetName(name_);
    InstallSlots(slotLayout);
    SetFlag(CityFlags::Visitable, true);
}

void City::InstallSlots(const std::array<BuildingLevel, SlotCount>& slotLayout)
{
    slotCount_ = 0;
    u8 townHallSlot = NoSlot;
    // Counts down from slot 7 to 0, so if the layout held several town halls, the lowest slot
    // would be remembered.
    for (u8 slot = SlotCount; slot-- > 0;) {
        const BuildingLevel& entry = slotLayout[slot];
        if (entry.type != BuildingTypes::NoSlot)
            ++slotCount_;
        slots_[slot].reset(MakeBuilding(entry.type, this, slot, entry.level));
        if (entry.type == BuildingTypes::TownHall)
            townHallSlot = slot;
    }
    selectedSlot_ = 0;
    HighlightSelected();
    // Runs after the loop because only slots still empty of any object are opened, and each one
    // opened adds to the count made there.
    if (townHallSlot != NoSlot)
        OpenTownHallSlots(townHallSlot);
    RecomputeValues();
}

City::~City()
{
    ReleaseMapSprites();
    // The buildings go before the selection anchor, which PlaceBuilding gave them as a raw
    // pointer.
    for (auto& building : slots_)
        building.reset();
    DestroyOwnedSprite(&selectionAnchor_);
}

// Takes ownership of the building and destroys the one it replaces, so pointers to the old one
// become invalid. The slot must be below SlotCount. Slot count and derived values are left to the
// caller.
Building* City::PlaceBuilding(u8 slot, Building* building)
{
    if (slots_[slot])
        slots_[slot]->DestroySprite();
    slots_[slot].reset(building);
    building->SetSelectionAnchor(selectionAnchor_);
    building->CreateSprite();
    return building;
}

void City::HighlightSelected()
{
    if (Building* selected = SelectedBuilding())
        selected->SetHighlighted(true);
}

void City::SetBuilding(BuildingType type, u8 slot)
{
    const bool placeable = type != BuildingTypes::TownHall && type != BuildingTypes::EmptyBuildingSlot;
    // A town hall, an empty slot type, a slot above 7 or a type MakeBuilding returns null for
    // leaves the city unchanged.
    Building* building = placeable && slot < SlotCount ? MakeBuilding(type, this, slot, 0) : nullptr;
    if (!building)
        return;
    PlaceBuilding(slot, building);
    if (type == BuildingTypes::Fortification)
        RefreshMapSprites();
    if (IsUniqueBuilding(type))
        CitiesManager::Instance()->SetUniqueBuilt(owner_, true);
    // The replaced building may have been the selected one, and its successor has not been
    // highlighted yet.
    if (selectedSlot_ != NoSlot)
        HighlightSelected();
    RecomputeValues();
}

void City::OpenTownHallSlots(u8 slot)
{
    const Building* townHall = BuildingAt(slot);
    if (!townHall)
        return;
    for (u8 extra : {u8{6}, u8{7}}) {
        // The subtraction turns the slot into the level it needs: slot 6 opens at level 1, slot 7
        // at level 2. A level-2 town hall opens both, and a slot already holding something is left
        // alone.
        if (townHall->Level() >= extra - 5 && !slots_[extra]) {
            PlaceBuilding(extra, new EmptyBuildingSlot(this, extra));
            ++slotCount_;
        }
    }
}

u8 City::RandomFreeSlot() const
{
    const Building* townHall = FindBuilding(BuildingTypes::TownHall);
    // Gives 6, 7 or 8 slots for town hall levels 0, 1 and 2; the cap keeps higher levels within
    // the array.
    const u8 range = static_cast<u8>(6 + (townHall ? std::min<u8>(townHall->Level(), 2) : 0));
    const auto emptyBelow = [this, range] {
        for (u8 slot = 0; slot < range; ++slot)
            if (slots_[slot] && slots_[slot]->Type() == BuildingTypes::EmptyBuildingSlot)
                return true;
        return false;
    };
    // Without an empty slot below the range the draw could never end.
    if (!emptyBelow())
        return NoSlot;
    // Draws again until an empty slot comes up, so the number of random values used varies.
    // Picking from a list of free slots instead would change the later sequence of the game's
    // generator.
    for (;;) {
        const u8 slot = static_cast<u8>(GameRandom::NextBelow(range));
        if (slots_[slot] && slots_[slot]->Type() == BuildingTypes::EmptyBuildingSlot)
            return slot;
    }
}

void City::SetOwner(NationId nation, bool notify)
{
    garrison_->owner = nation;
    // The owner changes before the sprites are refreshed and the task is cancelled, since both
    // work from owner_; cancelling earlier would refund the old owner.
    owner_ = nation;
    if (!loading_)
        RefreshMapSprites();
    CancelTask();
    garrison_->DeleteAllUnits(notify);
    SetFlag(CityFlags::Locked, true);
    SetFlag(CityFlags::Visitable, false);
}

void City::SetHex(u8 column, u8 row)
{
    hex_ = {column, row};
    garrison_->SetPositionHex(hex_);
}

// Needs the id set beforehand; until SetId is called, the hexes would be marked with NoId.
void City::MarkTerritory()
{
    if (!hexMap_)
        return;
    for (const HexCoord& hex : territory_)
        if (CampaignNode* node = hexMap_->HexAtCoord(hex))
            node->territory = id_;
}

void City::AddSpiedBy(Player* player)
{
    if (std::find(spiedBy_.begin(), spiedBy_.end(), player) == spiedBy_.end())
        spiedBy_.push_back(player);
}

void City::RemoveGarrisonUnits(const std::vector<UnitLite*>& units)
{
    for (UnitLite* unit : units)
        garrison_->RemoveUnit(unit, true, true);
    // One refresh after the loop is enough for the garrison marker to follow the final garrison.
    RefreshMapSprites();
}

i32 City::OwnerIndex() const { return PlayersManager::Instance()->IndexOfNation(owner_); }

u16 City::TreasuryOfOwner() const { return CitiesManager::Instance()->Treasury(owner_); }

Building* City::FindBuilding(BuildingType type) const
{
    for (u8 slot = SlotCount; slot-- > 0;)
        if (slots_[slot] && slots_[slot]->Type() == type)
            return slots_[slot].get();
    return nullptr;
}

// Looks only at the building FindBuilding returns, the one in the highest slot; a higher level
// satisfies the request too.
bool City::HasBuilding(BuildingType type, u8 minimumLevel) const
{
    const Building* building = FindBuilding(type);
    return building && building->Level() >= minimumLevel;
}

bool City::HasBuildingLevels(const std::vector<BuildingLevel>& levels) const
{
    return std::all_of(levels.begin(), levels.end(), [this](const BuildingLevel& l) { return HasBuildingLevel(l); });
}

bool City::HasUniqueBuilding() const
{
    for (BuildingType type = BuildingTypes::FirstUnique; type <= BuildingTypes::LastUnique; ++type)
        if (FindBuilding(type))
            return true;
    return false;
}

// Returns 0 both without walls and for a level-0 Fortification; HasBuilding tells the two apart.
u8 City::FortificationLevel() const
{
    const Building* walls = FindBuilding(BuildingTypes::Fortification);
    const u8 level = walls ? walls->Level() : 0;
    return level == 1 || level == 2 ? level : 0;
}

u8 City::CountEmptySlots() const
{
    return static_cast<u8>(std::count_if(slots_.begin(), slots_.end(), [](const auto& building) {
        return building && building->Type() == BuildingTypes::EmptyBuildingSlot;
    }));
}

u8 City::GarrisonSize() const { return static_cast<u8>(garrison_->UnitCount()); }

// Either source is enough: the owner's reveal list, which covers the player's view of the city
// through its owner, or this city's own list. A nation without a player has only the second.
bool City::IsSpiedBy(Player* player) const
{
    const Player* owner = PlayersManager::Instance()->PlayerByNation(owner_);
    return (owner && owner->InCityRevealList(player)) ||
           std::find(spiedBy_.begin(), spiedBy_.end(), player) != spiedBy_.end();
}
