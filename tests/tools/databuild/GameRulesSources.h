#pragma once
// The game's own rules sources (data/rules/ at the top of the checkout), parsed as the data
// builder's rules step parses them.
#include "databuild/RulesSource.h"

#include <fstream>
#include <sstream>
#include <string>

namespace rulessources {

inline std::string ReadRulesFile(const std::string& name)
{
    const std::string path = std::string(VELTRUM_FIXTURES) + "/../../data/rules/" + name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline databuild::RulesSource GameRules()
{
    databuild::RulesSource rules;
    rules.buildings = databuild::ParseBuildingsSource(ReadRulesFile("buildings.txt"), "buildings.txt");
    rules.units = databuild::ParseUnitsSource(ReadRulesFile("units.txt"), "units.txt", rules.buildings);
    rules.templates = databuild::ParseTemplatesSource(ReadRulesFile("battlegrounds.txt"), "battlegrounds.txt");
    return rules;
}

} // namespace rulessources
