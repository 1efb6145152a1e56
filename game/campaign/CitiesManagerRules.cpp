// The building and unit rules of the cities manager: installing the tables and answering every
// question about costs, times, population and prerequisites.
#include "campaign/CampaignManagers.h"
#include "campaign/PrerequisiteFixes.h"
#include "campaign/SchemaConfigReader.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {
constexpr u8 LevelSlots = BuildingRecord::MaxLevels;
// The largest u16, so a level outside the table costs more than any treasury below 65535.
constexpr u16 NoSuchLevelCost = 65535;

// Discounts and scaling can bring a small cost down to 0; this floor keeps a price on everything.
u16 AtLeastOne(u16 cost)
{
    return cost == 0 ? 1 : cost;
}

// The first prerequisite of that type in a level's list; end when there is none.
std::vector<BuildingLevel>::iterator FindPrerequisite(BuildingLevelInfo& info, u8 type)
{
    return std::find_if(info.prerequisites.begin(), info.prerequisites.end(),
                        [type](const BuildingLevel& p) { return p.type == type; });
}

// Changes one level's prerequisite list. A removal erases the first entry of the fix's type and
// does nothing when the level has no info or no such entry. The fix's level indexes the table
// unchecked, so it must be below MaxLevels.
void ApplyFix(BuildingRecord& record, const PrerequisiteFix& fix)
{
    std::optional<BuildingLevelInfo>& info = record.info[fix.level];
    if (fix.remove) {
        if (info) {
            const auto found = FindPrerequisite(*info, fix.prerequisite);
            if (found != info->prerequisites.end())
                info->prerequisites.erase(found);
        }
        return;
    }
    // A level without info gets one holding just this prerequisite. Where info exists, only the
    // level of an entry already listed changes; a type missing from the list is not added.
    if (!info) {
        info.emplace();
        info->prerequisites.push_back({fix.prerequisite, fix.newLevel});
        return;
    }
    const auto found = FindPrerequisite(*info, fix.prerequisite);
    if (found != info->prerequisites.end())
        found->level = fix.newLevel;
}

// A share of a cost, the fraction and the product in single precision, rounded up.
u16 CeilShare(u16 cost, f32 fraction)
{
    // The product has to stay an f32, because its rounding decides the result: 100 * 0.15f is
    // stored slightly above 15 and gives 16, where exact arithmetic would give 15. A plain case is
    // 50 * 0.15f = 7.5, which gives 8.
    const f32 product = static_cast<f32>(cost) * fraction;
    return static_cast<u16>(std::ceil(product));
}
} // namespace

bool BuildingLevelLess(const BuildingLevel& a, const BuildingLevel& b)
{
    // Type decides first, level breaks the tie. The order is strict, so a set using it treats two
    // entries as the same only when both fields match.
    return a.type < b.type || (a.type == b.type && a.level < b.level);
}

bool CitiesManager::LoadRules(std::map<i32, PlayerCityRecord> nations, BuildingMap buildings, UnitCostMap unitCosts,
                              Ostrel::FilesystemManager& fileSystem, std::string& error)
{
    nations_ = std::move(nations);
    buildings_ = std::move(buildings);
    unitCosts_ = std::move(unitCosts);
    unitPrerequisites_.clear();
    unitPrerequisiteRecords_.clear();
    // The fixes go in before the reader runs, because AddUnitPrerequisite expands its list from
    // buildings_ at the moment of the call. Lists already collected would not notice a later fix.
    FixPrerequisites();
    SchemaConfigReader reader(fileSystem, *this);
    // Buildings are read only if the units were read. On failure the new tables stay installed, so
    // the caller must not go on as if the old rules were still there.
    if (!reader.ReadUnits(unitCosts_, unitPrerequisites_, unitPrerequisiteRecords_) ||
        !reader.ReadBuildings(buildings_)) {
        error = reader.Error();
        return false;
    }
    return true;
}

void CitiesManager::FixPrerequisites()
{
    for (BuildingType type = 0; type < BuildingTypes::Count; ++type) {
        if (type == BuildingTypes::EmptyBuildingSlot || type == BuildingTypes::NoSlot)
            continue;
        BuildingRecord& record = RecordOf(type);
        for (const PrerequisiteFix& fix : PrerequisiteFixes)
            if (fix.type == type)
                ApplyFix(record, fix);
    }
}

u8 CitiesManager::LevelCount(BuildingType type) const
{
    const auto found = buildings_.find(type);
    return found == buildings_.end() ? 0 : found->second.levelCount;
}

// Null for a type without a record. The lookup uses find, so asking never adds an entry to the
// table.
BuildingRecord* CitiesManager::FindBuildingRecord(BuildingType type)
{
    const auto found = buildings_.find(type);
    return found == buildings_.end() ? nullptr : &found->second;
}

void CitiesManager::GetBuildingCost(BuildingLevelCost& out, BuildingType type, u8 level, bool scaleForComputer)
{
    const BuildingRecord& record = RecordOf(type);
    out = {};
    // A level outside the table keeps the default cost and time and is not reported as an error; a
    // caller that must tell the difference checks the level first, as GetBuildingCostForCity does.
    if (level < LevelSlots)
        out = {record.cost[level], record.time[level]};
    if (scaleForComputer)
        out.cost = ScaleComputerCost(out.cost);
    // The floor comes after the scaling so that it holds for the computer's price too.
    out.cost = AtLeastOne(out.cost);
}

u16 CitiesManager::GetBuildingCostForCity(const City* city, BuildingType type, u8 level)
{
    if (level >= LevelSlots)
        return NoSuchLevelCost;
    BuildingLevelCost cost;
    GetBuildingCost(cost, type, level, IsComputerOwned(city));
    return cost.cost;
}

u16 CitiesManager::GetBuildingPopulation(const City*, BuildingType type, u8 level)
{
    if (level >= LevelSlots)
        return 0;
    const std::optional<BuildingLevelInfo>& info = RecordOf(type).info[level];
    return info ? info->population : 0;
}

// The result points into buildings_: a change through it alters the rule for every city, and
// LoadRules makes it invalid. Null covers an unknown type, a level the building does not have and
// a level without info.
BuildingLevelInfo* CitiesManager::GetBuildingLevelInfo(BuildingType type, u8 level)
{
    BuildingRecord* record = FindBuildingRecord(type);
    if (!record || level >= LevelSlots || level >= record->levelCount || !record->info[level])
        return nullptr;
    return &*record->info[level];
}

// Levels count from 0, so a building with levelCount 3 accepts 0, 1 and 2. With checkCost off,
// both gold and population are ignored, while the lock and the prerequisites still count.
bool CitiesManager::CanBuild(const City* city, BuildingType type, u8 level, bool checkCost)
{
    if (city->IsLockedAfterCapture())
        return false;
    const BuildingRecord& record = RecordOf(type);
    if (level >= record.levelCount)
        return false;
    // A treasury exactly equal to the cost is enough; the population test below works the same
    // way.
    if (checkCost && GetBuildingCostForCity(city, type, level) > city->TreasuryOfOwner())
        return false;
    // A level without info names no population and no prerequisites, so nothing is left that could
    // forbid it.
    if (level >= LevelSlots || !record.info[level])
        return true;
    if (checkCost && GetBuildingPopulation(city, type, level) > city->Population())
        return false;
    return std::all_of(record.info[level]->prerequisites.begin(), record.info[level]->prerequisites.end(),
                       [city](const BuildingLevel& p) { return city->HasBuilding(p.type, p.level); });
}

namespace {
// The walk behind CollectPrerequisites. Each level is entered once, so a cycle in the data
// ends the walk instead of recursing for ever.
struct PrerequisiteWalk {
    BuildingMap& buildings;
    // The caller's list, only appended to. Entries already in it count as listed, so several walks
    // can fill one list without duplicates.
    std::vector<BuildingLevel>& list;
    std::set<std::pair<u32, u8>> entered;

    // Appends a prerequisite after its own prerequisites. If A 1 needs B 0 and B 0 needs C 0,
    // collecting A 1 gives C 0, B 0; A 1 itself is not added.
    void Collect(BuildingType type, u8 level)
    {
        if (level >= LevelSlots || !entered.insert({type, level}).second)
            return;
        // The index operator creates an empty record for an unknown type. This reference stays in
        // use while the recursion may add records, so BuildingMap must keep references valid on
        // insertion.
        const std::optional<BuildingLevelInfo>& info = buildings[type].info[level];
        if (!info)
            return;
        for (const BuildingLevel& p : info->prerequisites) {
            // A level-0 town hall is taken for granted and left out; higher town hall levels are
            // listed like any other prerequisite.
            const bool everyCityHasIt = p == BuildingLevel{BuildingTypes::TownHall, 0};
            const bool listed = std::find(list.begin(), list.end(), p) != list.end();
            if (everyCityHasIt || listed || entered.count({p.type, p.level}))
                continue;
            Collect(p.type, p.level);
            list.push_back(p);
        }
    }
};
} // namespace

void CitiesManager::CollectPrerequisites(BuildingType type, u8 level, std::vector<BuildingLevel>& list)
{
    PrerequisiteWalk{buildings_, list, {}}.Collect(type, level);
}

// The list puts deeper prerequisites first, so, cycles aside, the first one the city lacks is one
// whose own prerequisites are met. With none missing the answer is the wanted level, or NoSlot
// when the city already has it.
void CitiesManager::NextMissingPrerequisite(BuildingLevel& out, const City* city, const BuildingLevel& wanted)
{
    std::vector<BuildingLevel> list;
    CollectPrerequisites(wanted.type, wanted.level, list);
    for (const BuildingLevel& p : list) {
        if (!city->HasBuilding(p.type, p.level)) {
            out = p;
            return;
        }
    }
    out = city->HasBuilding(wanted.type, wanted.level) ? BuildingLevel{BuildingTypes::NoSlot, 0} : wanted;
}

// With exact set, the building's current level must list precisely this type and level. Otherwise
// the level argument is ignored, and any mention of the type at the current level or below counts.
bool CitiesManager::BuildingRequires(const Building* building, BuildingType type, u8 level, bool exact)
{
    const BuildingRecord* record = FindBuildingRecord(building->Type());
    if (!record)
        return false;
    const u8 current = building->Level();
    if (exact) {
        if (current >= LevelSlots || !record->info[current])
            return false;
        const std::vector<BuildingLevel>& list = record->info[current]->prerequisites;
        return std::find(list.begin(), list.end(), BuildingLevel{type, level}) != list.end();
    }
    // The counter is signed so that stepping below 0 ends the loop; a u8 would wrap to 255. The
    // walk also ends at the first level without info.
    for (i32 at = std::min<i32>(current, LevelSlots - 1); at >= 0; --at) {
        const std::optional<BuildingLevelInfo>& info = record->info[static_cast<std::size_t>(at)];
        if (!info)
            return false;
        for (const BuildingLevel& p : info->prerequisites)
            if (p.type == type)
                return true;
    }
    return false;
}

bool CitiesManager::IsComputerOwned(const City* city) const
{
    const i32 index = city->OwnerIndex();
    // The sign is tested before the cast, which would turn the -1 of an unlisted owner into player
    // index 255.
    return index >= 0 && PlayersManager::Instance()->IsComputerIndex(static_cast<u8>(index));
}

u16 CitiesManager::DiscountedUnitCost(const City* city, u16 cost) const
{
    static constexpr f32 IronMineShare[LevelSlots] = {0.15f, 0.30f, 0.5f};
    const Building* ironMine = city->FindBuilding(BuildingTypes::IronMine);
    if (!ironMine || ironMine->Level() >= LevelSlots)
        return cost;
    // Rounding the share up favours the buyer: a cost of 50 with a level-0 mine loses 8 and
    // becomes 42. A cost of 1 drops to 0, so callers apply AtLeastOne afterwards.
    return static_cast<u16>(cost - CeilShare(cost, IronMineShare[ironMine->Level()]));
}

// The discount comes first, then the computer scaling, then the floor of 1. Without a city there
// is no discount or time reduction, and the cost is scaled as for a computer owner.
void CitiesManager::GetUnitCost(UnitCost& out, const City* city, UnitTypeId type)
{
    const UnitCostRecord& record = UnitCostOf(type);
    out = {record.cost, record.population, record.time};
    if (city) {
        out.cost = DiscountedUnitCost(city, out.cost);
        // A Well of level 2 or more saves one turn on units above tier 2, but never brings the
        // time below 1.
        if (city->HasBuilding(BuildingTypes::Well, 2) && UnitTypeTier(type) > 2 && out.time > 1)
            --out.time;
        if (!IsComputerOwned(city)) {
            out.cost = AtLeastOne(out.cost);
            return;
        }
    }
    out.cost = AtLeastOne(ScaleComputerCost(out.cost));
}

u16 CitiesManager::UnitValue(UnitTypeId type) { return AtLeastOne(UnitCostOf(type).cost); }

// Repeats the cost steps of GetUnitCost in the same order; a change to one must be made in the
// other, or the price shown and the price tested drift apart. Unit prerequisites are not tested
// here.
bool CitiesManager::CanRecruit(const City* city, UnitTypeId type)
{
    const UnitCostRecord& record = UnitCostOf(type);
    u16 cost = DiscountedUnitCost(city, record.cost);
    if (IsComputerOwned(city))
        cost = ScaleComputerCost(cost);
    if (city->TreasuryOfOwner() < AtLeastOne(cost))
        return false;
    return city->Population() >= record.population;
}

const UnitPrerequisites* CitiesManager::UnitPrerequisitesOf(UnitTypeId type) const
{
    const auto found = unitPrerequisites_.find(static_cast<u32>(type));
    return found == unitPrerequisites_.end() ? nullptr : found->second;
}

// required takes the level as given, all takes what lies beneath it. If A 1 needs B 0, adding A 1
// puts A 1 in required and B 0 in all.
void CitiesManager::AddUnitPrerequisite(UnitPrerequisites* record, BuildingType type, u8 level)
{
    record->required.push_back({type, level});
    CollectPrerequisites(type, level, record->all);
}
