/*
 * Pins down the rules for unit types: the built-in tables, which nation may have which type, and
 * how levels and city bonuses change a type's values. Plain functions cover those; ratings also
 * need the ArmiesManager singleton, which is loaded with a small table made for the test. UnitLite
 * objects then combine that table with their own experience and strength. Since the singleton
 * would carry the table into the next test, the fixture deletes it after each one.
 */
#include "CampaignFixtures.h"

#include <gtest/gtest.h>

namespace {

class UnitTypesTest : public ::testing::Test {
protected:
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
};

TEST_F(UnitTypesTest, BuiltInTablesByType)
{
    struct Case {
        i32 type;
        UnitClass unitClass;
        u8 tier;
        i8 movement;
        u32 frame;
    };
    // Movement is looked up by class, so types 15 and 21 share 12 although their tiers differ.
    // Types 28 and -1 get class 100, which has movement -1, and their frame is the type number
    // itself: -1 turns into 0xFFFFFFFF as a u32.
    const Case cases[] = {
        {0, 1, 0, 6, 18},   {1, 0, 0, 8, 3},    {13, 3, 1, 12, 6},   {15, 2, 2, 12, 7},
        {21, 2, 5, 12, 8},  {27, 4, 4, 8, 21},  {28, 100, 0, -1, 28}, {-1, 100, 0, -1, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnitTypeClass(c.type), c.unitClass) << c.type;
        EXPECT_EQ(UnitTypeTier(c.type), c.tier) << c.type;
        EXPECT_EQ(UnitClassMovement(static_cast<i32>(c.unitClass)), c.movement) << c.type;
        EXPECT_EQ(UnitTypeFrame(static_cast<u32>(c.type)), c.frame) << c.type;
    }
    EXPECT_EQ(ExperienceForLevel(1), 2);
    EXPECT_EQ(ExperienceForLevel(2), 5);
    EXPECT_EQ(ExperienceForLevel(3), 0);
}

TEST_F(UnitTypesTest, NationRestrictions)
{
    struct Case {
        i32 type;
        i32 nation;
        bool allowed;
    };
    // Some types exclude each other by nation: 15 may have type 4 but not 5, and 11 may have 14
    // but not 13. Types 28 and 99 are allowed, so a true result does not prove that a type exists.
    const Case cases[] = {
        {4, 15, true},  {4, 3, false},  {5, 15, false}, {5, 0, true},   {8, 3, false},  {8, 12, false},
        {8, 4, true},   {9, 3, true},   {10, 12, true}, {10, 3, false}, {13, 11, false}, {13, 16, false},
        {14, 11, true}, {15, 16, true}, {15, 15, false}, {26, 13, false}, {27, 13, true}, {27, 0, false},
        {3, 0, true},   {28, 5, true},  {99, 99, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnitTypeAllowed(c.type, c.nation), c.allowed) << c.type << " for " << c.nation;
}

TEST_F(UnitTypesTest, LevelUpsAndCityBonuses)
{
    // The last three numbers are ranged attack, range and ammunition; the spear has none of them.
    const UnitTypeRecord archer{0, 3, 4, 5, 6, 7, 2, 5};
    const UnitTypeRecord spear{1, 3, 4, 5, 6, 0, 0, 0};
    UnitTypeRecord rec = archer;
    ApplyLevelUps(rec, 0);
    EXPECT_EQ(rec, archer);
    // Level 2 adds one point to each of four values, not two: 4, 5, 6, 7 become 5, 6, 7, 8.
    ApplyLevelUps(rec, 2);
    EXPECT_EQ(rec, (UnitTypeRecord{0, 3, 5, 6, 7, 8, 2, 5}));
    rec = spear;
    ApplyLevelUps(rec, 2);
    EXPECT_EQ(rec, (UnitTypeRecord{1, 3, 5, 6, 7, 0, 0, 0})) << "no ranged attack stays none";
    rec = archer;
    ApplyCityUnitBonus(rec, 1, 2, 3);
    // The gains are 4, 4, 3 and 4, which fits 1 + 3 on three of the values and 1 + 2 on the third.
    EXPECT_EQ(rec, (UnitTypeRecord{0, 3, 8, 9, 9, 11, 2, 5}));
    rec = spear;
    ApplyCityUnitBonus(rec, 1, 2, 3);
    EXPECT_EQ(rec.rangedAttack, 0);
}

TEST_F(UnitTypesTest, RatingsOfTypesAndUnits)
{
    UnitTypeTable table;
    table[3] = {0, 3, 4, 5, 6, 7, 2, 0}; // ranged values but no ammunition
    table[22] = {4, 3, 4, 5, 6, 7, 2, 5};
    ArmiesManager* armies = ArmiesManager::Instance();
    armies->Init(ArmiesManager::EmptyNationEntries(), table);
    // 4 + 5 + 6 = 15. Type 22 has ammunition, so its 7 and 2 count as well and give 24.
    EXPECT_FLOAT_EQ(armies->UnitTypeRating(3, 0), 15.0f) << "ranged attack and range ignored";
    EXPECT_FLOAT_EQ(armies->UnitTypeRating(22, 0), 24.0f);
    EXPECT_FLOAT_EQ(armies->UnitTypeRating(22, 1), 27.0f);
    EXPECT_FLOAT_EQ(armies->MaxUnitRating(), 28.0f) << "type 22 at level 2";

    const UnitTypeRecord unknown = armies->UnitTypeRecordOf(17);
    EXPECT_EQ(unknown, UnitTypeRecord{}) << "class 100, all values 0";
    EXPECT_EQ(unknown.unitClass, 100u);
    EXPECT_EQ(armies->UnitTypes().count(17), 1u) << "the lookup inserted it";
    EXPECT_FLOAT_EQ(armies->UnitTypeRating(17, 0), 0.0f);

    // Experience 2 reaches level 1, which rates 27, and strength 5 out of 10 halves that to 13.5.
    UnitLite half(4, 22, 2, 5);
    EXPECT_EQ(half.Level(), 1);
    EXPECT_FLOAT_EQ(half.Rating(), 27.0f / 2.0f);
    UnitTypeRecord stats;
    half.EffectiveStats(stats, 1, 0, 0);
    EXPECT_EQ(stats, (UnitTypeRecord{4, 3, 6, 7, 7, 9, 2, 5}));
}

TEST_F(UnitTypesTest, ExperienceLevelsAndEmptySlots)
{
    UnitLite unit(4, 5, 1, 10);
    EXPECT_EQ(unit.Level(), 0);
    unit.AddExperience(1);
    EXPECT_EQ(unit.Level(), 1);
    unit.AddExperience(3);
    EXPECT_EQ(unit.Level(), 2);
    // 5 + 250 would be 255, but experience stops at 20.
    unit.AddExperience(250);
    EXPECT_EQ(unit.experience, 20);
    UnitLite copy(unit);
    EXPECT_EQ(copy.experience, 20);
    EXPECT_EQ(copy.width, unit.width);
    unit.MakeEmpty(255);
    EXPECT_EQ(unit.type, 29);
    EXPECT_EQ(unit.owner, 55);
    EXPECT_TRUE(unit.IsEmpty());
    EXPECT_EQ(copy.type, 5);
}

} // namespace
