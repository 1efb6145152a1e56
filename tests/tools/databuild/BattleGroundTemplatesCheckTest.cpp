// The battleground templates of the rules sources: ours fit the land of their terrain kinds, and
// the data builder refuses templates the generator could not paint well.
#include "databuild/BuildError.h"
#include "databuild/RulesCheck.h"
#include "databuild/RulesSource.h"
#include "tools/databuild/GameRulesSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace databuild;
using rulessources::GameRules;

TEST(BattleGroundTemplatesCheckTest, OurTemplatesFitTheLandOfTheirTerrainKinds)
{
    // The largest share is the battle terrain the kind is fought on when a battle is resolved
    // without a battleground (kind 5 on plain ground), so the background matches the land.
    static constexpr u16 FoughtOn[] = {0, 1, 2, 3, 4, 0};
    // ParseTemplatesSource is not called here: GameRules supplies the templates already parsed,
    // and CheckRules has to accept the whole set before the loop looks at single entries.
    const RulesSource rules = GameRules();
    EXPECT_NO_THROW(CheckRules(rules));
    ASSERT_EQ(rules.templates.size(), 6u);
    std::set<u8> modes, rivers;
    for (const RulesTemplate& entry : rules.templates) {
        // These two stop the test instead of noting a failure, because the lines below rely on
        // them: campaignTerrain indexes the six entries of FoughtOn, and largest may only be read
        // when there is at least one share.
        ASSERT_LT(entry.campaignTerrain, 6);
        ASSERT_GE(entry.shares.size(), 3u);
        EXPECT_LE(entry.shares.size(), 4u);
        const auto largest = std::max_element(entry.shares.begin(), entry.shares.end(),
                                              [](const auto& a, const auto& b) { return a.percent < b.percent; });
        EXPECT_EQ(largest->terrain, FoughtOn[entry.campaignTerrain]) << "kind " << +entry.campaignTerrain;
        // max_element returns the first of equal maxima, so a tie would go unseen above. Counting
        // the shares equal to the largest percent must give exactly 1.
        EXPECT_EQ(std::count_if(entry.shares.begin(), entry.shares.end(),
                                [&](const auto& share) { return share.percent == largest->percent; }),
                  1)
            << "kind " << +entry.campaignTerrain << ": two shares could be the background";
        for (const auto& share : entry.shares)
            EXPECT_TRUE(share.terrain < 12 && share.terrain != 5 && share.terrain != 6)
                << "kind " << +entry.campaignTerrain << ": terrain " << share.terrain << " cannot be entered";
        modes.insert(entry.mode);
        rivers.insert(entry.rivers);
    }
    EXPECT_EQ(modes, (std::set<u8>{0, 1}));
    EXPECT_EQ(rivers, (std::set<u8>{0, 1}));
}

TEST(BattleGroundTemplatesCheckTest, TemplatesWithoutSharesOffTheirSumOrWithTooMuchRiverGroundAreRefused)
{
    struct Case {
        const char* source;
        const char* error;  // null: accepted
    };
    // The sums are 60 + 30 = 90 and 60 + 50 = 110, both refused. The river cases all add up to
    // 100, so only the river rule can decide: 11 percent of terrain 4 with a last number of 2 or 3
    // is refused, 10 percent with 2 and 20 percent with 1 pass.
    const Case cases[] = {
        {"template 2 0 0\n", "has no shares"},
        {"template 2 0 0\nshare 2 60\nshare 0 30\n", "100 percent"},
        {"template 2 1 0\nshare 2 60\nshare 0 50\n", "100 percent"},
        {"template 2 0 1\nshare 2 89\nshare 4 11 2\n", "river ground"},
        {"template 2 0 1\nshare 2 89\nshare 4 11 3\n", "river ground"},
        {"template 2 0 1\nshare 2 90\nshare 4 10 2\n", nullptr},
        {"template 2 0 1\nshare 2 80\nshare 4 20 1\n", nullptr},
    };
    for (const Case& c : cases) {
        RulesSource rules = GameRules();
        // The case replaces the game's own template for kind 2 and the other kinds stay as they
        // are, so whatever CheckRules objects to comes from the case.
        std::erase_if(rules.templates, [](const RulesTemplate& entry) { return entry.campaignTerrain == 2; });
        for (RulesTemplate& entry : ParseTemplatesSource(c.source, "battlegrounds.txt"))
            rules.templates.push_back(entry);
        if (!c.error) {
            EXPECT_NO_THROW(CheckRules(rules)) << c.source;
            continue;
        }
        try {
            CheckRules(rules);
            ADD_FAILURE() << "accepted:\n" << c.source;
        } catch (const BuildError& error) {
            const std::string message = error.what();
            // Both the reason and the kind are looked for, so a refusal on other grounds does not
            // count as a pass.
            EXPECT_NE(message.find(c.error), std::string::npos) << message;
            EXPECT_NE(message.find("terrain kind 2"), std::string::npos) << message;
        }
    }
}

} // namespace
