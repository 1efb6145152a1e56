#include "ai/AIStrengthEstimates.h"
#include "battle/BattleUnit.h"
#include "game/campaign/CampaignFixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Terrain 5 changes no value of any class, so the duels read the units' own figures.
constexpr i32 Open = 5;

struct Stats {
    u8 melee;
    u8 defence;
    u8 ranged;
    u8 ammunition;
};

class AIStrengthEstimatesTest : public ::testing::Test {
protected:
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
    // Unit types 0 and 1 (both foot) with the given figures.
    static void Install(Stats first, Stats second)
    {
        UnitTypeTable table = campaigntest::RatedUnitTable();
        for (auto [type, s] : {std::pair{0u, first}, std::pair{1u, second}}) {
            UnitTypeRecord& r = table[type];
            r.meleeVsFoot = r.meleeVsMounted = s.melee;
            r.defence = s.defence;
            r.rangedAttack = s.ranged;
            r.ammunition = s.ammunition;
        }
        ArmiesManager::Instance()->Init(ArmiesManager::EmptyNationEntries(), table);
    }
    static f32 Ratio(Stats first, Stats second)
    {
        Install(first, second);
        const UnitLite a(1, 0, 0, 10);
        const UnitLite b(2, 1, 0, 10);
        return UnitDuelRatio(a, b, Open, nullptr);
    }
};

TEST_F(AIStrengthEstimatesTest, UnitDuelsCostTheFirstUnitItsLossOrTheSecondUnitsGain)
{
    struct Case {
        const char* what;
        Stats first;
        Stats second;
        f32 ratio;
    };
    // Dice are the attack + 3 less the defence, 1..15; a blow takes 0.6 of them from 30 points.
    const Case cases[] = {
        // 15 dice (9 points) four times: the second falls in the ranged phase and never shoots.
        {"a ranged kill without loss", {0, 0, 12, 4}, {0, 0, 0, 0}, 0.1f / 30.0f},
        // Melee 15 dice against 1: 9 against 0.6 a blow; the second falls at the fourth blow,
        // after three of its own.
        {"a melee win", {12, 12, 0, 0}, {0, 0, 0, 0}, 1.8f / 30.0f},
        // 1 dice against 15: 4 blows dealt (2.4 points) before the first falls.
        {"a melee loss", {0, 0, 0, 0}, {12, 12, 0, 0}, 30.0f / 2.4f},
        // Two rounds of 9 against 15 dice of 9: the first is down to 12, the second to 12; then
        // melee 7 dice (4.2) against 3 (1.8): three blows finish the second, two answered.
        {"ranged rounds answered while the second's ammunition lasts", {4, 0, 12, 2}, {0, 0, 12, 5}, 21.6f / 30.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Ratio(c.first, c.second), c.ratio, 1e-5f * c.ratio) << c.what;
}

TEST_F(AIStrengthEstimatesTest, OnlyTheFirstUnitsAmmunitionOpensTheRangedPhase)
{
    const Stats archer{2, 1, 6, 3};
    const Stats spear{5, 2, 0, 0};
    const Stats spearWithBow{5, 2, 9, 0};
    EXPECT_FLOAT_EQ(Ratio(archer, spearWithBow), Ratio(archer, spear))
        << "a second unit without ammunition never shoots back";
    const Stats spearWithArrows{5, 2, 9, 5};
    const Stats archerWithoutArrows{2, 1, 6, 0};
    EXPECT_FLOAT_EQ(Ratio(archerWithoutArrows, spearWithArrows), Ratio(archerWithoutArrows, spear))
        << "a first unit without ammunition skips the ranged phase, and the second does not fire";
    EXPECT_LT(Ratio(archer, spear), Ratio(archerWithoutArrows, spear)) << "the arrows help the first";
}

TEST_F(AIStrengthEstimatesTest, AttackersTakeTheCheapestDefenderAndCarryTheirHealth)
{
    DuelMatrix m{};
    // Rows: defenders; columns: attackers.
    m[0] = {2.0f, 0.5f};
    m[1] = {1.0f, 0.5f};
    m[2] = {1.0f, std::numeric_limits<f32>::max()};
    std::vector<f32> health{10.0f, 0.0f, 10.0f};
    EXPECT_EQ(PickDefenderFor(0, 3, health, m), 2) << "row 1 has no health left; the first of the cheapest";
    EXPECT_EQ(PickDefenderFor(1, 2, health, m), 0) << "only the first n rows count";
    EXPECT_EQ(PickDefenderFor(1, 3, {0.0f, 0.0f, 10.0f}, m), -1) << "beating every defender left at no cost";
    EXPECT_EQ(PickDefenderFor(0, 3, {0.0f, 0.0f, 0.0f}, m), -1) << "nobody left";

    // Attacker 0 (10 health) kills defender 2 (10 at ratio 1: costs 10), falls; attacker 1 beats
    // defender 0 (10 at 0.5: costs 20 of its 10) only halfway.
    std::vector<f32> defenders{10.0f, 0.0f, 10.0f};
    EXPECT_FALSE(FightThrough(m, defenders, {10.0f, 10.0f}, 1.0f));
    EXPECT_FLOAT_EQ(defenders[0], 5.0f);
    EXPECT_FLOAT_EQ(defenders[2], 0.0f) << "health carries over";
    EXPECT_TRUE(FightThrough(m, defenders, {10.0f, 10.0f}, 1.0f)) << "the next army finishes the work";

    std::vector<f32> again{10.0f, 0.0f, 10.0f};
    std::vector<f32> supported{10.0f, 0.0f, 10.0f};
    FightThrough(m, again, {4.0f}, 1.0f);
    FightThrough(m, supported, {4.0f}, 1.15f);
    EXPECT_FLOAT_EQ(again[2], 6.0f);
    EXPECT_FLOAT_EQ(supported[2], 10.0f - 4.0f * 1.15f) << "a supporting army's exchange is 1.15 times the duel";
}

TEST_F(AIStrengthEstimatesTest, EmptyArmiesAndPlayersGiveTheFixedValues)
{
    campaigntest::InstallRatedUnitTable();
    const BattleUnits none;
    const std::unique_ptr<Army> army = campaigntest::MakeArmy(1, {5, 6});
    const BattleUnits some = army->MakeBattleUnits();
    EXPECT_FLOAT_EQ(MeanDuelAdvantage(some, none), 5.0f);
    EXPECT_FLOAT_EQ(MeanDuelAdvantage(none, none), 5.0f) << "an empty defender is beaten";
    EXPECT_FLOAT_EQ(MeanDuelAdvantage(none, some), -5.0f);
    EXPECT_FLOAT_EQ(MaxDuelAdvantage(none, some), 5.0f);
    EXPECT_FLOAT_EQ(MeanDuelAdvantage(some, some), 0.0f) << "equal armies";
    EXPECT_GE(MaxDuelAdvantage(some, some), 0.0f);

    EXPECT_FLOAT_EQ(Smoothstep(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(Smoothstep(0.25f, 1), 0.15625f);
    EXPECT_FLOAT_EQ(Smoothstep(0.25f, 2), Smoothstep(0.15625f, 1));
    Player weak(0, 1);
    Player strong(1, 2);
    EXPECT_FLOAT_EQ(StrengthShare(weak, strong), 0.0f) << "no strength of its own";
}

} // namespace
