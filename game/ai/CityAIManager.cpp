#include "ai/CityAIManager.h"

#include "ai/AIChoiceTable.h"
#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"

#include <algorithm>

void CityAIManager::Init()
{
    designatedCity_ = nullptr;
    claimant_ = nullptr;
    barracksSomewhere_ = false;
    CreateRecords();
}

void CityAIManager::CreateRecords()
{
    records_.clear();
    if (!owner_)
        return;
    for (City* city : owner_->Cities())
        records_.push_back(std::make_unique<CityAI>(city, owner_));
}

void CityAIManager::AddRecord(City* city, bool startDelay)
{
    records_.push_back(std::make_unique<CityAI>(city, owner_));
    if (startDelay)
        records_.back()->StartSummonDelay();
}

void CityAIManager::AddLoadedRecord(City* city, const CityAISaved& saved)
{
    records_.push_back(std::make_unique<CityAI>(city, owner_, saved));
}

void CityAIManager::RemoveRecord(City* city)
{
    std::erase_if(records_, [city](const auto& record) { return record->GetCity() == city; });
}

void CityAIManager::SyncWithCities()
{
    if (!owner_)
        return;
    const std::vector<City*>& cities = owner_->Cities();
    std::vector<std::unique_ptr<CityAI>> kept;
    kept.reserve(cities.size());
    for (City* city : cities) {
        const auto held = std::find_if(records_.begin(), records_.end(),
                                       [city](const auto& record) { return record && record->GetCity() == city; });
        kept.push_back(held != records_.end() ? std::move(*held) : std::make_unique<CityAI>(city, owner_));
    }
    records_ = std::move(kept);
}

CityAI* CityAIManager::FindRecord(const City* city) const
{
    const auto at = std::find_if(records_.begin(), records_.end(),
                                 [city](const auto& record) { return record->GetCity() == city; });
    return at == records_.end() ? nullptr : at->get();
}

CityAI* CityAIManager::FindCityAIWithMostRecruitableUnits(u8) const
{
    CityAI* best = nullptr;
    size_t most = 0;
    for (const auto& record : records_) {
        std::vector<UnitTypeId> types;
        record->GetCity()->RecruitableUnitTypes(types, false, false);
        if (!best || types.size() > most) {
            most = types.size();
            best = record.get();
        }
    }
    return best;
}

void CityAIManager::StartSummonDelay(const City* city)
{
    if (CityAI* record = FindRecord(city))
        record->StartSummonDelay();
}

bool CityAIManager::SummonDelayOver(const City* city) const
{
    const CityAI* record = FindRecord(city);
    return record && record->SummonDelayOver();
}

void CityAIManager::StartSummonDelayForGarrison(const Army* garrison)
{
    for (const auto& record : records_)
        if (record->GetCity()->Garrison() == garrison)
            record->StartSummonDelay();
}

void CityAIManager::UpdateBarracksFlag()
{
    barracksSomewhere_ = std::any_of(records_.begin(), records_.end(), [](const auto& record) {
        return record->GetCity()->HasBuilding(BuildingTypes::Barracks, 0);
    });
}

bool CityAIManager::HasOrPlansBarracks() const
{
    if (barracksSomewhere_)
        return true;
    const AIChoiceTable& table = AIChoiceTable::Instance();
    return std::any_of(records_.begin(), records_.end(), [&table](const auto& record) {
        const CityAISaved& plan = record->Saved();
        return table.Contains(BuildingTypes::Barracks, plan.planGroup, plan.planChoice, plan.planStep) != 0;
    });
}

bool CityAIManager::AnyGarrisonFull() const
{
    return std::any_of(records_.begin(), records_.end(),
                       [](const auto& record) { return record->GetCity()->IsGarrisonFull(); });
}

bool CityAIManager::AnyGarrisonBelowMinimum(bool paranoid) const
{
    const AIParams& params = AIManager::Instance()->Params();
    const u8 minimum =
        paranoid ? params.AS_MINIMAL_GARRISON_SIZE_LEFT_PARANOIC_MODE : params.AS_MINIMAL_GARRISON_SIZE_LEFT;
    return std::any_of(records_.begin(), records_.end(),
                       [minimum](const auto& record) { return record->GetCity()->GarrisonSize() < minimum; });
}

f32 CityAIManager::GroupOnePlanShare() const
{
    const std::size_t cities = owner_ ? owner_->Cities().size() : 0;
    if (cities == 0)
        return 0.0f;
    const auto groupOne = std::count_if(records_.begin(), records_.end(),
                                        [](const auto& record) { return record->Saved().planGroup == 1; });
    return static_cast<f32>(groupOne) / static_cast<f32>(cities);
}

void CityAIManager::DropClaim(Player* claimant)
{
    if (claimant_ == claimant)
        claimant_ = nullptr;
}
