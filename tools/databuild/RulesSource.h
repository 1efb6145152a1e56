#pragma once
// The readable sources of the rules (data/rules/): building types with their levels, unit types
// and battleground templates, as the data builder reads them (the grammar is described at the
// top of each source file). Every mistake throws BuildError naming the file and line.
#include "core/Types.h"

#include <map>
#include <string>
#include <vector>

namespace databuild {

struct RulesPrerequisite {
    u8 type = 0;
    u8 level = 0;
    bool operator==(const RulesPrerequisite&) const = default;
};

struct RulesBuildingLevel {
    u16 population = 0;
    u16 cost = 0;
    u8 time = 0;
    std::vector<RulesPrerequisite> prerequisites;
};

struct RulesBuilding {
    u8 type = 0;
    std::string name;
    bool unique = false;  // one of the unique buildings, whose levels the costs file gives once
    std::vector<RulesBuildingLevel> levels;
};

struct RulesUnit {
    u8 type = 0;
    std::string name;
    u8 battleMove = 0, meleeVsFoot = 0, meleeVsMounted = 0, defence = 0, rangedAttack = 0, range = 0, ammunition = 0;
    u16 cost = 0;
    u16 population = 0;
    u8 time = 0;
    std::vector<RulesPrerequisite> prerequisites;  // the buildings that recruit it
};

struct RulesShare {
    u16 terrain = 0;
    u16 percent = 0;
    u8 flags = 0;
};

struct RulesTemplate {
    u8 campaignTerrain = 0;
    u8 mode = 0;
    u8 rivers = 0;
    std::vector<RulesShare> shares;
    int line = 0;
};

struct RulesSource {
    std::vector<RulesBuilding> buildings;  // in source order; the unique ones one per type
    std::vector<RulesUnit> units;
    std::vector<RulesTemplate> templates;
};

// buildings.txt; the names it defines are those the other sources use for buildings.
std::vector<RulesBuilding> ParseBuildingsSource(const std::string& text, const std::string& file);
std::vector<RulesUnit> ParseUnitsSource(const std::string& text, const std::string& file,
                                        const std::vector<RulesBuilding>& buildings);
std::vector<RulesTemplate> ParseTemplatesSource(const std::string& text, const std::string& file);

} // namespace databuild
