#include "databuild/BuildError.h"
#include "databuild/RulesCheck.h"
#include "databuild/RulesSource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace databuild;

std::string ReadRulesFile(const std::string& name)
{
    const std::string path = std::string(VELTRUM_FIXTURES) + "/../../data/rules/" + name;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

RulesSource GameRules()
{
    RulesSource rules;
    rules.buildings = ParseBuildingsSource(ReadRulesFile("buildings.txt"), "buildings.txt");
    rules.units = ParseUnitsSource(ReadRulesFile("units.txt"), "units.txt", rules.buildings);
    rules.templates = ParseTemplatesSource(ReadRulesFile("battlegrounds.txt"), "battlegrounds.txt");
    return rules;
}

// A unit that cannot move on the battleground could never reach an enemy, and a battle between
// such units would never end.
TEST(RulesCheckBattleMoveTest, AUnitTypeWithoutBattleMoveIsRefused)
{
    RulesSource rules = GameRules();
    ASSERT_EQ(rules.units.size(), 28u);
    EXPECT_NO_THROW(CheckRules(rules));
    rules.units[5].battleMove = 0;
    try {
        CheckRules(rules);
        FAIL() << "a battle move of 0 passed";
    } catch (const BuildError& error) {
        EXPECT_NE(std::string(error.what()).find(rules.units[5].name), std::string::npos) << error.what();
    }
}

} // namespace
