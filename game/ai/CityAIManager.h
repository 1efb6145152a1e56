#pragma once
// The records of a computer player's cities, one per city it owns, in the order of its cities.
#include "ai/CityAI.h"

#include <memory>
#include <vector>

class CityAIManager {
public:
    explicit CityAIManager(Player* owner) : owner_(owner) {}

    // Keeps one record per city the player owns now (records of lost cities go, new cities get one).
    void SyncWithCities();
    const std::vector<std::unique_ptr<CityAI>>& Records() const { return records_; }
    // The record whose city can recruit the most unit types, the first on ties; null without cities.
    CityAI* FindCityAIWithMostRecruitableUnits(u8 unused) const;

private:
    Player* owner_;
    std::vector<std::unique_ptr<CityAI>> records_;
};
