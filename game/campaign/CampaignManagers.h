#pragma once
// The campaign's owners of cities, armies and players, and the campaign rules. They are filled
// by the rules schema and the campaign maps; each owns what it holds.
#include "campaign/ArmiesManager.h"
#include "campaign/Army.h"
#include "campaign/BuildingRules.h"
#include "campaign/CampaignIds.h"
#include "campaign/CampaignRules.h"
#include "campaign/City.h"
#include "campaign/HexCoord.h"
#include "campaign/Player.h"
#include "campaign/PlayerCityRecord.h"
#include "campaign/PlayersManager.h"
#include "campaign/TimedEntity.h"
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
class CampaignNode;
class CampaignObjectives;
class ArmyCommands;
class Renderable;
class HexMap;

// The interface that decides where national borders are drawn: between hexes of cities of
// different owners.
class BorderContiditonChecker {
public:
    virtual ~BorderContiditonChecker() = default;
    virtual bool OwnersDiffer(HexCoord a, HexCoord b) = 0;
};

// The owner of every city of the running campaign and of every nation's economy: treasuries and
// their caps, each nation's cities, the per-turn economy step, transfers of cities, the prices
// computer players pay, the score ranking, and the building and unit rules.
class CitiesManager : public Ostrel::Singleton<CitiesManager>, public TimedEntity, public BorderContiditonChecker {
public:
    static constexpr f32 BuildingUpkeepRate = 0.05f;
    static constexpr f32 FieldArmyUpkeepRate = 0.2f;
    static constexpr f32 GarrisonUpkeepRate = 0.07f;

    // 0.5 at difficulty 0, else 1: what a human nation's upkeep is multiplied by.
    static f32 UpkeepDifficultyFactor();
    // A human nation's upkeep of a value (unit or building value) at a rate, as it is shown and
    // as the economy step charges it: factor x rate x value, truncated.
    static u16 UpkeepShare(f32 rate, u16 value);

    CitiesManager() = default;
    ~CitiesManager() override;
    CitiesManager(const CitiesManager&) = delete;
    CitiesManager& operator=(const CitiesManager&) = delete;

    // Cities (CitiesManager.cpp).
    // Takes the city: places it on the hex and appends it to its nation's and to all cities; the
    // nation's unique flag becomes whether this city has a unique building.
    void AddCity(NationId nation, City* city, const HexCoord& hex);
    // Numbers the cities by hex (column, then row) and marks their territories.
    void IndexCities();
    City* CityById(u8 id) const;
    // With nation 55 the first city of any owner on the hex.
    City* FindCity(u16 packedHex, NationId nation) const;
    City* FindCity(const HexCoord& hex, NationId nation) const { return FindCity(hex.Packed(), nation); }
    City* FirstCityOf(Player* player) const;
    // The city after (before) the given one in its owner's list, wrapping; null without cities.
    City* NextCity(City* city) const;
    City* PreviousCity(City* city) const;
    // The city the last cycle stopped on: the next cycle goes on from it while it is the
    // player's; a turn's start forgets it (null), so that the cycle starts at the first city.
    City* CycleCity(Player* player, bool forward);
    void SetCurrentCity(City* city) { currentCity_ = city; }
    i16 TotalIncome(NationId nation) const;
    i16 TotalPopulation(NationId nation) const;
    bool HasCityHiddenFrom(NationId nation, Player* player) const;
    // The city changes hands: unique flags, lists, lock, garrison, caps.
    void TransferCity(NationId newOwner, City* city, bool notify, bool redrawBorders, bool quiet);
    // The army's nation takes the city and the army's units move into the garrison.
    void CaptureCity(Army* army, City* city);
    // A nation without a record has no cities.
    const std::vector<City*>& CitiesOf(i32 nation) const;
    const std::vector<City*>& AllCities() const { return all_; }
    // The nation's record; null when it has none.
    PlayerCityRecord* NationRecord(i32 nation);

    // Treasury.
    // Nothing under special rules. Income and refunds are positive, payments negative; a payment
    // above the treasury leaves 0. Unless ignoreCap, the treasury is then kept within the cap.
    void AddGold(NationId nation, i16 amount, bool ignoreCap);
    u16 Treasury(NationId nation) { return Record(nation).treasury; }
    u16 TreasuryCapOf(NationId nation) { return Record(nation).treasuryCap; }
    // The cap becomes the sum of the nation's cities' caps; the treasury is lowered to it.
    u16 RecomputeTreasuryCap(NationId nation);
    void RecomputeTreasuryCaps();
    // Sets the flag of every nation that holds or builds a unique building, clears the others'.
    void UpdateUniqueBuildingFlags();
    bool UniqueBuilt(NationId nation) { return Record(nation).uniqueBuilt != 0; }
    void SetUniqueBuilt(NationId nation, bool on) { Record(nation).uniqueBuilt = on ? 1 : 0; }

    // Prices: what a computer player pays for something that costs cost, falling over the turns
    // of the campaign's calendar once objectives are set (without them only the difficulty counts).
    u16 ScaleComputerCost(u16 cost) const;
    void SetObjectives(CampaignObjectives* objectives) { objectives_ = objectives; }
    // With haveTurns, the ramp over elapsedTurns (a signed 16-bit number) applies first.
    u16 ScaleComputerCostAt(u16 cost, bool haveTurns, i16 elapsedTurns) const;

    // Economy and ranking.
    // The economy step of the nation whose turn ends.
    void OnTurn(NationId nation) override;
    // (treasury + invested value of the cities) / 100.
    u16 Score(NationId nation);
    // 0 = the best score among the players copied by SetPlayers; 99 when absent.
    u8 PlayerRank(Player* player);
    void SetPlayers();
    void MarkRankingUnsorted() { rankingSorted_ = 0; }

    // The map and the campaign's life.
    // Binds the map (null: none) and builds the nations' borders without sprites.
    void SetHexMap(HexMap* map);
    // The orders the cities and the computer players give armies through; not owned.
    void SetArmyCommands(ArmyCommands* commands) { armyCommands_ = commands; }
    ArmyCommands* GetArmyCommands() const { return armyCommands_; }
    HexMap* GetHexMap() const { return hexMap_; }
    // Deletes every city and zeroes the nations' records; the rules tables stay.
    void Reset();
    // Reset, then the nations' records and the rules tables emptied too.
    void Clear();
    bool OwnersDiffer(HexCoord a, HexCoord b) override;

    // Map graphics and borders (CitiesManagerMap.cpp).
    // Attaches every city to its hex, then every nation's border pieces.
    void PlaceCitiesOnMap();
    // Builds each nation's border pieces again from its cities' own, with or without sprites.
    void RebuildBorders(bool createSprites);
    void AttachBordersToMap(NationId nation);
    void DetachBordersFromMap(NationId nation);
    // The border sprites of every nation, then the map sprites of every city.
    void CreateMapGraphics();
    void ReleaseMapGraphics();
    // Takes every city and border piece off its hex (before they are deleted).
    void DetachFromMap();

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
    // A unit's value behind the upkeep of an army: the type's price without a city and without the
    // computer players' scaling (which falls with the difficulty and the turns played), at least 1.
    u16 UnitValue(UnitTypeId type);
    // Whether the owner can pay and the city has the population (prerequisites are the city's).
    bool CanRecruit(const City* city, UnitTypeId type);
    // Null when the costs file gave the type no entry.
    const UnitPrerequisites* UnitPrerequisitesOf(UnitTypeId type) const;
    void AddUnitPrerequisite(UnitPrerequisites* record, BuildingType type, u8 level);
    const BuildingMap& Buildings() const { return buildings_; }
    const UnitCostMap& UnitCosts() const { return unitCosts_; }

private:
    BuildingRecord& RecordOf(BuildingType type) { return buildings_[type]; }
    UnitCostRecord& UnitCostOf(UnitTypeId type) { return unitCosts_[static_cast<u32>(type)]; }
    // The unit cost less the city's IronMine discount.
    u16 DiscountedUnitCost(const City* city, u16 cost) const;
    bool IsComputerOwned(const City* city) const;

    // Calls attach or detach of each of the nation's border pieces on its hex.
    void HangBorders(NationId nation, void (CampaignNode::*hang)(Renderable*));
    // The nation's record, made (empty) when missing.
    PlayerCityRecord& Record(NationId nation) { return nations_[nation]; }
    const PlayerCityRecord* FindRecord(NationId nation) const;
    // The neighbour of a city in its owner's list (step +1 or -1, wrapping).
    City* Neighbour(City* city, i32 step) const;
    // The city whose territory holds the hex; null off the map or outside every territory.
    const City* TerritoryCity(HexCoord hex) const;

    std::map<i32, PlayerCityRecord> nations_;
    BuildingMap buildings_;
    UnitCostMap unitCosts_;
    std::map<u32, UnitPrerequisites*> unitPrerequisites_;
    std::list<UnitPrerequisites> unitPrerequisiteRecords_;  // what the map points into
    HexMap* hexMap_ = nullptr;
    ArmyCommands* armyCommands_ = nullptr;
    std::vector<std::unique_ptr<City>> owned_;
    std::vector<City*> all_;
    std::vector<Player*> ranking_;
    u8 rankingSorted_ = 0;
    City* currentCity_ = nullptr;
    CampaignObjectives* objectives_ = nullptr;
};
