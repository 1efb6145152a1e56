/*
 * Gathers the rules of a schema entry by entry and passes them to the managers that use them.
 * Begin empties the tables, the Add calls fill them, and End delivers buildings and unit costs to
 * the cities and unit statistics to the armies. Battleground templates take a shorter path: they
 * go to their collection as soon as they are added.
 */
#include "battle/ZephranSchemaBuilder.h"

#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"

#include <algorithm>

namespace {
// The per-nation tables always cover exactly nation ids 0..43.
constexpr i32 NationCount = 44;
} // namespace

ZephranSchemaBuilder::ZephranSchemaBuilder(CitiesManager& cities, ArmiesManager& armies,
                                           BattleGroundTemplates& templates, Ostrel::FilesystemManager& fileSystem)
    : cities_(cities), armies_(armies), templates_(templates), fileSystem_(fileSystem)
{
}

void ZephranSchemaBuilder::Begin()
{
    // Entries left from an earlier run would win over new ones of the same type, because the Add
    // calls do not overwrite.
    buildings_.clear();
    unitStats_.clear();
    unitCosts_.clear();
    error_.clear();
}

void ZephranSchemaBuilder::AddUnitType(const SchemaUnitEntry& entry)
{
    const UnitClass unitClass = UnitTypeClass(entry.type);
    // Heavy infantry (class 1) fight one better in melee than the file says.
    const u8 meleeBonus = unitClass == 1 ? 1 : 0;
    const UnitTypeRecord record{unitClass,
                                entry.battleMove,
                                static_cast<u8>(entry.meleeVsFoot + meleeBonus),
                                static_cast<u8>(entry.meleeVsMounted + meleeBonus),
                                entry.defence,
                                entry.rangedAttack,
                                entry.range,
                                entry.ammunition};
    // The first entry of a type stays, and a repeated one changes neither table.
    unitStats_.try_emplace(entry.type, record);
    unitCosts_.try_emplace(entry.type, UnitCostRecord{entry.cost, entry.population, entry.time});
}

void ZephranSchemaBuilder::AddBuildingType(const SchemaBuildingEntry& entry)
{
    BuildingRecord record;
    // Levels beyond MaxLevels are dropped, which keeps the index below within the record's arrays.
    record.levelCount = static_cast<u8>(std::min<std::size_t>(entry.levels.size(), BuildingRecord::MaxLevels));
    for (u8 i = 0; i < record.levelCount; ++i) {
        const SchemaBuildingLevel& level = entry.levels[i];
        record.cost[i] = level.cost;
        record.time[i] = level.time;
        BuildingLevelInfo& info = record.info[i].emplace();
        info.population = level.population;
        for (const SchemaPrerequisite& prerequisite : level.prerequisites)
            info.prerequisites.push_back({prerequisite.type, prerequisite.level});
    }
    buildings_.try_emplace(entry.type, std::move(record));
}

void ZephranSchemaBuilder::AddBattleGroundTemplate(const SchemaBattleGroundEntry& entry)
{
    auto battleGroundTemplate = std::make_unique<BattleGroundTemplate>();
    battleGroundTemplate->mode = entry.mode;
    // Any non-zero value is stored as 1.
    battleGroundTemplate->rivers = entry.rivers != 0 ? 1 : 0;
    for (const SchemaShareEntry& share : entry.shares)
        battleGroundTemplate->shares.push_back({share.terrain, share.percent, 0, share.flag0, share.flag1});
    // Ownership passes to the collection here, so a later Begin does not take the template back.
    templates_.Add(entry.campaignTerrain, std::move(battleGroundTemplate));
}

void ZephranSchemaBuilder::End()
{
    DeliverCitiesTables();
    DeliverArmiesTables();
}

void ZephranSchemaBuilder::DeliverCitiesTables()
{
    std::map<i32, PlayerCityRecord> nations;
    // Every nation id gets a blank record, so the table has no gaps.
    for (i32 nation = 0; nation < NationCount; ++nation)
        nations.emplace(nation, PlayerCityRecord{});
    // The error text cleared by Begin is handed along with the tables.
    cities_.LoadRules(std::move(nations), buildings_, unitCosts_, fileSystem_, error_);
}

void ZephranSchemaBuilder::DeliverArmiesTables()
{
    armies_.Init(ArmiesManager::EmptyNationEntries(), unitStats_);
}
