#pragma once
// The records of a computer player's cities, one per city it owns, in the order of its cities,
// with the look-ups and summon delays the computer player's turn uses, the player's unit-type
// census, the flag saying whether some city has Barracks, and the designated city (a blocked city
// another computer player may claim) with the Vault requests that settle blocked plans.
#include "ai/CityAI.h"

#include <array>
#include <memory>
#include <vector>

class Army;

class CityAIManager {
public:
    explicit CityAIManager(Player* owner) : owner_(owner) {}
    CityAIManager(const CityAIManager&) = delete;
    CityAIManager& operator=(const CityAIManager&) = delete;

    Player* GetPlayer() const { return owner_; }
    // Clears the designated city, its claimant and the Barracks flag, then makes one new record per
    // city of the player, in the order of its cities.
    void Init();
    void CreateRecords();
    void DeleteRecords() { records_.clear(); }
    // A new record for the city, its summon delay started when asked.
    void AddRecord(City* city, bool startDelay);
    void AddLoadedRecord(City* city, const CityAISaved& saved);
    void RemoveRecord(City* city);
    // Keeps one record per city the player owns now (records of lost cities go, new cities get one).
    void SyncWithCities();
    const std::vector<std::unique_ptr<CityAI>>& Records() const { return records_; }
    CityAI* FindRecord(const City* city) const;
    // The record whose city can recruit the most unit types, the first on ties; null without cities.
    CityAI* FindCityAIWithMostRecruitableUnits(u8 addBasic) const;

    // The cities' turn: the census, the designated city, then every record in a shuffled order.
    void TakeTurn();
    // Units of each type in the player's field armies and garrisons.
    void CountUnitTypes();
    // The campaign-start pass: the census, then the campaign rules' start bonus of every city in
    // record order (the argument goes through to them).
    void ApplyStartBonuses(u32 argument);
    u32 UnitCount(UnitTypeId type) const
    {
        return type >= 0 && static_cast<std::size_t>(type) < unitCounts_.size() ? unitCounts_[static_cast<std::size_t>(type)] : 0;
    }
    u32 MaxUnitCount() const { return maxUnitCount_; }
    // The blocked city with the weakest garrison, unless some city can take a Vault request.
    void ChooseDesignatedCity();
    // The record and group-1 plan with the fewest buildings outside it take that plan.
    void ReassignGroupOnePlan();

    // Summon delays; a city without a record reads as waiting and starts nothing.
    void StartSummonDelay(const City* city);
    bool SummonDelayOver(const City* city) const;
    // Every record whose city's garrison is the army.
    void StartSummonDelayForGarrison(const Army* garrison);

    // Queries over all records.
    bool BarracksSomewhere() const { return barracksSomewhere_; }
    void UpdateBarracksFlag();
    bool HasOrPlansBarracks() const;
    bool AnyGarrisonFull() const;
    // Some garrison below the minimum (the paranoid minimum when asked).
    bool AnyGarrisonBelowMinimum(bool paranoid) const;
    // Share of records with plan group 1; 0 without cities.
    f32 GroupOnePlanShare() const;

    // The designated city and the computer player that claimed it.
    bool HasDesignatedCity() const { return designatedCity_ != nullptr; }
    City* GetDesignatedCity() const { return designatedCity_; }
    void SetDesignatedCity(City* city) { designatedCity_ = city; }
    Player* GetDesignatedCityClaimant() const { return claimant_; }
    void ClaimDesignatedCity(Player* claimant) { claimant_ = claimant; }
    void DropClaim(Player* claimant);

private:
    Player* owner_;
    std::vector<std::unique_ptr<CityAI>> records_;
    City* designatedCity_ = nullptr;
    Player* claimant_ = nullptr;
    bool barracksSomewhere_ = false;
    std::array<u32, UnitTypes::Count> unitCounts_{};
    u32 maxUnitCount_ = 0;
};
