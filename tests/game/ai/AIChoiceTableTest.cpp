/*
 * Checks the table of building plans that the computer players follow, and the random picks used
 * beside it. A plan is found by group, choice and step, and the first test compares fixed goal
 * lists with the table's own membership answers. The pick tests either force one draw, given as a
 * range and a result, to find the exact edge between two outcomes, or run through many seeds to
 * see the spread. The shared table is only read here, and the tests that draw set the generator
 * first, so they do not depend on each other's draws.
 */
#include "ForcedDraws.h"
#include "ai/AIChoiceTable.h"
#include "ai/AIRandomPicks.h"
#include "core/GameRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

namespace B = BuildingTypes;

using aitest::ForceDraw;

TEST(AIChoiceTableTest, StepsCopyThePreviousStepWithoutTheDroppedType)
{
    const AIChoiceTable& table = AIChoiceTable::Instance();
    EXPECT_EQ(table.ChoiceCount(0), 1);
    EXPECT_EQ(table.ChoiceCount(1), 3);
    // Group 0 has a single choice, so its places 1 and 2 must answer 0 steps.
    const u8 steps[2][3] = {{3, 0, 0}, {2, 2, 3}};
    for (u8 g = 0; g < 2; ++g)
        for (u8 c = 0; c < 3; ++c)
            EXPECT_EQ(table.StepCount(g, c), steps[g][c]) << int(g) << ", " << int(c);

    EXPECT_EQ(table.Contains(B::Inn, 0, 0, 0), 1);
    EXPECT_EQ(table.Contains(B::Inn, 0, 0, 1), 0);
    const auto& step1 = table.List(0, 0, 1);
    EXPECT_TRUE(std::none_of(step1.begin(), step1.end(), [](const BuildingLevel& g) { return g.type == B::Inn; }));
    EXPECT_EQ(step1.size(), 22u - 3u + 3u) << "step 0 without its three Inn goals, then 24 at 0, 1, 2";
    EXPECT_EQ(step1.back(), (BuildingLevel{AIChoiceTable::UniqueBuilding, 2}));

    const auto& last = table.List(1, 2, 2);
    // Stops the test if the list is too short, since end() - 3 below needs three elements.
    ASSERT_GE(last.size(), 3u);
    const std::vector<BuildingLevel> tail(last.end() - 3, last.end());
    EXPECT_EQ(tail, (std::vector<BuildingLevel>{{B::IronMine, 0}, {B::IronMine, 1}, {B::IronMine, 2}}));
    EXPECT_TRUE(std::none_of(last.begin(), last.end() - 3, [](const BuildingLevel& g) { return g.type == B::IronMine; }));
    EXPECT_TRUE(std::none_of(last.begin(), last.end(), [](const BuildingLevel& g) { return g.type == B::Quarry; }))
        << "dropped at the end of step 1";
    EXPECT_EQ(table.Contains(B::IronMine, 1, 2, 1), 0);
    EXPECT_EQ(table.Contains(B::IronMine, 1, 2, 2), 1);
    // A dropped type can return later: iron mines go at the end of step 0, are missing in step 1
    // and come back as the last goals of step 2.
    EXPECT_EQ(table.Dropped(1, 2, 0), (std::vector<u32>{B::IronMine}));
    EXPECT_EQ(table.Dropped(1, 2, 1), (std::vector<u32>{B::Quarry}));

    // Every goal list agrees with its membership row; positions without a plan are empty.
    for (u8 g = 0; g < 2; ++g)
        for (u8 c = 0; c < 3; ++c)
            for (u8 s = 0; s < 3; ++s) {
                // A set, because a list can name one type at several levels while the membership
                // answer is just 0 or 1.
                std::set<u32> types;
                for (const BuildingLevel& goal : table.List(g, c, s))
                    types.insert(goal.type);
                for (u32 t = 0; t < AIChoiceTable::TypeValues; ++t)
                    EXPECT_EQ(table.Contains(t, g, c, s), types.count(t)) << int(g) << int(c) << int(s) << " type " << t;
                if (s >= table.StepCount(g, c)) {
                    EXPECT_TRUE(table.List(g, c, s).empty());
                }
            }
    EXPECT_TRUE(table.List(2, 0, 0).empty()) << "outside the table";
    EXPECT_EQ(table.Contains(B::Inn, 2, 0, 0), 0);
}

TEST(AIChoiceTableTest, PercentTablesPickTheFirstEntryAtOrAboveTheDraw)
{
    struct Row {
        std::vector<u8> entries;
        std::vector<u32> counts; // how many of r = 0..99 pick each index
    };
    // With entries 15 and 100, the draws 0 to 15 pick index 0, which is 16 of them, and 16 to 99
    // pick index 1, the other 84.
    const Row rows[] = {
        {{100}, {100}},
        {{15, 100}, {16, 84}},
        {{15, 85, 100}, {16, 70, 14}},
        {{10, 40, 80, 100}, {11, 30, 40, 19}},
        {{10, 40}, {11, 30, 59}}, // no 100: the count itself for the rest
    };
    for (const Row& row : rows) {
        std::vector<u32> counts(row.entries.size() + 1, 0);
        for (u32 r = 0; r < 100; ++r) {
            ForceDraw(100, r);
            PercentTable table(static_cast<u8>(row.entries.size()));
            for (u8 e : row.entries)
                table.Add(e);
            table.Add(1); // beyond its capacity: ignored
            ++counts[table.Pick()];
        }
        // Padded with a zero, so a table ending in 100 must never give the index past its last
        // entry.
        std::vector<u32> expected = row.counts;
        expected.resize(counts.size(), 0);
        EXPECT_EQ(counts, expected) << "first entry " << int(row.entries.front());
    }
}

TEST(AIChoiceTableTest, RandomAroundStepsByHundredthsWithinTheSpreadAndClamps)
{
    std::set<i32> seen;
    // 2999 seeds over 41 possible values give each about 73 hits, so a missing value points to the
    // range and not to chance.
    for (u32 seed = 1; seed < 3000; ++seed) {
        GameRandom::Seed(seed);
        const f32 v = RandomAround(0.35f, 0.2f);
        ASSERT_GE(v, 0.15f - 1e-6f);
        ASSERT_LE(v, 0.55f + 1e-6f);
        const f32 hundredths = v * 100.0f;
        ASSERT_NEAR(hundredths, std::round(hundredths), 1e-3f);
        seen.insert(static_cast<i32>(std::round(hundredths)));
    }
    EXPECT_EQ(seen.size(), 41u) << "every value from 0.15 to 0.55";
    // 0.95 + (20 - r % 41) / 100: 1 once the offset reaches 0.05, that is for r % 41 <= 15.
    for (u32 r : {0u, 15u, 16u, 40u}) {
        // Draw 15 adds 0.05 and lands on 1, draw 16 adds 0.04 and gives 0.99, and draw 40 takes
        // 0.2 away and gives 0.75.
        ForceDraw(41, r);
        const f32 v = RandomAround(0.95f, 0.2f);
        if (r <= 15)
            EXPECT_EQ(v, 1.0f) << r;
        else
            EXPECT_NEAR(v, 0.95f + (20.0f - static_cast<f32>(r)) / 100.0f, 1e-6f) << r;
    }
    ForceDraw(41, 40);
    EXPECT_EQ(RandomAround(0.1f, 0.2f), 0.0f) << "at or below 0 gives 0";
}

TEST(AIChoiceTableTest, RandomPlansFavourGroupOneAndNewCitiesTakeTheLastGroupTried)
{
    const AIChoiceTable& table = AIChoiceTable::Instance();
    std::map<std::pair<u8, u8>, u32> plans;
    for (u32 seed = 1; seed <= 1000; ++seed) {
        GameRandom::Seed(seed);
        // 9 lies outside the table, so a value the call leaves unset fails the checks below.
        u8 g = 9, c = 9, s = 9;
        table.RandomPlan(g, c, s);
        ASSERT_EQ(s, 0);
        ASSERT_LT(c, table.ChoiceCount(g));
        ++plans[{g, c}];
    }
    // Group 0 has just choice 0, so this one entry counts all its plans; the other 700 or so
    // spread over three choices, about 233 each.
    const u32 groupZero = plans[{0, 0}];
    EXPECT_GT(groupZero, 240u) << "group 0 about 30 in 100";
    EXPECT_LT(groupZero, 360u);
    for (u8 c = 0; c < 3; ++c)
        EXPECT_GT((plans[{1, c}]), 150u) << "each choice of group 1";

    // With at most eight buildings the score never reaches -9: every group tried qualifies.
    const std::vector<BuildingLevel> buildings(8, BuildingLevel{B::Vault, 0});
    u8 g = 7, c = 7, s = 7;
    table.PlanForNewCity(buildings, g, c, s, 0);
    EXPECT_EQ(g, 1);
    EXPECT_LT(c, 3);
    EXPECT_EQ(s, 0);
}

} // namespace
