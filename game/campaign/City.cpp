#include "campaign/City.h"

#include "campaign/CampaignManagers.h"
#include "campaign/Army.h"
#include "campaign/Player.h"

#include <algorithm>

City::City(Player* owner) : owner(owner), garrison(std::make_unique<Army>(owner ? owner->NationId() : NoNation, true, 0))
{
}

City::~City() = default;

Building* City::FindBuilding(BuildingType type) const
{
    for (u8 slot = SlotCount; slot-- > 0;)
        if (slots[slot] && slots[slot]->Type() == type)
            return slots[slot].get();
    return nullptr;
}

bool City::HasBuilding(BuildingType type, u8 minimumLevel) const
{
    const Building* building = FindBuilding(type);
    return building && building->Level() >= minimumLevel;
}

u16 City::TreasuryOfOwner() const
{
    const PlayerCityRecord* record = owner ? CitiesManager::Instance()->NationRecord(owner->NationId()) : nullptr;
    return record ? record->treasury : 0;
}

i32 City::OwnerIndex() const
{
    return owner ? owner->Index() : -1;
}

void City::SetBuilding(u8 slot, std::unique_ptr<Building> building)
{
    if (slot < SlotCount)
        slots[slot] = std::move(building);
}

bool City::IsSpiedBy(Player* player) const
{
    return (owner && owner->InCityRevealList(player)) || std::find(spiedBy.begin(), spiedBy.end(), player) != spiedBy.end();
}
