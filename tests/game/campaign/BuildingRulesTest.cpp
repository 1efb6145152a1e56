/*
 * Checks the arithmetic and the conditions behind building and recruiting: prices, times,
 * population, prerequisites and their order. A small schema is written byte by byte and loaded
 * through the real loader, which also applies fixed corrections, so the expected prerequisites
 * differ in places from the table below. Most tests then share one human nation with one city,
 * fill its slots with Give, set treasury and population directly, and ask the cities manager for a
 * price or a yes or no.
 */
#include "RulesFixtures.h"

#include <gtest/gtest.h>

namespace {
using rulestest::Bytes;
namespace B = BuildingTypes;

// The rules of these tests, as the schema gives them (before the fixed corrections):
//   TownHall   L0 -            L1 Houses:1           L2 Houses:1 Vault:0
//   Houses     L0 - (cost 0)   L1 TownHall:1
//   Well       L0 -            L1 -                  L2 -
//   Barracks   L0 TownHall:0   L1 Well:2 Blacksmith:0  L2 Blacksmith:2
//   Blacksmith L0 Barracks:0   L1 Barracks:1
//   Fortification L0 Blacksmith:1 (population 30, cost 90)
//   Castle     L0 Mine:0 Vault:0
// Units: 0 costs 0; 1, 2 and 3 cost 20, 100 and 50; 8 (tier 3) takes 3 turns, 19 (tier 3) 1 turn.
std::vector<u8> Schema()
{
    Bytes s;
    // The 7 here and the 6 further down count the building and unit records that follow and must
    // change with them. The second number of each building is its level count. A Level call takes
    // population, cost, time and prerequisites, so Barracks level 1 needs 15 people, 110 gold and
    // 2 turns.
    s.U16(7);
    s.U8({B::TownHall, 3}).Level(0, 50, 1).Level(20, 100, 2, {{B::Houses, 1}}).Level(40, 200, 3, {{B::Houses, 1}, {B::Vault, 0}});
    s.U8({B::Houses, 2}).Level(0, 0, 1).Level(10, 40, 2, {{B::TownHall, 1}});
    s.U8({B::Well, 3}).Level(0, 30, 1).Level(0, 30, 1).Level(0, 60, 2);
    s.U8({B::Barracks, 3})
        .Level(0, 60, 1, {{B::TownHall, 0}})
        .Level(15, 110, 2, {{B::Well, 2}, {B::Blacksmith, 0}})
        .Level(30, 200, 3, {{B::Blacksmith, 2}});
    s.U8({B::Blacksmith, 2}).Level(10, 80, 2, {{B::Barracks, 0}}).Level(20, 150, 3, {{B::Barracks, 1}});
    s.U8({B::Fortification, 1}).Level(30, 90, 2, {{B::Blacksmith, 1}});
    s.U8({B::Castle, 1}).Level(50, 300, 4, {{B::Mine, 0}, {B::Vault, 0}});
    s.U16(6);
    s.Unit(0, {1, 1, 1, 1, 0, 0, 0}, 0, 5, 1);
    s.Unit(1, {1, 1, 1, 1, 0, 0, 0}, 20, 5, 1);
    s.Unit(2, {1, 1, 1, 1, 0, 0, 0}, 100, 5, 1);
    // The last three numbers are cost, population and time: this unit costs 50, needs 10 people
    // and takes 2 turns.
    s.Unit(3, {1, 1, 1, 1, 0, 0, 0}, 50, 10, 2);
    s.Unit(8, {1, 1, 1, 1, 0, 0, 0}, 20, 5, 3);
    s.Unit(19, {1, 1, 1, 1, 0, 0, 0}, 20, 5, 1);
    s.U8({0});
    return s.data;
}

class BuildingRulesTest : public rulestest::RulesTest {
protected:
    void SetUp() override
    {
        // A failed load ends the set-up here, and GoogleTest then leaves out the test body, so no
        // test runs with a null city.
        ASSERT_TRUE(Load(Schema(), rulestest::EmptyCostsFile)) << error;
        PlayersManager::Instance()->AddComputerPlayer(Nation, true);
        Player* owner = PlayersManager::Instance()->PlayerByNation(Nation);
        PlayersManager::Instance()->MakeHuman(owner);
        city = Cities().AddCity(owner);
    }
    void Give(BuildingType type, u8 level)
    {
        u8 slot = 0;
        // Takes the first free slot. The search has no upper bound, so the city must have one;
        // tests that loop over cases empty the slots before each.
        while (city->slots[slot])
            ++slot;
        // The slot takes over ownership of the building, and assigning an empty array to the slots
        // destroys it.
        city->SetBuilding(slot, std::make_unique<Building>(type, level));
    }
    void SetTreasury(u16 gold) { Cities().NationRecord(Nation)->treasury = gold; }
    u16 UnitPrice(UnitTypeId type, const City* where)
    {
        // A null city is allowed and gives the price without a discount.
        UnitCost cost;
        Cities().GetUnitCost(cost, where, type);
        return cost.cost;
    }

    static constexpr i32 Nation = 4;
    City* city = nullptr;
};

TEST_F(BuildingRulesTest, FixedCorrectionsOfThePrerequisites)
{
    const auto prerequisites = [&](BuildingType type, u8 level) {
        const BuildingLevelInfo* info = Cities().GetBuildingLevelInfo(type, level);
        // A missing level yields the impossible pair 99, 99, so it cannot be taken for a level
        // that exists and has no prerequisites.
        return info ? info->prerequisites : std::vector<BuildingLevel>{{99, 99}};
    };
    EXPECT_EQ(prerequisites(B::Castle, 0), (std::vector<BuildingLevel>{{B::Vault, 0}})) << "no Mine for a unique one";
    // The schema's Houses:1 is dropped for level 1 and lowered to Houses:0 for level 2, where the
    // Vault stays. For the Barracks, level 1 loses the Blacksmith and level 2 needs it at level 0
    // instead of 2. The later tests build on these corrected chains.
    EXPECT_EQ(prerequisites(B::TownHall, 1), (std::vector<BuildingLevel>{}));
    EXPECT_EQ(prerequisites(B::TownHall, 2), (std::vector<BuildingLevel>{{B::Houses, 0}, {B::Vault, 0}}));
    EXPECT_EQ(prerequisites(B::Barracks, 1), (std::vector<BuildingLevel>{{B::Well, 2}}));
    EXPECT_EQ(prerequisites(B::Barracks, 2), (std::vector<BuildingLevel>{{B::Blacksmith, 0}}));
    // A level the schema does not have gets the corrected prerequisite alone; it stays beyond
    // the level count.
    const BuildingRecord* mine = Cities().FindBuildingRecord(B::Mine);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->levelCount, 0);
    ASSERT_TRUE(mine->info[1]);
    EXPECT_EQ(mine->info[1]->population, 0);
    EXPECT_EQ(mine->info[1]->prerequisites, (std::vector<BuildingLevel>{{B::TownHall, 1}}));
    EXPECT_FALSE(mine->info[0]);
}

TEST_F(BuildingRulesTest, IronMineDiscountIsComputedInSinglePrecision)
{
    struct Case {
        UnitTypeId unit;
        u8 level;
        u16 price;
    };
    // Level 0 takes 15 percent off, so 20 becomes 17, but 100 becomes 84 and not 85, because the
    // float result falls just short and is cut down. In the same way 50 at level 1 gives 34, one
    // below 70 percent. Exact integer arithmetic would not reproduce these prices.
    for (const Case& c : {Case{1, 0, 17}, Case{2, 0, 84}, Case{3, 1, 34}, Case{2, 2, 50}}) {
        // Emptied first, or the mine of the case before would still stand in the city.
        city->slots = {};
        Give(B::IronMine, c.level);
        EXPECT_EQ(UnitPrice(c.unit, city), c.price) << "unit " << c.unit << " level " << int(c.level);
    }
    EXPECT_EQ(UnitPrice(2, nullptr), 100) << "no discount without a city";
}

TEST_F(BuildingRulesTest, NothingIsFreeAndLevelsBeyondTheThirdCostTheMost)
{
    BuildingLevelCost cost;
    for (bool scaled : {false, true}) {
        // Houses level 0 costs 0 in the schema and is raised to 1, with and without scaling.
        Cities().GetBuildingCost(cost, B::Houses, 0, scaled);
        EXPECT_EQ(cost.cost, 1);
        EXPECT_EQ(cost.time, 1);
    }
    EXPECT_EQ(Cities().GetBuildingCostForCity(city, B::Houses, 0), 1);
    EXPECT_EQ(UnitPrice(0, city), 1);
    EXPECT_EQ(UnitPrice(0, nullptr), 1);
    // TownHall has levels 0 to 2. For level 3 the city's price is the largest u16, which no
    // smaller treasury can pay, while the plain cost query answers 1 with time 0. Callers must not
    // take that 1 for a real offer.
    EXPECT_EQ(Cities().GetBuildingCostForCity(city, B::TownHall, 3), 65535);
    Cities().GetBuildingCost(cost, B::TownHall, 3, false);
    EXPECT_EQ(cost.cost, 1);
    EXPECT_EQ(cost.time, 0);
    Cities().GetBuildingCost(cost, 30, 0, false);
    EXPECT_EQ(cost.cost, 1) << "a type without record";
    EXPECT_EQ(Cities().GetBuildingPopulation(city, B::TownHall, 2), 40);
    EXPECT_EQ(Cities().GetBuildingPopulation(city, B::TownHall, 3), 0);
    EXPECT_EQ(Cities().GetBuildingLevelInfo(B::Houses, 2), nullptr);
}

TEST_F(BuildingRulesTest, ADeepWellShortensOnlyHighTierUnits)
{
    const auto time = [&](UnitTypeId type) {
        UnitCost cost;
        Cities().GetUnitCost(cost, city, type);
        return cost.time;
    };
    // Level 1 of the Well changes nothing; level 2 takes one turn off unit 8, from 3 to 2. The
    // price stays at 20.
    Give(B::Well, 1);
    EXPECT_EQ(time(8), 3);
    city->slots = {};
    Give(B::Well, 2);
    EXPECT_EQ(time(8), 2);
    EXPECT_EQ(time(19), 1) << "never below one turn";
    EXPECT_EQ(time(3), 2) << "tier 1";
    EXPECT_EQ(UnitPrice(8, city), 20);
}

TEST_F(BuildingRulesTest, CanBuildChecksLockLevelCountCostPopulationAndPrerequisites)
{
    struct Case {
        const char* name;
        BuildingType type;
        u8 level;
        bool checkCost;
        bool locked;
        u16 treasury;
        u8 population;
        bool withWell;
        bool expected;
    };
    // After the corrections Barracks level 1 needs the Well at level 2 and nothing else. Its 110
    // gold and 15 people are enough when met exactly. With checkCost off neither gold nor
    // population counts, as the case with 0 and 0 shows, but level count and prerequisites still
    // do. Houses has levels 0 and 1, so level 2 is refused whatever the treasury holds.
    const Case cases[] = {
        {"allowed", B::Barracks, 1, true, false, 110, 15, true, true},
        {"locked after capture", B::Barracks, 1, true, true, 110, 15, true, false},
        {"top level reached", B::Houses, 2, false, false, 999, 99, true, false},
        {"type without record", 30, 0, false, false, 999, 99, true, false},
        {"too dear", B::Barracks, 1, true, false, 109, 15, true, false},
        {"too dear unchecked", B::Barracks, 1, false, false, 0, 0, true, true},
        {"too few people", B::Barracks, 1, true, false, 110, 14, true, false},
        {"prerequisite missing", B::Barracks, 1, false, false, 110, 15, false, false},
        {"level without info", B::Well, 0, true, false, 30, 0, false, true},
    };
    for (const Case& c : cases) {
        city->slots = {};
        if (c.withWell)
            Give(B::Well, 2);
        city->lockedAfterCapture = c.locked;
        city->population = c.population;
        SetTreasury(c.treasury);
        EXPECT_EQ(Cities().CanBuild(city, c.type, c.level, c.checkCost), c.expected) << c.name;
    }
}

TEST_F(BuildingRulesTest, CanRecruitNeedsTheDiscountedPriceAndThePopulation)
{
    struct Case {
        UnitTypeId unit;
        u16 treasury;
        u8 population;
        bool ironMine;
        bool expected;
    };
    // Unit 3 costs 50 and needs 10 people. An Iron Mine at level 0 lowers the price to 42, so 42
    // gold passes and 41 fails. Unit 0 costs 0 in the schema but is priced at 1, so an empty
    // treasury cannot recruit it.
    const Case cases[] = {
        {3, 50, 10, false, true},  {3, 49, 10, false, false}, {3, 49, 10, true, true},  {3, 42, 10, true, true},
        {3, 41, 10, true, false},  {3, 50, 9, false, false},  {0, 0, 10, false, false}, {0, 1, 10, false, true},
    };
    for (const Case& c : cases) {
        city->slots = {};
        if (c.ironMine)
            Give(B::IronMine, 0);
        SetTreasury(c.treasury);
        city->population = c.population;
        EXPECT_EQ(Cities().CanRecruit(city, c.unit), c.expected)
            << "unit " << c.unit << " treasury " << c.treasury << " population " << int(c.population);
    }
}

TEST_F(BuildingRulesTest, PrerequisitesAreCollectedDeepestFirst)
{
    std::vector<BuildingLevel> list;
    // Fortification needs Blacksmith 1, which needs Barracks 1, which needs Well 2. The order is
    // one in which a city could build them, and the lower levels on the way are not listed.
    Cities().CollectPrerequisites(B::Fortification, 0, list);
    EXPECT_EQ(list, (std::vector<BuildingLevel>{{B::Well, 2}, {B::Barracks, 1}, {B::Blacksmith, 1}}))
        << "TownHall 0 is left out; each after its own";

    BuildingLevel next;
    const BuildingLevel wanted{B::Fortification, 0};
    // Each step holds everything the earlier steps answered, so the answer moves one building
    // along the chain, then to the wanted building itself. Once that stands too, the answer is
    // NoSlot at level 0.
    const std::pair<std::vector<BuildingLevel>, BuildingLevel> steps[] = {
        {{}, {B::Well, 2}},
        {{{B::Well, 2}}, {B::Barracks, 1}},
        {{{B::Well, 2}, {B::Barracks, 1}}, {B::Blacksmith, 1}},
        {{{B::Well, 2}, {B::Barracks, 1}, {B::Blacksmith, 1}}, wanted},
        {{{B::Well, 2}, {B::Barracks, 1}, {B::Blacksmith, 1}, wanted}, {B::NoSlot, 0}},
    };
    for (const auto& [held, expected] : steps) {
        city->slots = {};
        for (const BuildingLevel& building : held)
            Give(building.type, building.level);
        Cities().NextMissingPrerequisite(next, city, wanted);
        EXPECT_EQ(next, expected) << held.size() << " held";
    }
}

TEST_F(BuildingRulesTest, BuildingRequiresLooksAtTheCurrentLevelOrAllLevelsBelow)
{
    struct Case {
        const char* name;
        BuildingType building;
        u8 level;
        BuildingType type;
        u8 typeLevel;
        bool exact;
        bool expected;
    };
    // With exact set, type and level must both match an entry of the building's current level.
    // Without it the level is ignored and the search goes from the current level down to 0. The
    // two Mine cases show the direction: its level 1 alone has info, so starting at 2 ends at
    // once, while starting at 1 finds the TownHall before level 0 is reached.
    const Case cases[] = {
        {"exact entry", B::Barracks, 2, B::Blacksmith, 0, true, true},
        {"exact needs the level", B::Barracks, 2, B::Blacksmith, 1, true, false},
        {"exact only at the current level", B::Barracks, 2, B::Well, 2, true, false},
        {"any level of the type", B::Barracks, 2, B::Blacksmith, 2, false, true},
        {"a lower level's prerequisite", B::Barracks, 2, B::Well, 0, false, true},
        {"the level 0 prerequisite", B::Barracks, 2, B::TownHall, 0, false, true},
        {"not needed", B::Barracks, 2, B::Houses, 0, false, false},
        {"not yet needed", B::Barracks, 0, B::Blacksmith, 0, false, false},
        {"a level without info stops the search", B::Mine, 2, B::TownHall, 1, false, false},
        {"found before the level without info", B::Mine, 1, B::TownHall, 1, false, true},
        {"type without record", 30, 0, B::TownHall, 0, false, false},
    };
    for (const Case& c : cases) {
        const Building building(c.building, c.level);
        EXPECT_EQ(Cities().BuildingRequires(&building, c.type, c.typeLevel, c.exact), c.expected) << c.name;
    }
}

TEST_F(BuildingRulesTest, UnitPrerequisitesListTheirOwnPrerequisitesToo)
{
    // Loads the rules a second time, now with a costs file that gives unit 3 a Blacksmith at level
    // 1.
    ASSERT_TRUE(Load(Schema(), "<units><unit id='3' cost='50'><building id='10' lvl='1'/></unit></units>")) << error;
    const UnitPrerequisites* record = Cities().UnitPrerequisitesOf(3);
    ASSERT_NE(record, nullptr);
    // The two lists do not overlap: required holds what the file names, all holds what those
    // buildings need in turn.
    EXPECT_EQ(record->required, (std::vector<BuildingLevel>{{B::Blacksmith, 1}}));
    EXPECT_EQ(record->all, (std::vector<BuildingLevel>{{B::Well, 2}, {B::Barracks, 1}}));
}

// Stands on the bare rules fixture, so no player or city is made and the test loads its own
// two-building schema.
class PrerequisiteCycleTest : public rulestest::RulesTest {};

TEST_F(PrerequisiteCycleTest, CollectingEndsOnACycle)
{
    Bytes s;
    s.U16(2);
    s.U8({B::Barracks, 1}).Level(0, 60, 1, {{B::Blacksmith, 0}});
    s.U8({B::Blacksmith, 1}).Level(0, 60, 1, {{B::Barracks, 0}});
    s.U16(0).U8({0});
    ASSERT_TRUE(Load(s.data, rulestest::EmptyCostsFile)) << error;
    std::vector<BuildingLevel> list;
    // Barracks 0 needs Blacksmith 0, which needs Barracks 0 again. The walk must notice the
    // repeat, and the building it started from stays out of the list. A regression here would show
    // as endless recursion and not as a failed comparison.
    CitiesManager::Instance()->CollectPrerequisites(B::Barracks, 0, list);
    EXPECT_EQ(list, (std::vector<BuildingLevel>{{B::Blacksmith, 0}}));
}

TEST(BuildingLevelLess, OrdersByTypeThenLevel)
{
    // The type decides before the level, so 1, 2 comes before 2, 0. Equal pairs are not less than
    // each other, which sorting and ordered containers require.
    EXPECT_TRUE(BuildingLevelLess({1, 2}, {2, 0}));
    EXPECT_TRUE(BuildingLevelLess({2, 0}, {2, 1}));
    EXPECT_FALSE(BuildingLevelLess({2, 1}, {2, 1}));
    EXPECT_FALSE(BuildingLevelLess({3, 0}, {2, 2}));
}

} // namespace
