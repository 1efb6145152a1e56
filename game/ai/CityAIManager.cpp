#include "ai/CityAIManager.h"

#include "campaign/CampaignManagers.h"

#include <algorithm>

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
