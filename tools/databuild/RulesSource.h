#pragma once
// The readable sources of the rules (data/rules/): building types with their levels, unit types
// and battleground templates, as the data builder reads them (the grammar is described at the
// top of each source file). Every mistake throws BuildError naming the file and line.
#include "campaign/SchemaBuilder.h"
#include "core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace databuild {

// A building type: its record as the rules schema holds it, with its name in the sources.
struct RulesBuilding {
    SchemaBuildingEntry entry;
    std::string name;
    bool unique = false;  // one of the unique buildings, whose levels the costs file gives once
};

struct RulesUnit {
    SchemaUnitEntry entry;
    std::string name;
    std::vector<SchemaPrerequisite> prerequisites;  // the buildings that recruit it
};

using RulesTemplate = SchemaBattleGroundEntry;

struct RulesSource {
    std::vector<RulesBuilding> buildings;  // in source order; the unique ones one per type
    std::vector<RulesUnit> units;
    std::vector<RulesTemplate> templates;
};

// buildings.txt; the names it defines are those the other sources use for buildings. The
// records are those of the game's rules schema file.
std::vector<RulesBuilding> ParseBuildingsSource(const std::string& text, const std::string& file);
std::vector<RulesUnit> ParseUnitsSource(const std::string& text, const std::string& file,
                                        const std::vector<RulesBuilding>& buildings);
std::vector<RulesTemplate> ParseTemplatesSource(const std::string& text, const std::string& file);

} // namespace databuild
