#pragma once
// What the two rules harnesses share: the rules load from an in-memory file system holding the
// two files, the questions the game asks the tables once they are loaded, and the clean-up of the
// managers the load fills.
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"
#include "battle/RulesSchema.h"
#include "support/MemoryFilesystem.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fuzzing {

// A rules schema with one building type of two levels, one unit type and one template.
inline std::vector<u8> SmallRulesSchema()
{
    return {1, 0, 8, 2, 0, 0, 60, 0, 1, 0, 20, 0, 110, 0, 2, 1, 10, 0,  // Barracks
            1, 0, 3, 3, 3, 2, 2, 0, 0, 0, 35, 0, 8, 0, 1,              // unit type 3
            1, 0, 0, 0, 1, 0, 0, 100, 0, 0};                           // template of terrain 0
}

inline const char* const SmallCostsFile =
    "<schema><units><unit id='3' cost='35' population='8' time='1'><building id='8' lvl='0'/></unit></units>"
    "<buildings><building id='8'><level0 cost='60' time='1' population='0'/></building></buildings></schema>";

// Loads the two files and, when they are accepted, asks what the game asks of the tables.
inline void LoadAndAskRules(const std::vector<u8>& schema, const std::string& costs)
{
    testsupport::MemoryFilesystem files;
    files.AddFile("test.sch", schema);
    files.AddFile("schema.cfg", costs);
    std::string error;
    if (LoadRulesSchema(files, error)) {
        CitiesManager* cities = CitiesManager::Instance();
        std::array<BuildingLevel, City::SlotCount> spec;
        spec.fill({BuildingTypes::EmptyBuildingSlot, 0});
        spec[0] = {BuildingTypes::IronMine, 2};
        City* city = new City("City", 0, spec, {}, nullptr);
        cities->AddCity(0, city, {0, 0});
        for (BuildingType type = 0; type < 30; ++type) {
            for (u8 level = 0; level < 4; ++level) {
                std::vector<BuildingLevel> list;
                cities->CollectPrerequisites(type, level, list);
                BuildingLevel next;
                cities->NextMissingPrerequisite(next, city, {type, level});
                (void)cities->CanBuild(city, type, level, true);
                const Building building(type, nullptr, 0, level);
                (void)cities->BuildingRequires(&building, BuildingTypes::Barracks, 0, level % 2 == 0);
            }
        }
        for (UnitTypeId type = 0; type < 30; ++type) {
            UnitCost cost;
            cities->GetUnitCost(cost, city, type);
            (void)cities->CanRecruit(city, type);
        }
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    BattleGroundTemplates::DeleteInstance();
    CitiesManager::DeleteInstance();
    ArmiesManager::DeleteInstance();
    PlayersManager::DeleteInstance();
}

} // namespace fuzzing
