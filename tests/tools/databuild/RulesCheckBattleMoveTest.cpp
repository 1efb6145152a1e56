#include "databuild/BuildError.h"
#include "databuild/RulesCheck.h"
#include "databuild/RulesSource.h"
#include "tools/databuild/GameRulesSources.h"

#include <gtest/gtest.h>

namespace {

using namespace databuild;
using rulessources::GameRules;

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
