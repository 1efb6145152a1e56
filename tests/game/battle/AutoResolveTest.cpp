/*
 * Fights whole battles with loose units and checks the strength, kills and ammunition they are
 * left with. Two generators drive a fight: GameRandom supplies the dice and ShuffleRandom the
 * order of the units, so both are seeded before a fight whose course matters. With sure hits the
 * losses follow from the dice counts alone and can be stated exactly; with lower chances the tests
 * compare two runs instead. One of those pits the battleground's own automatic resolution against
 * the same armies fought as loose groups.
 */
#include "battle/AutoResolve.h"
#include "battle/BattleCombat.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using battletest::BattleBoard;
using battletest::MakeUnit;
using battletest::UnitValues;

constexpr u8 Sure = 100;
// Given as the terrain, this value makes the fight take its ground from the campaign terrain; with
// a real terrain number the campaign terrain has no say.
constexpr i32 FromCampaign = BattleTerrain::Unassigned;

// Two groups of loose units (on no battleground), owned by the test.
struct Groups {
    // Both lists hold raw pointers into this vector. Growing it moves the owning pointers but not
    // the units, so references returned by Add stay valid. The units stand here in the order of
    // the Add calls, whichever group they joined, and later tests index them by that order.
    std::vector<std::unique_ptr<BattleUnit>> owned;
    BattleUnitList a;
    BattleUnitList b;
    BattleUnit& Add(BattleUnitList& group, const UnitValues& v)
    {
        owned.push_back(MakeUnit(v));
        group.push_back(owned.back().get());
        return *owned.back();
    }
    void Resolve(i8 favoured, u8 chance, i32 terrain, u32 campaignTerrain)
    {
        AutoResolveBattle(nullptr, nullptr, &a, &b, favoured, chance, terrain, campaignTerrain, 1);
    }
};

// The unchanged generator state is the stronger check: unchanged strength could also come from
// missed dice, but here no die was thrown at all. Both ways of having nobody left are tried, a
// list holding one dead unit and an empty list.
TEST(AutoResolveTest, AGroupWithoutLivingUnitsFightsNothing)
{
    GameRandom::Seed(5);
    Groups g;
    BattleUnit& alive = g.Add(g.a, {.meleeVsFoot = 9, .ammunition = 2});
    g.Add(g.b, {.strength = 0});
    const GameRandom::State before = GameRandom::GetState();
    g.Resolve(0, Sure, 0, 0);
    EXPECT_EQ(alive.Strength(), 10);
    EXPECT_EQ(alive.Ammunition(), 2);
    EXPECT_EQ(GameRandom::GetState(), before);
    g.b.clear();
    g.Resolve(0, Sure, 0, 0);
    EXPECT_EQ(alive.Strength(), 10);
}

// Terrain 7 changes no values, so the dice are attack less defence plus 3, held between 1 and 15.
// The shot gives 1 - 15 + 3 = -11, hence one die and 10 - 1 = 9 strength left for the archer. The
// answer gives 20 - 0 + 3 = 23, hence fifteen dice. One shot each way costs each side one
// ammunition.
TEST(AutoResolveTest, ShootersFireFromTwoStepsAndDrawReturnFireFromRangeTwo)
{
    GameRandom::Seed(5);
    ShuffleRandom::Seed(5);
    Groups g;
    // The shooter's one die hits for sure; the answer of fifteen dice kills it.
    BattleUnit& shooter = g.Add(g.a, {.ranged = 1, .range = 2, .ammunition = 3, .strength = 1});
    BattleUnit& archer = g.Add(g.b, {.defence = 15, .ranged = 20, .range = 2, .ammunition = 2});
    g.Resolve(0, Sure, 7, 0);
    EXPECT_EQ(shooter.Strength(), 0);
    EXPECT_EQ(shooter.Ammunition(), 2);
    EXPECT_EQ(archer.Strength(), 9);
    EXPECT_EQ(archer.Ammunition(), 1);
    EXPECT_EQ(archer.Kills(), 1);
}

// The shuffle decides whether the unit of strength 1 or of strength 10 goes first, so ten seeds
// are tried and have to agree. Fifteen hits are enough for either, and two attacks at one point
// each leave the wall 15 - 2 = 13.
TEST(AutoResolveTest, AnAttackerThatFallsIsReplacedByTheNextInTheSamePass)
{
    for (u32 seed = 1; seed <= 10; ++seed) {
        GameRandom::Seed(seed);
        ShuffleRandom::Seed(seed);
        Groups g;
        // Each attack of group 0 takes one point from the wall and is answered by fifteen sure
        // hits; the wall never attacks, since group 0 is gone before its turn.
        BattleUnit& first = g.Add(g.a, {.strength = 1});
        BattleUnit& second = g.Add(g.a, {.strength = 10});
        BattleUnit& wall = g.Add(g.b, {.meleeVsFoot = 20, .defence = 15, .strength = 15});
        g.Resolve(0, Sure, 7, 0);
        EXPECT_EQ(first.Strength(), 0);
        EXPECT_EQ(second.Strength(), 0);
        EXPECT_EQ(wall.Strength(), 13) << "seed " << seed;
        EXPECT_EQ(wall.Kills(), 2);
    }
}

// Class 1 gains one attack on terrain 0: 5 + 1 + 3 = 9 dice against a strength of 9. Without the
// bonus 8 dice leave one point standing, and the survivor answers with at least three sure hits,
// so the pikes keep 12 or fewer. The case with 667 shows that a given terrain overrides campaign
// terrain 5.
TEST(AutoResolveTest, CampaignTerrainsFiveAndSixAreFoughtAsOpenGround)
{
    struct Case {
        i32 terrain;
        u32 campaignTerrain;
        bool oneBlow; // 9 dice on terrain 0 kill the defender at once; 8 on neutral ground do not
    };
    for (const Case& c : {Case{FromCampaign, 5, true}, Case{FromCampaign, 6, true}, Case{FromCampaign, 0, true},
                          Case{FromCampaign, 7, false}, Case{667, 5, false}}) {
        GameRandom::Seed(3);
        ShuffleRandom::Seed(3);
        Groups g;
        BattleUnit& pikes = g.Add(g.a, {.unitClass = 1, .meleeVsFoot = 5, .strength = 15});
        BattleUnit& foot = g.Add(g.b, {.unitClass = 0, .strength = 9});
        g.Resolve(0, Sure, c.terrain, c.campaignTerrain);
        EXPECT_EQ(foot.Strength(), 0);
        if (c.oneBlow)
            EXPECT_EQ(pikes.Strength(), 15) << "campaign terrain " << c.campaignTerrain;
        else
            EXPECT_LE(pikes.Strength(), 12) << "struck back on " << c.terrain << "/" << c.campaignTerrain;
    }
}

// Six against six of mixed values, the same for every call.
void MakeArmies(Groups& g)
{
    // The remainders spread classes and shooters over both groups: odd units of the first group
    // shoot at range 2, units 0 and 3 of the second at range 3. The casts are needed because u8
    // arithmetic yields int, which braces refuse to narrow.
    for (u8 i = 0; i < 6; ++i) {
        g.Add(g.a, {.unitClass = i % 5u, .meleeVsFoot = static_cast<u8>(3 + i), .meleeVsMounted = 4, .defence = 2,
                    .ranged = static_cast<u8>(i % 2 ? 3 : 0), .range = 2, .ammunition = static_cast<u8>(i % 2 ? 2 : 0)});
        g.Add(g.b, {.unitClass = (i + 2) % 5u, .meleeVsFoot = 5, .meleeVsMounted = static_cast<u8>(2 + i),
                    .defence = 3, .ranged = static_cast<u8>(i % 3 ? 0 : 4), .range = 3,
                    .ammunition = static_cast<u8>(i % 3 ? 0 : 3)});
    }
}

// Three values per unit in the order of the Add calls, so equal outcomes mean that the same units
// suffered the same losses, not just that the totals agree.
struct Outcome {
    std::vector<i32> values;
    bool operator==(const Outcome&) const = default;
};

Outcome Resolved(u32 gameSeed, u32 shuffleSeed)
{
    GameRandom::Seed(gameSeed);
    ShuffleRandom::Seed(shuffleSeed);
    Groups g;
    MakeArmies(g);
    // A chance of 74 lets dice miss, so the result depends on the game seed as well as on the
    // order of the units.
    g.Resolve(0, 74, 0, 0);
    Outcome outcome;
    for (const auto& unit : g.owned)
        outcome.values.insert(outcome.values.end(), {unit->Strength(), unit->Kills(), unit->Ammunition()});
    return outcome;
}

TEST(AutoResolveTest, TheSameSeedsEndAlike)
{
    const Outcome first = Resolved(11, 12);
    EXPECT_EQ(Resolved(11, 12), first);
    // The game seed stays at 11 and only the shuffle's seed varies. Two different orders may still
    // end alike by chance, so up to ten seeds are tried and one difference is enough.
    bool anyDiffers = false;
    for (u32 seed = 13; seed < 23 && !anyDiffers; ++seed)
        anyDiffers = !(Resolved(11, seed) == first);
    EXPECT_TRUE(anyDiffers) << "the shuffle's seed changes the order of the fight";
}

TEST(AutoResolveTest, TheBattleScreensResolutionFavoursTheSecondArmyOnTheCommonestTerrain)
{
    const UnitValues human = {.side = 0, .unitClass = 0, .meleeVsFoot = 7, .defence = 3, .strength = 15};
    const UnitValues computer = {.side = 1, .unitClass = 1, .meleeVsFoot = 5, .defence = 3, .strength = 15};
    BattleBoard board(1, 9);
    // Difficulty 2 raises the computer's chance from 60 to 74; being favoured adds another 14,
    // which gives the 88 passed to the loose fight below.
    GameModeSettings::Instance()->SetDifficulty(2);
    // Terrain 2 on 30 cells, 0 on 15.
    board.ground.ForEachCell([](BattleCell& cell) { cell.SetTerrain(cell.Column() < 4 ? 2 : 0); });
    // Human and computer units are placed in turn, which fixes their order in the unit list. The
    // loose fight adds its units in the same order, so that index i means the same fighter in
    // both.
    for (u8 column = 0; column < 3; ++column) {
        board.Put(column, 6, human);
        board.Put(column, 1, computer);
    }
    board.ground.AutoResolve();
    EXPECT_TRUE(board.ground.UnitDied());
    const auto& units = board.ground.GetUnits();
    EXPECT_EQ(units[0]->Cell(), &board.Cell(0, 6)) << "the dead stay on their cells until the battle ends";
    u32 computerLoss = 0;
    for (const auto& unit : units)
        computerLoss += unit->Side() == 1 ? 15u - static_cast<u32>(unit->Strength()) : 0u;
    EXPECT_EQ(GRankingManager::Instance()->Counter(RankingCounters::StrengthTaken), computerLoss)
        << "played exchanges count";

    // The same fight of loose units: group 0 the computer's with 60 + 14 + 14 on terrain 2.
    GameRandom::Seed(9);
    ShuffleRandom::Seed(9);
    Groups g;
    for (u8 i = 0; i < 3; ++i) {
        g.Add(g.b, human);
        g.Add(g.a, computer);
    }
    g.Resolve(0, 88, 2, 0);
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(g.owned[i]->Strength(), units[i]->Strength()) << i;
        EXPECT_EQ(g.owned[i]->Kills(), units[i]->Kills()) << i;
    }
}

// Each value should land on each place in a third of 30000 shuffles, 10000 times. The standard
// deviation is about 82, so the margin of 400 is nearly five of them, and the fixed seed makes the
// result repeatable.
TEST(AutoResolveTest, ShufflesAreUniformAndLeaveTheGameGeneratorAlone)
{
    ShuffleRandom::Seed(1);
    GameRandom::Seed(1);
    const GameRandom::State before = GameRandom::GetState();
    std::array<std::array<u32, 3>, 3> counts{};
    for (u32 i = 0; i < 30000; ++i) {
        std::vector<u8> order = {0, 1, 2};
        ShuffleRandom::Shuffle(order);
        for (u32 place = 0; place < 3; ++place)
            ++counts[place][order[place]];
    }
    EXPECT_EQ(GameRandom::GetState(), before);
    for (const auto& place : counts) {
        for (u32 n : place)
            EXPECT_NEAR(n, 10000.0, 400.0);
    }
}

} // namespace
