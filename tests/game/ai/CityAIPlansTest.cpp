// A computer city's building plans on the economy rules: the goal it wants next, the detour a
// full city takes, and what it pulls down to make room.
#include "ai/AIPlayer.h"
#include "ai/CityAI.h"
#include "ai/CityAIManager.h"
#include "campaign/Building.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

namespace B = BuildingTypes;

class CityAIPlansTest : public citytest::EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        GameModeSettings::Instance()->SetCityManagement(true);
    }
    // The record of a new computer city with the buildings, following the plan.
    CityAI& RecordFor(std::initializer_list<BuildingLevel> buildings, u8 group, u8 choice, u8 step, u8 column = 0)
    {
        City* city = AddCity(Computer, buildings, column);
        auto* computer = dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerByNation(Computer));
        computer->GetCityAIManager()->SyncWithCities();
        CityAI* record = computer->GetCityAIManager()->FindRecord(city);
        record->SetPlan(group, choice, step);
        return *record;
    }
    static u8 LevelOf(const City& city, BuildingType type)
    {
        const Building* building = city.FindBuilding(type);
        return building ? building->Level() : 255;
    }
};

TEST_F(CityAIPlansTest, AUniqueBuildingTheNationHoldsElsewhereBecomesAFortification)
{
    // Every goal of the first step is there: the second step adds the unique building.
    CityAI& record = RecordFor({{B::TownHall, 2}, {B::Quarry, 1}, {B::Market, 2}, {B::Mine, 2}, {B::Houses, 2},
                                {B::Barracks, 2}, {B::Blacksmith, 1}},
                               0, 0, 1);
    const BuildingLevel wanted = record.NextPlannedBuilding();
    EXPECT_GE(wanted.type, B::FirstUnique);
    EXPECT_LE(wanted.type, B::LastUnique);
    EXPECT_EQ(wanted.level, 0);
    Cities().NationRecord(Computer)->uniqueBuilt = 1;
    EXPECT_EQ(record.NextPlannedBuilding(), (BuildingLevel{B::Fortification, 0}));
}

TEST_F(CityAIPlansTest, AFullWalledCityRaisesItsTownHallThroughTheQuarryFirst)
{
    // The plan wants a Market next, but every slot is used and the city has walls.
    CityAI& record = RecordFor({{B::TownHall, 1}, {B::Quarry, 0}, {B::Mine, 0}, {B::Fortification, 0},
                                {B::Houses, 0}, {B::Barracks, 0}, {B::Well, 0}, {B::Inn, 0}},
                               1, 1, 0);
    ASSERT_EQ(record.GetCity()->CountEmptySlots(), 0);
    ASSERT_EQ(record.NextPlannedBuilding(), (BuildingLevel{B::Market, 0}));
    SetTreasury(Computer, 500);
    City& city = *record.GetCity();
    record.ChooseAndStartBuilding(0);
    EXPECT_EQ(city.Task(), UpgradeTask);
    EXPECT_EQ(city.TaskSlot(), city.FindBuilding(B::Quarry)->Slot());
    EXPECT_EQ(record.Mode(), CityAIMode::Undecided) << "an order placed: the next turn chooses again";
}

TEST_F(CityAIPlansTest, WithNothingOutsideThePlanTheLastPlannedLevelGoesButNeverTheTownHall)
{
    struct Case {
        std::initializer_list<BuildingLevel> buildings;
        BuildingType lowered; // NoSlot: nothing goes
    };
    const Case cases[] = {
        {{{B::TownHall, 0}, {B::Quarry, 0}, {B::Market, 1}, {B::Mine, 0}, {B::Houses, 0}, {B::Barracks, 0}}, B::Market},
        // The town hall at level 2 is met first from the end of the list: nothing is pulled down.
        {{{B::TownHall, 2}, {B::Quarry, 0}, {B::Market, 0}, {B::Mine, 0}, {B::Houses, 0}, {B::Barracks, 0}}, B::NoSlot},
    };
    u8 column = 0;
    for (const Case& c : cases) {
        CityAI& record = RecordFor(c.buildings, 0, 0, 0, column);
        column = static_cast<u8>(column + 2);
        City& city = *record.GetCity();
        std::vector<BuildingLevel> before;
        city.BuildingLevels(before);
        record.DemolishUnplannedBuilding();
        for (const BuildingLevel& b : before) {
            const u8 now = LevelOf(city, b.type);
            if (b.type == c.lowered)
                EXPECT_TRUE(now == 255 || now < b.level) << b.type;
            else
                EXPECT_EQ(now, b.level) << b.type;
        }
    }
}

TEST_F(CityAIPlansTest, ABlockedCityIsDesignatedUnlessAnotherCityCanTakeAVault)
{
    // A full city whose next goal (a Market) costs more than the treasury can hold: its plan is blocked.
    CityAI& full = RecordFor({{B::TownHall, 1}, {B::Quarry, 0}, {B::Mine, 0}, {B::Fortification, 0},
                              {B::Houses, 0}, {B::Barracks, 0}, {B::Well, 0}, {B::Inn, 0}},
                             1, 1, 0);
    Cities().NationRecord(Computer)->treasuryCap = 0;
    full.UpdateBlocked();
    ASSERT_TRUE(full.IsBlocked());
    City* fullCity = full.GetCity();
    CityAIManager& manager =
        *dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerByNation(Computer))->GetCityAIManager();
    manager.ChooseDesignatedCity();
    EXPECT_EQ(manager.GetDesignatedCity(), fullCity) << "no city has room for a Vault";
    EXPECT_FALSE(full.VaultWanted());

    // A city with room for a Vault takes the request instead, and no city is designated.
    CityAI& roomy = RecordFor({{B::TownHall, 0}}, 0, 0, 0, 2);
    Cities().NationRecord(Computer)->treasuryCap = 0; // a new city recomputes the cap
    CityAI& fullAgain = *manager.FindRecord(fullCity);
    fullAgain.UpdateBlocked();
    ASSERT_TRUE(fullAgain.IsBlocked());
    manager.SetDesignatedCity(nullptr);
    manager.ChooseDesignatedCity();
    EXPECT_FALSE(manager.HasDesignatedCity());
    EXPECT_TRUE(roomy.VaultWanted());
    EXPECT_FALSE(fullAgain.VaultWanted());
}

TEST_F(CityAIPlansTest, FinishingAPlanStepTakesTheTurnAgainButCountsTheSummonDelayDownOnce)
{
    // Every goal of the first step stands, and a full garrison leaves building as the only choice.
    CityAI& record = RecordFor({{B::TownHall, 2}, {B::Quarry, 1}, {B::Market, 2}, {B::Mine, 2}, {B::Houses, 2},
                                {B::Barracks, 2}, {B::Blacksmith, 1}, {B::Inn, 2}},
                               0, 0, 0);
    City& city = *record.GetCity();
    for (u8 i = 0; i < 12 && !city.IsGarrisonFull(); ++i)
        Recruit(city, 2, 1);
    ASSERT_TRUE(city.IsGarrisonFull());
    SetTreasury(Computer, 5000);
    Cities().NationRecord(Computer)->treasuryCap = 60000;
    GameModeSettings::Instance()->SetDifficulty(2); // no turn skipped at random
    record.StartSummonDelay();
    const u8 delay = record.Saved().summonDelay;
    ASSERT_GE(delay, 2);
    ASSERT_EQ(record.NextPlannedBuilding().type, B::NoSlot);
    GameRandom::Seed(7);
    record.TakeTurn();
    EXPECT_EQ(record.Saved().planStep, 1) << "the finished step moved on";
    // The turn taken again made room for the new step's unique building and ordered it.
    EXPECT_EQ(city.FindBuilding(B::Inn), nullptr);
    EXPECT_TRUE(city.HasTask());
    EXPECT_GE(city.TaskBuilding(), B::FirstUnique);
    EXPECT_LE(city.TaskBuilding(), B::LastUnique);
    EXPECT_EQ(record.Saved().summonDelay, delay - 1) << "one turn, one count";
}

TEST_F(CityAIPlansTest, AForcedBuildingWithNoSlotInReachIsNotPlaced)
{
    // A level-1 town hall reaches slots 0 to 6, all used; only slot 7 is empty.
    CityAI& record = RecordFor({{B::TownHall, 1}, {B::Quarry, 0}, {B::Mine, 0}, {B::Fortification, 0},
                                {B::Houses, 0}, {B::Barracks, 0}, {B::Well, 0}, {B::EmptyBuildingSlot, 0}},
                               1, 1, 0);
    City& city = *record.GetCity();
    ASSERT_EQ(city.CountEmptySlots(), 1);
    ASSERT_EQ(city.RandomFreeSlot(), City::NoSlot);
    ASSERT_EQ(record.NextPlannedBuilding(), (BuildingLevel{B::Market, 0}));
    std::vector<BuildingLevel> before;
    city.BuildingLevels(before);
    record.ChooseAndStartBuilding(1);
    std::vector<BuildingLevel> after;
    city.BuildingLevels(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(city.BuildingAt(7)->Type(), B::EmptyBuildingSlot);
}

TEST_F(CityAIPlansTest, WithStablesTheBlacksmithRisesToTheTopBeforeThePlanMovesOn)
{
    // Every goal of the plan's last step stands; the Armoury there when the record is made puts the
    // Stables first among the unit buildings, then gives way to Stables at the top level.
    CityAI& record = RecordFor({{B::TownHall, 2}, {B::Mine, 2}, {B::Fortification, 2}, {B::Houses, 2},
                                {B::Barracks, 2}, {B::Market, 2}, {B::Blacksmith, 1}, {B::Armoury, 0}},
                               1, 1, 1);
    City& city = *record.GetCity();
    const u8 slot = city.FindBuilding(B::Armoury)->Slot();
    city.DemolishBuilding(B::Armoury, false);
    city.SetBuilding(B::Stables, slot);
    city.UpgradeBuilding(slot);
    city.UpgradeBuilding(slot);
    ASSERT_EQ(record.NextPlannedBuilding().type, B::NoSlot) << "every planned goal stands";
    SetTreasury(Computer, 5000);
    Cities().NationRecord(Computer)->treasuryCap = 60000;

    record.ChooseAndStartBuilding(0);
    EXPECT_FALSE(record.PlanFinished()) << "the Blacksmith comes first";
    EXPECT_EQ(city.Task(), UpgradeTask);
    EXPECT_EQ(city.TaskSlot(), city.FindBuilding(B::Blacksmith)->Slot());

    // With the Blacksmith at the top the last step is done.
    city.CancelTask();
    city.UpgradeBuilding(city.FindBuilding(B::Blacksmith)->Slot());
    record.ChooseAndStartBuilding(0);
    EXPECT_TRUE(record.PlanFinished());
}

TEST_F(CityAIPlansTest, BesideAUnitBuildingTheWeakestClassIsNotRecruited)
{
    CityAI& record = RecordFor({{B::TownHall, 0}, {B::Barracks, 2}, {B::Blacksmith, 0}, {B::Armoury, 0}}, 0, 0, 0);
    std::vector<UnitTypeId> offered;
    record.GetCity()->RecruitableUnitTypes(offered, false, false);
    ASSERT_TRUE(std::any_of(offered.begin(), offered.end(), [](UnitTypeId t) { return UnitTypeClass(t) == 0; }));
    std::set<UnitTypeId> chosen;
    for (u32 seed = 1; seed <= 40; ++seed) {
        GameRandom::Seed(seed);
        chosen.insert(record.ChooseUnitToRecruit(0));
    }
    EXPECT_GE(chosen.size(), 2u) << "the draw picks among the candidates";
    for (const UnitTypeId t : chosen) {
        EXPECT_NE(std::find(offered.begin(), offered.end(), t), offered.end()) << t;
        EXPECT_NE(UnitTypeClass(t), 0u) << t;
    }
}

} // namespace
