/*
 * Follows units from the campaign into battle and back. A garrison or field army makes battle
 * units in the order of its own units, with bonuses for the place it defends, and WriteBack
 * carries strength and kills to the campaign units they came from. The last test runs the same
 * path through a whole automatic battle. The fixture builds its players, unit table and city
 * afresh for each test, and tests fill the garrison before asking for a fortified copy of it.
 */
#include "battle/AutoResolve.h"
#include "battle/BattleUnit.h"
#include "battle/ShuffleRandom.h"
#include "campaign/Army.h"
#include "campaign/Building.h"
#include "campaign/City.h"
#include "core/GameRandom.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace campaigntest;

constexpr NationId Owner = 4;
constexpr NationId Enemy = 9;
const HexCoord CityHex{5, 6};

class ArmyBattleUnitsTest : public testing::Test {
protected:
    void SetUp() override
    {
        AddPlayers({Owner, Enemy});
        InstallRatedUnitTable();
        city = citytest::AddCity(Owner, CityHex);
    }
    // A walled city one column further for each level, with the garrison of the first city.
    City* FortifiedCity(u8 level)
    {
        // Levels 0, 1 and 2 land on columns 6, 7 and 8, clear of the first city on column 5 and of
        // one another.
        City* fortified = citytest::AddCity(Owner, {static_cast<u8>(CityHex.column + 1 + level), CityHex.row},
                                            {{BuildingTypes::Fortification, level}});
        // Makes new units with the same type and strength and no experience, so the first garrison
        // stays as it was. Units added to the first city later are not copied.
        for (UnitLite* unit : city->Garrison()->Units())
            fortified->Garrison()->AddUnit(std::make_unique<UnitLite>(Owner, unit->type, 0, unit->strength), true);
        return fortified;
    }
    // The managers are shared by the whole process, so without this the cities and changed unit
    // records would reach the next test.
    void TearDown() override { DeleteCampaignSingletons(); }

    void Garrison(std::initializer_list<std::pair<UnitTypeId, u8>> units)
    {
        for (const auto& [type, strength] : units)
            city->Garrison()->AddUnit(std::make_unique<UnitLite>(Owner, type, 0, strength), true);
    }

    std::vector<i32> Strengths(const std::vector<std::unique_ptr<BattleUnit>>& units)
    {
        std::vector<i32> strengths;
        for (const auto& unit : units)
            strengths.push_back(unit->Strength());
        return strengths;
    }

    City* city = nullptr;
};

TEST_F(ArmyBattleUnitsTest, AWalledGarrisonsFootUnitsFightWithTheFortificationsBonus)
{
    // Types 1 and 3 fight on foot, 15 is mounted.
    Garrison({{1, 10}, {3, 12}, {15, 12}, {3, 4}});
    struct Case {
        i32 fortLevel; // -1: no fortification
        std::vector<i32> strengths;
        u8 meleeVsFoot; // a fortification from level 1 on adds 1 to the attack
    };
    // Foot units gain 1 without a fortification and 2 plus the level with one. The expected values
    // count the foot unit's 12 as 10 before the bonus: level 1 gives 10 + 3 = 13 for it and 4 + 3
    // = 7 for the last. The mounted unit keeps its 12 throughout.
    for (const Case& c : {Case{-1, {11, 11, 12, 5}, 3}, Case{0, {12, 12, 12, 6}, 3}, Case{1, {13, 13, 12, 7}, 4},
                          Case{2, {14, 14, 12, 8}, 4}}) {
        // The case without a fortification uses the first city itself, which the others copy from.
        City* fighting = c.fortLevel >= 0 ? FortifiedCity(static_cast<u8>(c.fortLevel)) : city;
        const auto units = fighting->Garrison()->MakeBattleUnits();
        EXPECT_EQ(Strengths(units), c.strengths) << "fortification level " << c.fortLevel;
        EXPECT_EQ(units[1]->MeleeVsFoot(), c.meleeVsFoot);
        // Battle unit i comes from garrison unit i, which the strength lists above rely on too.
        EXPECT_EQ(units[1]->Source(), fighting->Garrison()->Units()[1]);
        EXPECT_EQ(units[2]->UnitClass(), 2u);
        EXPECT_EQ(units[0]->Side(), 0);
    }
    // A field army on the city's hex gets nothing.
    std::unique_ptr<Army> field = MakeArmy(Owner, {1, 3});
    // The army stands where the city is but is not its garrison, so sharing the hex must not be
    // enough for the bonus.
    field->SetPositionHex(CityHex);
    EXPECT_EQ(Strengths(field->MakeBattleUnits()), (std::vector<i32>{10, 10}));
}

TEST_F(ArmyBattleUnitsTest, WritingBackCapsTheStrengthAndTurnsKillsIntoExperience)
{
    Garrison({{1, 12}, {3, 10}});
    // From here on city is the fortified copy, so the garrison read back below is the one the
    // battle units came from.
    city = FortifiedCity(1);
    auto units = city->Garrison()->MakeBattleUnits();
    units[0]->AddKill();
    units[0]->AddKill();
    // Below the cap of 10, so it is written back as it is, with no bonus taken off.
    units[1]->SetStrength(6);
    for (const auto& unit : units)
        unit->WriteBack();
    const std::vector<UnitLite*>& garrison = city->Garrison()->Units();
    EXPECT_EQ(garrison[0]->strength, 10) << "13 in battle";
    EXPECT_EQ(units[0]->Strength(), 10);
    EXPECT_EQ(garrison[0]->experience, 2);
    EXPECT_EQ(garrison[1]->strength, 6);
    EXPECT_EQ(garrison[1]->experience, 0);
}

TEST_F(ArmyBattleUnitsTest, ResolvingTwoArmiesRemovesTheFallenAndRewardsTheKillers)
{
    // Seeded before the battle so that its draws, and so its outcome, repeat.
    GameRandom::Seed(4);
    ShuffleRandom::Seed(4);
    // Type 21 (mounted, 21 against foot) strikes fourteen sure blows through the defence of 10;
    // the strength-15 footman survives the first and strikes back with three dice.
    ArmiesManager::Instance()->UnitTypeRecordOf(12).defence = 10;
    std::unique_ptr<Army> attackers = MakeArmy(Owner, {21});
    auto defenders = std::make_unique<Army>(Enemy, false, 0);
    defenders->AddUnit(std::make_unique<UnitLite>(Enemy, 12, 0, 15), true);
    defenders->AddUnit(std::make_unique<UnitLite>(Enemy, 1, 0, 10), true);
    AutoResolveBattle(attackers.get(), defenders.get(), nullptr, nullptr, 0, 100, 7, 0, 0);
    // Stops here when the attacker has fallen, since its first unit is read below.
    ASSERT_EQ(attackers->UnitCount(), 1);
    EXPECT_EQ(defenders->UnitCount(), 0);
    const UnitLite* survivor = attackers->Units()[0];
    EXPECT_EQ(survivor->strength, 10) << "survivors keep the strength they had";
    // Both defenders fell to the one attacker, hence 2.
    EXPECT_EQ(survivor->experience, 2) << "one point per unit struck down";
}

} // namespace
