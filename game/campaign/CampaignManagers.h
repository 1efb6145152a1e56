#pragma once
// The campaign's owners of cities, armies and players, and the campaign rules. They are filled
// by the rules schema and the campaign maps; each owns what it holds.
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/BuildingRules.h"
#include "campaign/CampaignIds.h"
#include "campaign/City.h"
#include "campaign/HexCoord.h"
#include "campaign/Player.h"
#include "campaign/PlayerCityRecord.h"
#include "campaign/PlayersManager.h"
#include "campaign/UnitTypes.h"
#include "core/Singleton.h"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ostrel {
class FilesystemManager;
}

class CitiesManager : public Ostrel::Singleton<CitiesManager> {
public:
    virtual ~CitiesManager() = default;
    // Appends a new city to its owner's list (the order the nation acquired them).
    City* AddCity(Player* owner);
    // A nation without a record has no cities.
    const std::vector<City*>& CitiesOf(i32 nation) const;
    // 0 = the best city score among the players; 99 when the player is not in the list. The list
    // is the players manager's, sorted on first use.
    u8 PlayerRank(Player* player);
    // The nation's record; null when it has none.
    PlayerCityRecord* NationRecord(i32 nation);
    // Every city in order of addition; a city's id is its place here.
    const std::vector<City*>& AllCities() const { return all_; }
    // Null for an id without a city.
    City* CityById(u8 id) const;
    // The city on the hex (owner 55: of any nation); null when none.
    City* FindCity(const HexCoord& hex, NationId owner) const;
    // Until the economy lands: a score set by hand (0 when none was).
    u32 Score(NationId nation) const;
    void SetScore(NationId nation, u32 score) { scores_[nation] = score; }
    // Some city of the nation has not been spied by the player (false without cities).
    bool HasCityHiddenFrom(NationId nation, Player* player) const;
    // 0.5 on easy, 1 otherwise: the share of the upkeep a human nation pays.
    static f32 UpkeepDifficultyFactor();

    // Building and unit rules (CitiesManagerRules.cpp).

    // Installs the tables of the rules schema (per-nation records, building map, unit-cost map),
    // corrects the prerequisites, then applies the costs file "schema.cfg" of fileSystem. False
    // when the costs file cannot be read or is malformed (the tables of the schema stay); error
    // then says why.
    bool LoadRules(std::map<i32, PlayerCityRecord> nations, BuildingMap buildings, UnitCostMap unitCosts,
                   Ostrel::FilesystemManager& fileSystem, std::string& error);
    // Corrects some prerequisites of the rules schema by a fixed table.
    void FixPrerequisites();

    u8 LevelCount(BuildingType type) const;
    BuildingRecord* FindBuildingRecord(BuildingType type);
    // Cost and time of a level (0 for a level other than 0..2); the cost scaled for a computer
    // player when asked; a cost of 0 is charged as 1.
    void GetBuildingCost(BuildingLevelCost& out, BuildingType type, u8 level, bool scaleForComputer);
    // 65535 for a level other than 0..2; scaled for a computer owner; 0 charged as 1.
    u16 GetBuildingCostForCity(const City* city, BuildingType type, u8 level);
    u16 GetBuildingPopulation(const City* city, BuildingType type, u8 level);
    // Null when the level is not below the level count, not 0..2, or has no info.
    BuildingLevelInfo* GetBuildingLevelInfo(BuildingType type, u8 level);
    bool CanBuild(const City* city, BuildingType type, u8 level, bool checkCost);
    // Appends every direct and indirect prerequisite of the level not yet in list, each after its
    // own prerequisites ({TownHall, 0} left out).
    void CollectPrerequisites(BuildingType type, u8 level, std::vector<BuildingLevel>& list);
    // The first prerequisite of wanted that the city lacks, deepest first; {16, 0} when the city
    // has wanted already, wanted itself when it has every prerequisite.
    void NextMissingPrerequisite(BuildingLevel& out, const City* city, const BuildingLevel& wanted);
    // Whether the building's levels need the type: with exact, {type, level} is listed at its
    // current level; without, a prerequisite of that type at any level of it up to the current.
    bool BuildingRequires(const Building* building, BuildingType type, u8 level, bool exact);
    // The city's price of a unit type (null city: the price without a city, as a computer pays).
    void GetUnitCost(UnitCost& out, const City* city, UnitTypeId type);
    // Whether the owner can pay and the city has the population (prerequisites are the city's).
    bool CanRecruit(const City* city, UnitTypeId type);
    // Null when the costs file gave the type no entry.
    const UnitPrerequisites* UnitPrerequisitesOf(UnitTypeId type) const;
    void AddUnitPrerequisite(UnitPrerequisites* record, BuildingType type, u8 level);
    // The price a computer player pays for something that costs cost.
    u16 ScaleComputerCost(u16 cost) const { return cost; }

    const BuildingMap& Buildings() const { return buildings_; }
    const UnitCostMap& UnitCosts() const { return unitCosts_; }

private:
    BuildingRecord& RecordOf(BuildingType type) { return buildings_[type]; }
    UnitCostRecord& UnitCostOf(UnitTypeId type) { return unitCosts_[static_cast<u32>(type)]; }
    // The unit cost less the city's IronMine discount.
    u16 DiscountedUnitCost(const City* city, u16 cost) const;
    bool IsComputerOwned(const City* city) const;

    std::map<i32, PlayerCityRecord> nations_;
    BuildingMap buildings_;
    UnitCostMap unitCosts_;
    std::map<u32, UnitPrerequisites*> unitPrerequisites_;
    std::list<UnitPrerequisites> unitPrerequisiteRecords_;  // what the map points into
    std::vector<std::unique_ptr<City>> owned_;
    std::vector<City*> all_;
    std::map<NationId, u32> scores_;
    std::vector<Player*> ranked_;
    u8 rankedOnce_ = 0;
};

class CampaignRules : public Ostrel::Singleton<CampaignRules> {};
