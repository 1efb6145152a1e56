#include "ai/CityAI.h"

#include "ai/AIManager.h"
#include "ai/AIRandomPicks.h"
#include "campaign/CampaignManagers.h"
#include "core/GameRandom.h"

#include <vector>

CityAI::CityAI(City* city, Player* owner) : city_(city), owner_(owner)
{
    const AIParams& params = AIManager::Instance()->Params();
    saved_.strengthWeight = RandomAround(params.CityStrengthWeightCentre, params.CityWeightSpread);
    saved_.varietyWeight = RandomAround(params.CityVarietyWeightCentre, params.CityWeightSpread);
}

CityAI::CityAI(City* city, Player* owner, const CityAISaved& saved)
    : city_(city), owner_(owner), saved_(saved), planFromSave_(true)
{
}

PlayerIndex CityAI::OwnerIndex() const { return owner_ ? owner_->Index() : 0; }

void CityAI::StartSummonDelay()
{
    saved_.summonDelay = AIManager::Instance()->Params().AS_SUMMON_TURN_DELAY;
}

void CityAI::CountDownSummonDelay()
{
    if (saved_.summonDelay > 0)
        --saved_.summonDelay;
}

void CityAI::ChooseAndStartBuilding(u8 force)
{
    if (!city_)
        return;
    BuildingLevelSet levels(&BuildingLevelLess);
    city_->BuildableLevels(levels, force == 0);
    if (levels.empty())
        return;
    const BuildingLevel first = *levels.begin();
    if (force == 0) {
        city_->OrderBuildingLevel(first);
        return;
    }
    if (first.level > 0) {
        if (const Building* building = city_->FindBuilding(first.type))
            city_->UpgradeBuilding(building->Slot());
        return;
    }
    const u8 slot = city_->RandomFreeSlot();
    if (slot != City::NoSlot)
        city_->SetBuilding(first.type, slot);
}

UnitTypeId CityAI::ChooseUnitToRecruit(u8)
{
    std::vector<UnitTypeId> types;
    if (city_)
        city_->RecruitableUnitTypes(types, false, true);
    if (types.empty())
        return UnitTypes::Empty;
    return types[GameRandom::NextBelow(static_cast<u32>(types.size()))];
}

void CityAI::DemolishAllBuildings()
{
    if (!city_ || !GameModeSettings::Instance()->CityManagement())
        return;
    for (u8 slot = 0; slot < City::SlotCount; ++slot) {
        const Building* building = city_->BuildingAt(slot);
        if (building && building->Type() != BuildingTypes::TownHall &&
            building->Type() != BuildingTypes::EmptyBuildingSlot)
            city_->DemolishBuilding(building->Type(), false);
    }
    city_->RecomputeValues();
    // A unique building may have gone with the rest.
    CitiesManager::Instance()->UpdateUniqueBuildingFlags();
}
