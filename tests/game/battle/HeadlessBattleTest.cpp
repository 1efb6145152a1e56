// Whole battles between two computer sides without a window: one seed fights one battle, open
// fields end with a side destroyed, and river maps end or reach the turn cap without a stalled turn.
#include "ai/AIManager.h"
#include "battle/BattleGroundPresets.h"
#include "battle/HeadlessBattle.h"
#include "battle/TacticalAI.h"
#include "campaign/GameModeSettings.h"
#include "frontend/GRankingManager.h"
#include "ui/ContextMenuManager.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

namespace {

// TearDown deletes the singletons, so no test starts with what an earlier battle left in them.
class HeadlessBattleTest : public ::testing::Test {
protected:
    void SetUp() override { InitTacticalAIStageNames(); }
    void TearDown() override
    {
        ContextMenuManager::DeleteInstance();
        GRankingManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
        AIManager::DeleteInstance();
    }

    static BattleGroundTemplate Preset(u32 preset, u8 rivers, u8 mode)
    {
        return BattleGroundTemplate{.mode = mode, .rivers = rivers, .shares = BattleGroundPresetShares(preset)};
    }
    struct Fought {
        HeadlessBattleResult result;
        std::vector<std::string> log;
    };
    // Each call builds a new battle with two newly made sample armies, so two fights have only the
    // seed and the map template in common. The comparison of runs rests on that.
    static Fought Fight(u32 seed, const BattleGroundTemplate& map)
    {
        HeadlessBattle battle(seed, &map, MakeSampleArmy(), MakeSampleArmy());
        // Braced initialisers are evaluated from left to right, so the battle is run before its
        // log is read. In the other order the log would be taken before the fight.
        Fought fought{battle.Run(HeadlessBattleLimits{}), battle.OrderLog()};
        return fought;
    }
    // Each unit of a side orders at most once in each of its turns, and only the side to move orders.
    static void ExpectOneOrderPerUnitAndTurn(const std::vector<std::string>& log)
    {
        // Keyed by the turn number: a unit may order again in a later turn, but its second order
        // within one turn fails the insert.
        std::map<u32, std::set<u32>> unitsOfTurn;
        for (const std::string& line : log) {
            std::istringstream in(line);
            u32 turn = 0;
            u32 side = 0;
            u32 unit = 0;
            in >> turn >> side >> unit;
            // Odd turns belong to side 1 and even ones to side 0, so turn 1 is side 1's, turn 2
            // side 0's and turn 3 side 1's again.
            EXPECT_EQ(side, turn % 2 == 1 ? 1u : 0u) << line << ": side 1 opens, the sides alternate";
            EXPECT_TRUE(unitsOfTurn[turn].insert(unit).second) << line << ": a second order in one turn";
        }
    }
};

TEST_F(HeadlessBattleTest, OneSeedFightsOneBattleOnAPaintedMap)
{
    const BattleGroundTemplate map = Preset(1, 1, 1);
    {
        // This battle is never run. It is examined as its constructor leaves it, with the map
        // painted and the units in place, and it is gone before the fights below begin.
        HeadlessBattle battle(5, &map, MakeSampleArmy(), MakeSampleArmy());
        u32 river = 0;
        u32 units[2] = {0, 0};
        battle.Ground().ForEachCell([&](const BattleCell& cell) {
            river += cell.CoursePieceShown();
            if (cell.unit)
                ++units[cell.unit->Side()];
        });
        EXPECT_GT(river, 0u) << "the river is painted";
        EXPECT_EQ(units[0], 6u) << "both armies deployed";
        EXPECT_EQ(units[1], 6u);
        EXPECT_EQ(battle.SideToMove(), 1);
        EXPECT_EQ(battle.Ground().ComputerSide(), 1) << "the computer side follows the side to move";
    }
    const Fought first = Fight(5, map);
    const Fought again = Fight(5, map);
    ASSERT_FALSE(first.log.empty());
    EXPECT_EQ(first.log, again.log) << "the same orders, in the same order";
    EXPECT_EQ(first.result.turns, again.result.turns);
    EXPECT_EQ(first.result.winner, again.result.winner);
    EXPECT_EQ(first.result.frames, again.result.frames);
    EXPECT_NE(Fight(6, map).log, first.log) << "another seed, another battle";
}

TEST_F(HeadlessBattleTest, OpenFieldsEndWithASideDestroyed)
{
    struct Case {
        u32 preset;
        u8 mode;
        u32 seed;
    };
    std::vector<Case> cases;
    // The three values give every case a seed of its own: preset 2, mode 1, seed 3 becomes 213.
    for (u32 preset = 1; preset <= BattleGroundPresetCount; ++preset)
        for (u8 mode = 0; mode < 2; ++mode)
            for (u32 seed = 1; seed <= 4; ++seed)
                cases.push_back({preset, mode, preset * 100 + mode * 10 + seed});
    u32 wins[2] = {0, 0};
    for (const Case& c : cases) {
        // The plus sign promotes the u8 mode to int, which prints as a number instead of a
        // character.
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << ", mode " << +c.mode << ", seed " << c.seed);
        const Fought fought = Fight(c.seed, Preset(c.preset, 0, c.mode));
        EXPECT_TRUE(fought.result.over);
        EXPECT_NE(fought.result.winner, -1);
        EXPECT_FALSE(fought.result.stalled) << "longest turn " << fought.result.longestTurnFrames << " frames";
        EXPECT_FALSE(fought.result.capped) << "within 100 turns";
        ExpectOneOrderPerUnitAndTurn(fought.log);
        // A failed EXPECT doesn't stop the test, so a winner of -1 can still get here and must not
        // be used as an index.
        if (fought.result.winner >= 0)
            ++wins[fought.result.winner];
    }
    EXPECT_GT(wins[0], 0u) << "either side can win";
    EXPECT_GT(wins[1], 0u);
}

TEST_F(HeadlessBattleTest, RiverMapsEndOrReachTheTurnCapWithoutAStall)
{
    for (u32 seed = 21; seed <= 29; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // The seed also picks the map: 21 gives preset 1 in mode 1, 22 preset 2 in mode 0, 23
        // preset 3 in mode 1. Over the nine seeds each of these presets meets both modes.
        const Fought fought = Fight(seed, Preset(1 + seed % 3, 1, static_cast<u8>(seed & 1)));
        EXPECT_FALSE(fought.result.stalled) << "longest turn " << fought.result.longestTurnFrames << " frames";
        EXPECT_TRUE(fought.result.over || fought.result.capped);
        // Exactly one of the two must hold: a battle that was won may not also be reported as
        // capped.
        EXPECT_NE(fought.result.over, fought.result.capped);
        EXPECT_LE(fought.result.longestTurnFrames, 3000u);
        ExpectOneOrderPerUnitAndTurn(fought.log);
    }
}

} // namespace
