/*
 * Tests parsed rules against fixed limits and throws BuildError at the first breach, so one run
 * reports one mistake. The price checks share one path: CorrectedGraph turns the buildings into
 * prerequisite lists by level, Reachable collects what must stand before a purchase, and
 * GuaranteedTreasuryCap turns the Vault levels among them into the highest price allowed.
 * CheckRulesTexts is a separate pass over the language sources and relies on the ranges CheckRules
 * has established, so it belongs after it.
 */
#include "databuild/RulesCheck.h"
#include "databuild/TextIndex.h"

#include "campaign/PrerequisiteFixes.h"
#include "campaign/UnitTypes.h"
#include "databuild/BuildError.h"
#include "databuild/UnitPictures.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace databuild {

namespace {

constexpr u8 VaultType = 7;
constexpr u8 BlacksmithType = 10;
// The order matters as well as the members: CheckRulesTexts uses a type's position here as its
// index in text group 15, so type 12 asks for text 2.
constexpr std::array<u8, 4> RecruitingBuildings{8, 11, 12, 13};  // Barracks, Armoury, Stables, PractiseRange
constexpr u8 MaxTime = 4;         // a task's progress has two bits
constexpr u16 MaxPopulation = 180;
// A Vault of level n selects entry n + 1, because entry 0 is the case without one: level 0 gives
// 300 and level 2 gives 1000.
constexpr std::array<u16, 4> TreasuryCaps{120, 300, 600, 1000};  // without a Vault, then by its level
constexpr u32 NationCount = 44;
constexpr u32 MaxRiverGroundPercent = 10;

using LevelKey = std::pair<u8, u8>;  // building type, level
using PrerequisiteGraph = std::map<LevelKey, std::vector<SchemaPrerequisite>>;

// Levels are counted from 0 here as in the sources, so the first level of a building reads "level
// 0" in a message.
std::string LevelName(const RulesBuilding& building, std::size_t level)
{
    return building.name + " level " + std::to_string(level);
}

void CheckTimeAndPopulation(const std::string& what, u8 time, u16 population)
{
    // Zero is refused as well as anything above the limit. Buildings and units both pass through
    // here, so a changed limit affects both, and the messages spell the numbers out as text.
    if (time < 1 || time > MaxTime)
        throw BuildError(what + ": a time of " + std::to_string(time) + " turns (1 to 4 fit a save)");
    if (population > MaxPopulation)
        throw BuildError(what + ": a population of " + std::to_string(population) + " (no city can hold more than 180)");
}

// The prerequisite lists by level, with the game's fixed corrections applied.
PrerequisiteGraph CorrectedGraph(const std::vector<RulesBuilding>& buildings)
{
    PrerequisiteGraph graph;
    // Every listed level gets an entry, even when its list is empty. CheckBuildings depends on
    // that for graph.at, and CheckUnitRecruitment uses the presence of a key as proof that a level
    // exists.
    for (const RulesBuilding& building : buildings)
        for (std::size_t level = 0; level < building.entry.levels.size(); ++level)
            graph[{building.entry.type, static_cast<u8>(level)}] = building.entry.levels[level].prerequisites;
    for (const PrerequisiteFix& fix : PrerequisiteFixes) {
        const auto found = graph.find({fix.type, fix.level});
        // A correction for a level without an entry creates it with that single prerequisite,
        // unless it is a removal, which then has nothing to remove.
        if (found == graph.end()) {
            if (!fix.remove)
                graph[{fix.type, fix.level}] = {{fix.prerequisite, fix.newLevel}};
            continue;
        }
        auto& list = found->second;
        const auto entry = std::find_if(list.begin(), list.end(),
                                        [&](const SchemaPrerequisite& p) { return p.type == fix.prerequisite; });
        // A correction only changes or removes a prerequisite already in the list. When the level
        // has a list that does not name the type, the correction is dropped rather than added.
        if (entry == list.end())
            continue;
        if (fix.remove)
            list.erase(entry);
        else
            entry->level = fix.newLevel;
    }
    return graph;
}

// Every level reachable through prerequisites from the start, the start included.
std::set<LevelKey> Reachable(const PrerequisiteGraph& graph, std::vector<LevelKey> pending)
{
    // Walks with an explicit stack, so the visiting order is not significant; only the resulting
    // set is used.
    std::set<LevelKey> seen;
    while (!pending.empty()) {
        const LevelKey at = pending.back();
        pending.pop_back();
        // Each level is expanded once. This also ends the walk on cyclic data, which matters
        // because CheckAcyclic calls it before cycles are ruled out.
        if (!seen.insert(at).second)
            continue;
        const auto found = graph.find(at);
        // A level without an entry stays in the result but leads no further.
        if (found != graph.end())
            for (const SchemaPrerequisite& p : found->second)
                pending.push_back({p.type, p.level});
    }
    return seen;
}

void CheckAcyclic(const PrerequisiteGraph& graph)
{
    for (const auto& [start, list] : graph) {
        // The walk begins at the prerequisites, not at the level itself, since Reachable includes
        // its starting points and would otherwise report every level. If A needs B and B needs A,
        // the walk from A starts at B, reaches A and so finds the cycle.
        std::vector<LevelKey> next;
        for (const SchemaPrerequisite& p : list)
            next.push_back({p.type, p.level});
        if (Reachable(graph, next).count(start))
            throw BuildError("building " + std::to_string(start.first) + " level " + std::to_string(start.second) +
                             " needs itself through its prerequisites");
    }
}

std::vector<SchemaPrerequisite> AsList(const std::set<LevelKey>& levels)
{
    std::vector<SchemaPrerequisite> list;
    for (const LevelKey& key : levels)
        list.push_back({key.first, key.second});
    return list;
}

// A price equal to the cap passes, as a full treasury can just pay it.
void CheckPrice(const std::string& what, u16 cost, u16 cap)
{
    if (cost > cap)
        throw BuildError(what + ": a price of " + std::to_string(cost) + " above the treasury cap of " +
                         std::to_string(cap) + " its prerequisites guarantee");
}

void CheckBuildings(const std::vector<RulesBuilding>& buildings)
{
    // The pointers refer to entries inside the caller's vector, which stays unchanged while the
    // map is in use.
    std::map<u8, const SchemaBuildingEntry*> byType;
    for (const RulesBuilding& building : buildings)
        if (!byType.emplace(building.entry.type, &building.entry).second)
            throw BuildError("building type " + std::to_string(building.entry.type) + " listed twice");
    // Types 15 and 16 are gaps that must stay free. WriteCostsFile relies on this, as it uses 15
    // as the common id of the unique buildings.
    for (u8 type = 0; type < 24; ++type) {
        const bool wanted = type != 15 && type != 16;
        if (wanted != (byType.count(type) != 0))
            throw BuildError("building type " + std::to_string(type) + (wanted ? " is missing" : " must not be listed"));
    }
    for (const RulesBuilding& building : buildings) {
        const std::vector<SchemaBuildingLevel>& levels = building.entry.levels;
        if (levels.empty() || levels.size() > 3)
            throw BuildError(building.name + ": " + std::to_string(levels.size()) + " levels (1 to 3)");
        if (building.unique != (building.entry.type >= 17))
            throw BuildError(building.name + ": only types 17 to 23 are unique buildings");
        for (std::size_t level = 0; level < levels.size(); ++level) {
            CheckTimeAndPopulation(LevelName(building, level), levels[level].time, levels[level].population);
            // The lookup finds every type that comes from ParseBuildingsSource, because
            // prerequisites there are resolved against the names of the buildings in the same
            // list. The lists checked here are those of the source, before corrections.
            for (const SchemaPrerequisite& p : levels[level].prerequisites)
                if (p.level >= byType.at(p.type)->levels.size())
                    throw BuildError(LevelName(building, level) + " needs building " + std::to_string(p.type) +
                                     " level " + std::to_string(p.level) + ", which does not exist");
        }
    }
    const PrerequisiteGraph graph = CorrectedGraph(buildings);
    CheckAcyclic(graph);
    for (const RulesBuilding& building : buildings) {
        const u8 type = building.entry.type;
        for (std::size_t level = 0; level < building.entry.levels.size(); ++level) {
            // An upgrade is bought while the lower level stands.
            std::vector<LevelKey> held;
            for (const SchemaPrerequisite& p : graph.at({type, static_cast<u8>(level)}))
                held.push_back({p.type, p.level});
            // Holding the lower level brings in its prerequisites too. For Vault level 2 this puts
            // Vault level 1 among the held levels, so the price may reach 600; Vault level 0, if
            // nothing it needs leads to a Vault, must cost at most 120.
            if (level > 0)
                held.push_back({type, static_cast<u8>(level - 1)});
            CheckPrice(LevelName(building, level), building.entry.levels[level].cost,
                       GuaranteedTreasuryCap(AsList(Reachable(graph, held))));
        }
    }
}

// The strength measure for comparing tiers. Ammunition only decides whether the ranged values
// count; its amount is not added, and neither is the battle move. Melee values 5 and 4, defence 3,
// ranged attack 6 and range 2 give 20 with ammunition and 12 without.
u32 Rating(const SchemaUnitEntry& unit)
{
    const u32 ranged = unit.ammunition != 0 ? unit.rangedAttack + unit.range : 0;
    return unit.meleeVsFoot + unit.meleeVsMounted + unit.defence + ranged;
}

void CheckUnitValues(const std::vector<RulesUnit>& units)
{
    std::set<u8> types;
    for (const RulesUnit& unit : units) {
        const SchemaUnitEntry& entry = unit.entry;
        // The range test comes first, so only valid types enter the set and reach the picture,
        // class and tier lookups below.
        if (entry.type >= UnitTypes::Count || !types.insert(entry.type).second)
            throw BuildError("unit type " + std::to_string(entry.type) + " is out of range or listed twice");
        CheckTimeAndPopulation(unit.name, entry.time, entry.population);
        // Counts the nonzero values among the three. Only 0 and 3 are consistent; ammunition
        // without a range, for instance, gives less than 3 and fails.
        const int rangedValues = (entry.rangedAttack != 0) + (entry.range != 0) + (entry.ammunition != 0);
        if (rangedValues != 0 && rangedValues != 3)
            throw BuildError(unit.name + ": ranged attack, range and ammunition must be all zero or none zero");
        if (PictureShowsMissileWeapon(entry.type) != (rangedValues != 0))
            throw BuildError(unit.name + (rangedValues != 0 ? ": ranged values, but its picture shows no missile weapon"
                                                            : ": its picture shows a missile weapon, but it has no ranged values"));
        if (entry.battleMove == 0 || entry.defence == 0)
            throw BuildError(unit.name + ": no battle move or no defence");
    }
    // The types are already known to be in range and distinct, so a matching count proves that
    // none is missing.
    if (types.size() != static_cast<std::size_t>(UnitTypes::Count))
        throw BuildError("the unit types must be 0 to 27, each once");
    // Compares every ordered pair, including a unit with itself, which the tier test skips. The
    // rating must rise strictly with the tier, while the cost may stay equal: from rating 12 at
    // cost 50, a higher tier with rating 13 at cost 50 passes, but one with rating 12 fails.
    for (const RulesUnit& low : units) {
        for (const RulesUnit& high : units) {
            const u8 lowType = low.entry.type, highType = high.entry.type;
            if (UnitTypeClass(lowType) != UnitTypeClass(highType) || UnitTypeTier(lowType) >= UnitTypeTier(highType))
                continue;
            if (Rating(high.entry) <= Rating(low.entry) || high.entry.cost < low.entry.cost)
                throw BuildError(high.name + " is of a higher tier than " + low.name +
                                 " of its class, but does not rate higher or costs less");
        }
    }
}

void CheckUnitRecruitment(const std::vector<RulesUnit>& units, const std::vector<RulesBuilding>& buildings)
{
    const PrerequisiteGraph graph = CorrectedGraph(buildings);
    for (const RulesUnit& unit : units) {
        // Counts list entries, not distinct buildings, so naming the same recruiting building
        // twice also fails. The Blacksmith is allowed beside the recruiter but is not counted.
        int recruiters = 0;
        std::vector<LevelKey> held;
        for (const SchemaPrerequisite& p : unit.prerequisites) {
            const bool recruits = std::count(RecruitingBuildings.begin(), RecruitingBuildings.end(), p.type) != 0;
            if (!recruits && p.type != BlacksmithType)
                throw BuildError(unit.name + ": needs building " + std::to_string(p.type) +
                                 "; units need only a recruiting building and the Blacksmith");
            if (!graph.count({p.type, p.level}))
                throw BuildError(unit.name + ": needs a building level that does not exist");
            recruiters += recruits ? 1 : 0;
            held.push_back({p.type, p.level});
        }
        if (recruiters != 1)
            throw BuildError(unit.name + ": must be recruited by exactly one of the Barracks, Armoury, Stables and "
                                         "PractiseRange");
        // The walk covers what the needed buildings need in turn. A unit whose recruiting building
        // requires Vault level 0 may therefore cost up to 300 without naming the Vault itself.
        CheckPrice(unit.name, unit.entry.cost, GuaranteedTreasuryCap(AsList(Reachable(graph, held))));
    }
}

void CheckTemplates(const std::vector<RulesTemplate>& templates)
{
    std::set<u8> kinds;
    for (const RulesTemplate& entry : templates) {
        const std::string what = "the template of terrain kind " + std::to_string(entry.campaignTerrain);
        if (!kinds.insert(entry.campaignTerrain).second)
            throw BuildError(what + " is listed twice");
        if (entry.shares.empty())
            throw BuildError(what + " has no shares");
        // The sum must be exact, with no allowance for rounding: three shares of 33 give 99 and
        // are refused.
        u32 total = 0;
        for (const SchemaShareEntry& share : entry.shares) {
            total += share.percent;
            // River ground without river pieces cannot be entered; more of it could leave a
            // deployment zone without its cells.
            if (share.flag1 != 0 && share.percent > MaxRiverGroundPercent)
                throw BuildError(what + ": a share of river ground covers more than " +
                                 std::to_string(MaxRiverGroundPercent) + " percent");
        }
        if (total != 100)
            throw BuildError(what + ": its shares must add up to 100 percent");
    }
    for (u8 kind = 0; kind <= 5; ++kind)
        if (!kinds.count(kind))
            throw BuildError("terrain kind " + std::to_string(kind) + " has no battleground template");
}

} // namespace

// The highest Vault level in the list decides, whatever its position. Levels 0 and 1 together give
// best = 2 and a cap of 600; an empty list leaves best at 0 and gives 120. The clamp keeps a level
// above 2 within the table.
u16 GuaranteedTreasuryCap(const std::vector<SchemaPrerequisite>& held)
{
    std::size_t best = 0;
    for (const SchemaPrerequisite& p : held)
        if (p.type == VaultType)
            best = std::max<std::size_t>(best, p.level + 1u);
    return TreasuryCaps[std::min(best, TreasuryCaps.size() - 1)];
}

void CheckRules(const RulesSource& rules)
{
    CheckBuildings(rules.buildings);
    CheckUnitValues(rules.units);
    CheckUnitRecruitment(rules.units, rules.buildings);
    CheckTemplates(rules.templates);
}

void CheckRulesTexts(const RulesSource& rules, const std::vector<LanguageSource>& language)
{
    const TextIndex indices(language);
    for (const RulesBuilding& building : rules.buildings) {
        indices.Require(1, building.entry.type, building.name);
        // Level texts sit in groups 2, 3 and 4, one group per level. The limit of three levels in
        // CheckBuildings keeps this sum from running into group 5, which holds unit texts.
        for (u32 level = 0; level < building.entry.levels.size(); ++level)
            indices.Require(2 + level, building.entry.type, LevelName(building, level));
    }
    for (const RulesUnit& unit : rules.units) {
        indices.Require(5, unit.entry.type, unit.name);
        indices.Require(6, unit.entry.type, unit.name);
        indices.Require(7, UnitTypeClass(unit.entry.type), unit.name + "'s class");
        for (const SchemaPrerequisite& p : unit.prerequisites) {
            const auto recruiter = std::find(RecruitingBuildings.begin(), RecruitingBuildings.end(), p.type);
            // The Blacksmith is not in the array and is passed over, so it needs no unit list
            // text.
            if (recruiter != RecruitingBuildings.end())
                indices.Require(15, static_cast<u32>(recruiter - RecruitingBuildings.begin()),
                            "the unit list of " + unit.name + "'s recruiting building");
        }
    }
    for (u32 nation = 0; nation < NationCount; ++nation)
        indices.Require(8, nation, "nation " + std::to_string(nation));
}

} // namespace databuild
