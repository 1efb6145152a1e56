/*
 * Applies the costs file to rules tables that already hold their entries: a type or level absent
 * from them is never added, so they must be filled from the rules schema first. ReadUnits and
 * ReadBuildings each parse the file anew, find their sections at any depth with ForEachSection and
 * look every id up in the map they were given. Unit prerequisites take another path: each unit
 * gets a new record in the caller's list, the cities manager fills it, and the prerequisites map
 * points at it. Numbers are cut to the width of their field, not range checked.
 */
#include "campaign/SchemaConfigReader.h"

#include "campaign/CampaignManagers.h"
#include "files/FilesystemManager.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {
void Warn(const std::string& message)
{
    std::fprintf(stderr, "WARNING (Rules): %s: %s\n", SchemaConfigReader::FileName, message.c_str());
}

// An attribute as an integer; 0 when missing. The callers keep the low bits they need.
i64 Number(const pugi::xml_node& element, const char* name)
{
    // Text that is not a number also gives 0, so a typing error in the file reads the same as a
    // missing attribute.
    return element.attribute(name).as_llong(0);
}

// Larger values wrap instead of being clamped: 300 becomes 44, and -1 becomes 255.
u8 Low8(const pugi::xml_node& element, const char* name)
{
    return static_cast<u8>(Number(element, name) & 0xFF);
}

u16 Low16(const pugi::xml_node& element, const char* name)
{
    return static_cast<u16>(Number(element, name) & 0xFFFF);
}

// Calls visit for every element of that name in document order, not looking inside them. The walk
// keeps its own list of the elements still to see rather than recursing: the depth of a file is
// not trusted.
template <class Visit>
void ForEachSection(const pugi::xml_node& root, const char* name, Visit&& visit)
{
    std::vector<pugi::xml_node> pending;
    // Children are pushed last to first because the walk pops from the back. For children A, B, C
    // the list ends C, B, A, so A is seen first, and its own children are pushed above B and come
    // before it.
    const auto pushChildren = [&pending](const pugi::xml_node& node) {
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (child.type() == pugi::node_element)
                pending.push_back(child);
    };
    pushChildren(root);
    while (!pending.empty()) {
        // The node is copied out before the pop, as pushChildren may then reallocate the list.
        const pugi::xml_node node = pending.back();
        pending.pop_back();
        if (std::strcmp(node.name(), name) == 0)
            visit(node);
        else
            pushChildren(node);
    }
}

// Which level a level element names; -1 for any other name.
i32 LevelOfElement(const char* name)
{
    // The position in this array is the level number, and ReadBuildingLevel uses it directly as an
    // index into the record's arrays.
    static constexpr const char* Names[] = {"level0", "level1", "level2"};
    for (i32 level = 0; level < 3; ++level)
        if (std::strcmp(name, Names[level]) == 0)
            return level;
    return -1;
}
} // namespace

SchemaConfigReader::SchemaConfigReader(Ostrel::FilesystemManager& fileSystem, CitiesManager& cities)
    : fileSystem_(fileSystem), cities_(cities)
{
}

bool SchemaConfigReader::Parse(pugi::xml_document& document)
{
    std::vector<u8> bytes;
    std::unique_ptr<Ostrel::FileHandle> file =
        fileSystem_.Open(FileName, Ostrel::FileMode::Read, Ostrel::FileKind::Package);
    if (!file) {
        error_ = std::string(FileName) + ": the file is missing or cannot be opened";
        return false;
    }
    if (file->ReadAll(bytes) != Ostrel::FileResult::Ok) {
        error_ = std::string(FileName) + ": the file is empty or cannot be read";
        return false;
    }
    // load_buffer parses a copy of its own, so the document stays usable after bytes goes out of
    // scope here.
    const pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        error_ = std::string(FileName) + ": not a well-formed XML document (" + parsed.description() + " at offset " +
                 std::to_string(parsed.offset) + ")";
        return false;
    }
    return true;
}

bool SchemaConfigReader::ReadUnits(UnitCostMap& unitCosts, std::map<u32, UnitPrerequisites*>& prerequisites,
                                   std::list<UnitPrerequisites>& storage)
{
    pugi::xml_document document;
    if (!Parse(document))
        return false;
    ForEachSection(document, "units", [&](const pugi::xml_node& units) {
        for (pugi::xml_node unit = units.first_child(); unit; unit = unit.next_sibling()) {
            if (unit.type() != pugi::node_element)
                continue;
            const u8 id = Low8(unit, "id");
            const auto cost = unitCosts.find(id);
            if (cost == unitCosts.end()) {
                Warn("unit type " + std::to_string(id) + " is not in the rules schema; skipped");
                continue;
            }
            // A repeated id overwrites the cost, population and time again, so the last element
            // wins for these; the prerequisites map below keeps the first record.
            cost->second.cost = Low16(unit, "cost");
            cost->second.population = Low8(unit, "population");
            cost->second.time = Low8(unit, "time");
            // The record is built in the list first because its address goes to the cities manager
            // and into the map. List nodes do not move as more are added, so the pointers hold as
            // long as storage keeps its elements.
            UnitPrerequisites& record = storage.emplace_back();
            ReadUnitPrerequisites(unit, record);
            prerequisites.try_emplace(id, &record);
        }
    });
    return true;
}

void SchemaConfigReader::ReadUnitPrerequisites(const pugi::xml_node& unit, UnitPrerequisites& record)
{
    for (pugi::xml_node building = unit.child("building"); building; building = building.next_sibling("building"))
        cities_.AddUnitPrerequisite(&record, static_cast<BuildingType>(Number(building, "id")), Low8(building, "lvl"));
}

bool SchemaConfigReader::ReadBuildings(BuildingMap& buildings)
{
    pugi::xml_document document;
    if (!Parse(document))
        return false;
    ForEachSection(document, "buildings", [&](const pugi::xml_node& section) {
        for (pugi::xml_node block = section.child("building"); block; block = block.next_sibling("building")) {
            const u8 id = Low8(block, "id");
            std::vector<BuildingType> types{id};
            // The block of the empty slot's id serves every unique building.
            if (id == BuildingTypes::EmptyBuildingSlot) {
                // The block's own id is dropped from the list, and its levels are applied once to
                // each type from FirstUnique to LastUnique instead.
                types.clear();
                for (BuildingType type = BuildingTypes::FirstUnique; type <= BuildingTypes::LastUnique; ++type)
                    types.push_back(type);
            }
            for (BuildingType type : types) {
                const auto record = buildings.find(type);
                if (record == buildings.end()) {
                    Warn("building type " + std::to_string(type) + " is not in the rules schema; skipped");
                    continue;
                }
                for (pugi::xml_node level = block.first_child(); level; level = level.next_sibling())
                    if (level.type() == pugi::node_element)
                        ReadBuildingLevel(record->second, level);
            }
        }
    });
    return true;
}

void SchemaConfigReader::ReadBuildingLevel(BuildingRecord& record, const pugi::xml_node& element)
{
    const u16 cost = Low16(element, "cost");
    const u8 time = Low8(element, "time");
    const u8 population = Low8(element, "population");
    const i32 level = LevelOfElement(element.name());
    if (level < 0)
        return;
    // An empty optional marks a level the schema left out. The test comes before any write, so
    // such an element leaves the costs, times and level count as they were.
    std::optional<BuildingLevelInfo>& info = record.info[static_cast<std::size_t>(level)];
    if (!info) {
        Warn(std::string(element.name()) + " names a level the rules schema does not define; skipped");
        return;
    }
    record.cost[static_cast<std::size_t>(level)] = cost;
    record.time[static_cast<std::size_t>(level)] = time;
    // The last accepted element sets the count, not the highest: level0 then level1 gives 2, but
    // level1 then level0 gives 1. Levels therefore belong in ascending order in the file.
    record.levelCount = static_cast<u8>(level + 1);
    info->population = population;
}
