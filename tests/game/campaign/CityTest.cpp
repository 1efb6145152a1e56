/*
 * Builds cities from short building lists, owned by a human or a computer player, and checks the
 * numbers they derive: slots, growth, income, caps, invested value and upkeep. Most cities start
 * through AddCity; those needing an exact slot layout build a spec by hand and register the City
 * themselves. A second group attaches a recording panel object to a city and compares the calls it
 * receives, in order. A city counts its screen as open while panels are attached, so that group
 * attaches them, acts, then detaches them.
 */
#include "CityFixtures.h"
#include "core/GameRandom.h"
#include "RecordingCityPanels.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

namespace {
namespace B = BuildingTypes;
using citytest::EconomyTest;

class CityTest : public EconomyTest {};

TEST_F(CityTest, TownHallLevelOpensSlotsSixAndSeven)
{
    struct Case {
        u8 level;
        u8 slots;
    };
    // The town hall takes slot 0 itself, so one slot fewer is empty than exists: level 0 gives 6
    // slots and 5 empty ones. Level 1 opens slot 6 and level 2 opens slot 7 as well. A slot not
    // yet opened must read as null, while an opened one holds an EmptyBuildingSlot building.
    for (const Case c : {Case{0, 6}, Case{1, 7}, Case{2, 8}}) {
        City* city = AddCity(Human, {{B::TownHall, c.level}});
        EXPECT_EQ(city->SlotCountValue(), c.slots) << "level " << int(c.level);
        EXPECT_EQ(city->CountEmptySlots(), c.slots - 1);
        for (u8 slot : {u8{6}, u8{7}}) {
            const Building* building = city->BuildingAt(slot);
            EXPECT_EQ(building != nullptr, slot < c.slots);
            if (building) {
                EXPECT_EQ(building->Type(), B::EmptyBuildingSlot);
            }
        }
    }
    // Raising the town hall opens the next slot.
    City* city = AddCity(Human, {{B::TownHall, 0}});
    city->UpgradeBuilding(0);
    EXPECT_EQ(city->SlotCountValue(), 7);
    ASSERT_NE(city->BuildingAt(6), nullptr);
}

TEST_F(CityTest, NoSlotLeavesTheSlotOutAndFindBuildingPrefersTheHigherSlot)
{
    auto spec = citytest::Spec({{B::TownHall, 0}, {B::Houses, 0}, {B::Houses, 2}});
    // Entries fill slots from 0, so the two Houses sit in slots 1 and 2. Marking slot 3 NoSlot
    // removes it altogether instead of leaving it empty: 6 - 1 = 5 slots, with 0, 1 and 2 built
    // and 4 and 5 empty.
    spec[3] = {B::NoSlot, 0};
    City* city = new City("C", Human, spec, {}, nullptr);
    Cities().AddCity(Human, city, {0, 0});
    EXPECT_EQ(city->BuildingAt(3), nullptr);
    EXPECT_EQ(city->SlotCountValue(), 5);
    EXPECT_EQ(city->CountEmptySlots(), 2);
    EXPECT_EQ(city->BuiltCount(), 3);
    ASSERT_NE(city->FindBuilding(B::Houses), nullptr);
    EXPECT_EQ(city->FindBuilding(B::Houses)->Slot(), 2);
    EXPECT_EQ(city->Growth(), 5) << "the Houses in the higher slot count";
    EXPECT_EQ(city->BuildingAt(8), nullptr) << "a slot above 7";
}

TEST_F(CityTest, RandomFreeSlotDrawsOnlyWhereASlotIsFree)
{
    GameRandom::Seed(7);
    // Six buildings fill slots 0 to 5, which is all a level 0 town hall opens.
    City* full = AddCity(Human, {{B::TownHall, 0}, {B::Houses, 0}, {B::Well, 0}, {B::Inn, 0}, {B::Market, 0},
                                  {B::Mine, 0}});
    // Comparing the generator state shows that the early answer consumes no random number. A
    // needless draw would shift every later random result of a seeded game.
    const GameRandom::State before = GameRandom::GetState();
    EXPECT_EQ(full->RandomFreeSlot(), City::NoSlot);
    EXPECT_EQ(GameRandom::GetState(), before) << "no draw for a fully built city";

    City* city = AddCity(Human, {{B::TownHall, 2}, {B::Houses, 0}});
    for (int i = 0; i < 50; ++i) {
        const u8 slot = city->RandomFreeSlot();
        // The assertion has to stop the test before the next line, since BuildingAt returns null
        // for a slot outside the range and the result is dereferenced there.
        ASSERT_LT(slot, City::SlotCount);
        EXPECT_EQ(city->BuildingAt(slot)->Type(), B::EmptyBuildingSlot);
    }
    // Without a town hall the draw covers slots 0..5; an empty slot 7 is out of reach.
    auto spec = citytest::Spec({{B::Houses, 0}, {B::Well, 0}, {B::Inn, 0}, {B::Market, 0}, {B::Mine, 0},
                                {B::Vault, 0}});
    // Slots 0 to 5 are all built here, and slot 7 is the one explicitly made empty. Only a draw
    // that reached past slot 5 could return it, so NoSlot proves the limit.
    spec[7] = {B::EmptyBuildingSlot, 0};
    City* noHall = new City("C", Human, spec, {}, nullptr);
    Cities().AddCity(Human, noHall, {1, 1});
    EXPECT_EQ(noHall->PopulationCap(), 25);
    EXPECT_EQ(noHall->RandomFreeSlot(), City::NoSlot);
}

// The values a city derives from its buildings.
TEST_F(CityTest, ValuesFollowTheBuildings)
{
    struct Case {
        const char* name;
        std::initializer_list<BuildingLevel> buildings;
        u8 cap;
        u8 growth;
        u8 baseIncome;
        f32 perPopulation;
        u8 reduction;
        u8 bonusAll;
        i16 income; // population 20, empty garrison
    };
    // With these computer cities the income is base income plus population times the rate: for
    // mine 1 with houses 2, 50 + 20 x 1.5 = 80. The mine alone keeps the base at 5, giving 5 + 30
    // = 35. Effects need not grow with level: quarry 1 cuts build time by 2, quarry 2 by nothing.
    // In the last row the Castle sits in the higher slot and the result equals that of the Castle
    // alone.
    const Case cases[] = {
        {"town hall 1 alone", {{B::TownHall, 1}}, 50, 0, 5, 1.0f, 0, 0, 25},
        {"houses 1, well 2", {{B::TownHall, 0}, {B::Houses, 1}, {B::Well, 2}}, 45, 4, 5, 1.0f, 0, 0, 25},
        {"mine 1, houses 2", {{B::TownHall, 0}, {B::Houses, 2}, {B::Mine, 1}}, 25, 5, 50, 1.5f, 0, 0, 80},
        {"mine 1 alone", {{B::TownHall, 0}, {B::Mine, 1}}, 25, 0, 5, 1.5f, 0, 0, 35},
        {"quarry 1", {{B::TownHall, 0}, {B::Quarry, 1}}, 25, 0, 5, 1.0f, 2, 0, 25},
        {"quarry 2", {{B::TownHall, 0}, {B::Quarry, 2}}, 25, 0, 5, 1.0f, 0, 0, 25},
        {"unique 0", {{B::TownHall, 0}, {B::Castle, 0}}, 45, 0, 5, 2.0f, 0, 0, 45},
        {"unique 2", {{B::TownHall, 0}, {B::Castle, 2}}, 85, 0, 5, 1.0f, 0, 1, 25},
        {"two unique", {{B::TownHall, 0}, {B::IshtarGate, 2}, {B::Castle, 0}}, 45, 0, 5, 2.0f, 0, 0, 45},
    };
    for (const Case& c : cases) {
        City* city = AddCity(Computer, c.buildings);
        EXPECT_EQ(city->PopulationCap(), c.cap) << c.name;
        EXPECT_EQ(city->Growth(), c.growth) << c.name;
        EXPECT_EQ(city->BaseIncome(), c.baseIncome) << c.name;
        EXPECT_FLOAT_EQ(city->IncomePerPopulation(), c.perPopulation) << c.name;
        EXPECT_EQ(city->BuildTimeReduction(), c.reduction) << c.name;
        EXPECT_EQ(city->UnitBonusAll(), c.bonusAll) << c.name;
        EXPECT_EQ(city->Income(), c.income) << c.name;
    }
}

TEST_F(CityTest, IncomeTruncatesEachWholeNumberInSinglePrecision)
{
    City* city = AddCity(Computer, {{B::TownHall, 0}});
    Recruit(*city, 1, 3);
    // The products are 33 x 0.5 = 16.5, cut to 16, 3 x 6 = 18 and 33 x 1.5 = 49.5, cut to 49. With
    // the 5 they sum to 88, and 88 x 1.1 = 96.8 is cut to 96. Truncating only at the end would
    // give 89 x 1.1 = 97.9 and so 97, which is how the test tells the two apart.
    city->SetIncomeValues(33, 0.5f, 6, 1.5f, 5, 1.1f);
    EXPECT_EQ(city->Income(), 96) << "whole((16 + 18 + 49 + 5) x 1.1)";
}

TEST_F(CityTest, PopulationGrowsByGrowthAndBaseGrowthUpToTheCap)
{
    City* city = AddCity(Human, {{B::TownHall, 0}, {B::Houses, 0}});
    EXPECT_EQ(city->Population(), 20);
    // Each call adds 3 here, so the second would reach 26 and is held at the cap of 25.
    city->GrowPopulation();
    EXPECT_EQ(city->Population(), 23);
    city->GrowPopulation();
    EXPECT_EQ(city->Population(), 25) << "held at the cap";
    // The cap limits growth only. A population already above it must not be pulled down to 25.
    city->SetPopulation(40);
    city->GrowPopulation();
    EXPECT_EQ(city->Population(), 40) << "above the cap nothing changes";
}

TEST_F(CityTest, TreasuryCapInvestedValueAndUpkeepBase)
{
    struct Case {
        std::initializer_list<BuildingLevel> buildings;
        u16 cap;
    };
    // The Vault replaces the basic cap of 120 and needs no town hall to do so.
    for (const Case& c : {Case{{{B::TownHall, 0}}, 120}, Case{{{B::Vault, 0}}, 300}, Case{{{B::Vault, 1}}, 600},
                          Case{{{B::Vault, 2}}, 1000}})
        EXPECT_EQ(AddCity(Human, c.buildings)->TreasuryCap(), c.cap);

    City* human = AddCity(Human, {{B::TownHall, 0}, {B::Houses, 2}});
    // The town hall adds 100 and Houses 40, 60 and 100 for levels 0, 1 and 2. Upkeep takes just
    // the 100 of the level now standing. A computer city has the same invested value but an upkeep
    // base of 0.
    EXPECT_EQ(human->InvestedValue(), 100 + 40 + 60 + 100) << "every level built counts";
    EXPECT_EQ(human->BuildingUpkeepBase(), 100 + 100) << "the current levels only";
    City* computer = AddCity(Computer, {{B::TownHall, 0}, {B::Houses, 2}});
    EXPECT_EQ(computer->InvestedValue(), 300);
    EXPECT_EQ(computer->BuildingUpkeepBase(), 0);
}

TEST_F(CityTest, FortificationLevelAndUniqueBuilding)
{
    EXPECT_EQ(AddCity(Human, {{B::Fortification, 0}})->FortificationLevel(), 0);
    EXPECT_EQ(AddCity(Human, {{B::Fortification, 2}})->FortificationLevel(), 2);
    EXPECT_FALSE(AddCity(Human, {{B::TownHall, 0}})->HasUniqueBuilding());
    EXPECT_TRUE(AddCity(Human, {{B::Palace, 0}})->HasUniqueBuilding());
}

} // namespace

namespace {
// Records what the city asks of the city screen's panels.
struct RecordingPanels : RecordingCityPanels {
    void HideCurrentPanel() override { calls.push_back("hide"); }
    void OpenEconomyBuildingList() override { calls.push_back("economy"); }
    void OpenStablesUnitList() override { calls.push_back("stables"); }
    // Flattens the arguments into one string, so a single vector comparison checks type, flag,
    // extra value and call order together.
    void ShowBuilding(Building* building, bool next, u32 extra) override
    {
        calls.push_back("building " + std::to_string(building->Type()) + (next ? " next " : " ") +
                        std::to_string(extra));
    }
    std::vector<std::string> calls;
};

class CityScreenSupportTest : public citytest::EconomyTest {};

TEST_F(CityScreenSupportTest, MenuChoicesReachThePanelsOnlyWhileTheScreenIsOpen)
{
    City* city = AddCity(Human, {{B::TownHall, 0}, {B::Houses, 1}, {B::Vault, 0}});
    Building* houses = city->FindBuilding(B::Houses);
    const std::vector<BuildingMenuOption> options = houses->MenuOptions();
    // No panels are attached yet, so both calls must pass quietly and leave the screen closed.
    RunMenuHover(*houses, options[0]);
    RunMenuAction(*city->BuildingAt(3), {11, false, false, u"", 0, MenuAction::EconomyList});
    EXPECT_FALSE(city->IsScreenOpen());

    RecordingPanels panels;
    city->AttachPanels(&panels);
    EXPECT_TRUE(city->IsScreenOpen());
    // The first option shows the Houses with the next flag set, the second shows them without it
    // and with extra value 1.
    RunMenuHover(*houses, options[0]);
    RunMenuHover(*houses, options[1]);
    RunMenuAction(*city->BuildingAt(3), {11, false, false, u"", 0, MenuAction::EconomyList});
    city->OpenUnitList(2);
    city->OpenUnitList(7);
    city->HideInfoPanel();
    EXPECT_EQ(panels.calls, (std::vector<std::string>{"building 1 next 0", "building 1 1", "economy", "stables",
                                                       "hide"}));
    // An empty treasury makes the 69 exactly what demolishing the Houses pays back. Their two
    // levels count 40 + 60 as invested value, so the refund is only a part of it.
    SetTreasury(Human, 0);
    city->DemolishSlot(1);
    EXPECT_EQ(Treasury(Human), 69);
    EXPECT_TRUE(city->IsHintVisible()) << "the hint line describes the selected building again";
    // The panels object is local to this test, so the city is detached before it is destroyed.
    city->AttachPanels(nullptr);
    EXPECT_FALSE(city->IsScreenOpen());
}

TEST(CitySlotPlaces, SlotsAboveSevenHaveNoPlace)
{
    const Ostrel::Vector2 none = City::SlotScreenPosition(8);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    const Ostrel::Vector2 first = City::SlotScreenPosition(0);
    EXPECT_GT(first.x, 0.0f);
    // A plain TEST has no fixture to tear down the layer manager, so it is deleted here and cannot
    // carry over into the next test.
    GLayerManager::DeleteInstance();
}
} // namespace
