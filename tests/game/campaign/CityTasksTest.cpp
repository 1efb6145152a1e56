/*
 * Gives cities orders, runs their turns and checks what the orders cost, how long they take and
 * what a cancel, a capture or a demolition gives back. An order is paid when it starts,
 * City::OnTurn moves it on, and a repeated recruitment pays for its next unit as it goes. Gold
 * belongs to the nation and not to the city, so tests set the treasury after building their cities
 * and before the step they measure. The last test instead runs whole nations through CitiesManager
 * with random orders and checks only what must hold after every turn.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/CityRecord.h"
#include "core/GameRandom.h"
#include "screens/CampaignMapScreen.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
namespace B = BuildingTypes;
using citytest::EconomyTest;

class CityTasksTest : public EconomyTest {
protected:
    // A human city with a town hall, Houses and free slots, and 100 gold.
    City* HumanCity(std::initializer_list<BuildingLevel> more = {})
    {
        // Further buildings go into slots 2, 3 and so on: the loop takes b by reference, so its
        // distance from more.begin() is its index. A list of Fortification and Vault fills slots 2
        // and 3. Just the type is passed on, so a test that needs a higher level calls
        // UpgradeBuilding.
        City* city = AddCity(Human, {{B::TownHall, 0}, {B::Houses, 0}});
        for (const BuildingLevel& b : more)
            city->SetBuilding(b.type, static_cast<u8>(2 + (&b - more.begin())));
        // Set last, so the sums in each test start from exactly 100.
        SetTreasury(Human, 100);
        return city;
    }
    // The turns run on the city alone, not through CitiesManager, so no income mixes with the gold
    // that the tasks take and return.
    static void Turns(City& city, int n)
    {
        for (int i = 0; i < n; ++i)
            city.OnTurn();
    }
};

TEST_F(CityTasksTest, CancellingRefundsAllInTheTurnOfTheOrderAndThen70Percent)
{
    struct Case {
        const char* name;
        std::function<void(City&)> order;
        u16 cost;
        // The share is cut to whole gold: 60 gives 41.99... and so 41, and 50 gives 34.99... and
        // so 34.
        u16 laterRefund;
    };
    const Case cases[] = {
        // 0.699999988 x 30 = 20.99...
        {"construction", [](City& c) { c.OrderConstruction(B::Well, 3); }, 30, 20},
        {"upgrade", [](City& c) { c.StartUpgrade(c.FindBuilding(B::Houses), false); }, 60, 41},
        {"recruitment", [](City& c) { c.OrderRecruitment(8); }, 50, 34},
    };
    for (const Case& c : cases) {
        // Each order takes at least two turns, so after one turn it is still running and can be
        // cancelled. Every pass gets a new city and a treasury set back to 100.
        for (int turns : {0, 1}) {
            City* city = HumanCity();
            c.order(*city);
            ASSERT_TRUE(city->HasTask()) << c.name;
            EXPECT_EQ(Treasury(Human), 100 - c.cost) << c.name;
            Turns(*city, turns);
            // Read after the turns and just before the cancel, so only the cancel can account for
            // the difference.
            const u8 population = city->Population();
            city->CancelTask();
            EXPECT_FALSE(city->HasTask());
            // The Well leaves 70 gold. Cancelled at once it gives 30 back, making 100; one turn
            // later it gives 20, making 90.
            EXPECT_EQ(Treasury(Human), 100 - c.cost + (turns == 0 ? c.cost : c.laterRefund))
                << c.name << " after " << turns << " turns";
            if (city->TaskUnit() == 8) {
                EXPECT_EQ(city->Population(), population + 10) << "the population comes back in full";
            }
        }
    }
}

TEST_F(CityTasksTest, TasksFinishAfterTheirTimeLessTheQuarrysTurns)
{
    struct Case {
        const char* name;
        u8 quarry; // 99: none
        BuildingType type;
        u8 turns;
    };
    // Houses take 2 turns, and the level-0 Quarry brings them down to 1. Barracks take 1 turn
    // already, and the level-1 Quarry does not push that to 0: a task lasts at least one turn.
    for (const Case& c : {Case{"no quarry", 99, B::Houses, 2}, Case{"quarry 0", 0, B::Houses, 1},
                          Case{"quarry 1 on a one-turn building", 1, B::Barracks, 1}}) {
        City* city = c.quarry == 99 ? AddCity(Human, {{B::TownHall, 0}})
                                    : AddCity(Human, {{B::TownHall, 0}, {B::Quarry, c.quarry}});
        SetTreasury(Human, 100);
        // Slot 4 is free in all three cities, which use at most slots 0 and 1.
        city->OrderConstruction(c.type, 4);
        EXPECT_EQ(city->TaskDuration(), c.turns) << c.name;
        Turns(*city, c.turns);
        EXPECT_FALSE(city->HasTask()) << c.name;
        ASSERT_NE(city->BuildingAt(4), nullptr);
        EXPECT_EQ(city->BuildingAt(4)->Type(), c.type) << c.name;
    }
    City* city = HumanCity();
    city->StartUpgrade(city->FindBuilding(B::Houses), false);
    // This city has no Quarry, so the upgrade needs its full two turns.
    Turns(*city, 2);
    EXPECT_EQ(city->FindBuilding(B::Houses)->Level(), 1);
    EXPECT_EQ(city->Growth(), 3) << "the values follow the finished upgrade";
    // With no task left, the name is this placeholder and not an empty string.
    EXPECT_EQ(city->TaskName(), u"<<invalid tta>>");
}

// Each repeated unit is paid when the repetition starts it, also when it must wait for room, so a
// cancel while it waits gives back what was paid.
TEST_F(CityTasksTest, ARepeatedRecruitmentPaysEachUnitOnce)
{
    City* city = HumanCity();
    Recruit(*city, 1, 4);
    // Unit 3 costs 30 gold and 5 people. The gold covers four of them, the fifth to the eighth
    // unit, and falls 120, 90, 60, 30, 0; 25 people are enough for all four, so only the full
    // garrison makes the recruitment wait.
    city->SetPopulation(25);
    SetTreasury(Human, 120);
    city->StartRecruitment(3, true, false);
    EXPECT_EQ(Treasury(Human), 90);
    Turns(*city, 1); // the fifth unit joins; the sixth is paid and trains
    EXPECT_EQ(city->GarrisonSize(), 5);
    EXPECT_EQ(Treasury(Human), 60);
    Turns(*city, 1); // the sixth joins; the seventh is paid and waits for room
    EXPECT_EQ(city->GarrisonSize(), 6);
    EXPECT_EQ(Treasury(Human), 30);
    EXPECT_TRUE(city->RecruitWaits());
    Turns(*city, 2);
    EXPECT_TRUE(city->RecruitWaits());
    EXPECT_EQ(Treasury(Human), 30) << "waiting costs nothing more";
    // Turns spent waiting for room do not count as training.
    EXPECT_EQ(city->TaskProgress(), 0);

    // Room again: it resumes unpaid (it was paid) and finishes in the same step.
    city->RemoveGarrisonUnits({city->Garrison()->Units()[0]});
    Turns(*city, 1);
    EXPECT_EQ(city->GarrisonSize(), 6);
    EXPECT_EQ(Treasury(Human), 0) << "the next one is paid";
    EXPECT_TRUE(city->RecruitWaits());
    const u8 population = city->Population();
    city->CancelTask();
    EXPECT_EQ(Treasury(Human), 30) << "the waiting unit was paid and is refunded";
    EXPECT_EQ(city->Population(), population + 5);
    EXPECT_FALSE(city->RecruitWaits());
}

// Without the gold or the population for its next unit a repetition waits, unpaid and without
// advancing, and starts the unit (paying then) in the first turn step that can pay; a cancel
// while it waits gives nothing back, and a save made then holds no task.
TEST_F(CityTasksTest, ARepetitionWaitsUnpaidForMeansAndPaysWhenItResumes)
{
    struct Case {
        const char* name;
        std::function<void(City&)> shortOfMeans;
        std::function<void(City&)> meansBack;
    };
    // The means given back cover exactly one unit: 40 gold leaves 10, too little for the next 30,
    // and 5 people leave none. In the population case the gold only goes from 70 to 40, so the
    // lack of people alone holds up the next unit.
    const Case cases[] = {
        {"gold", [this](City&) { SetTreasury(Human, 10); }, [this](City&) { SetTreasury(Human, 40); }},
        {"population", [](City& c) { c.SetPopulation(0); }, [](City& c) { c.SetPopulation(5); }},
    };
    for (const Case& c : cases) {
        City* city = HumanCity();
        city->StartRecruitment(3, true, false);
        c.shortOfMeans(*city);
        // The first unit was paid when the recruitment started, before the means were taken away,
        // so it still joins. From here on the gold must not move.
        const u16 gold = Treasury(Human);
        Turns(*city, 2);
        EXPECT_EQ(city->GarrisonSize(), 1) << c.name << ": the first unit joins, the next waits";
        EXPECT_TRUE(city->HasTask()) << c.name << ": the repetition does not end";
        EXPECT_TRUE(city->RecruitWaits() && city->RecruitWaitsUnpaid()) << c.name;
        EXPECT_EQ(city->TaskProgress(), 0) << c.name;
        EXPECT_EQ(Treasury(Human), gold) << c.name << ": nothing is taken while it waits";

        // Means for one unit: it is paid, starts and joins in one step, and the next one waits.
        c.meansBack(*city);
        const u16 goldBack = Treasury(Human);
        Turns(*city, 1);
        EXPECT_EQ(city->GarrisonSize(), 2) << c.name;
        EXPECT_EQ(Treasury(Human), goldBack - 30) << c.name;
        ASSERT_TRUE(city->RecruitWaitsUnpaid()) << c.name;
        // The record has no field for an unpaid wait, so the task is left out of it, while the
        // city itself keeps the task until CancelTask.
        const CityRecord record = CityRecord::Of(*city);
        EXPECT_EQ(record.task, static_cast<u32>(NoTask)) << c.name << ": saved without the unpaid unit";
        EXPECT_FALSE(record.repeatRecruit) << c.name;
        const u16 before = Treasury(Human);
        const u8 people = city->Population();
        city->CancelTask();
        EXPECT_FALSE(city->HasTask()) << c.name;
        EXPECT_EQ(Treasury(Human), before) << c.name << ": a cancel refunds nothing it has not taken";
        EXPECT_EQ(city->Population(), people) << c.name;
    }
}

TEST_F(CityTasksTest, AComputerRecruitmentNeverRepeats)
{
    City* city = AddCity(Computer, {{B::TownHall, 0}});
    SetTreasury(Computer, 100);
    ASSERT_TRUE(city->OrderRecruitmentForComputer(3));
    EXPECT_TRUE(city->RecruitOrderedByComputer());
    // Asking for a repetition has no effect on an order the computer gave. After one turn the unit
    // has joined and the task and both marks are gone.
    city->OnRecruitRepeat();
    Turns(*city, 1);
    EXPECT_EQ(city->GarrisonSize(), 1);
    EXPECT_FALSE(city->HasTask());
    EXPECT_FALSE(city->RecruitRepeats());
    EXPECT_FALSE(city->RecruitOrderedByComputer());
}

TEST_F(CityTasksTest, RecruitsGainExperienceFromTheWalls)
{
    struct Case {
        u8 walls; // 99: none
        u8 experience;
    };
    // Level-0 walls give no more than having none; the gain starts at level 1.
    for (const Case c : {Case{99, 0}, Case{0, 0}, Case{1, 2}, Case{2, 5}}) {
        City* city = c.walls == 99 ? AddCity(Human, {{B::TownHall, 0}})
                                   : AddCity(Human, {{B::TownHall, 0}, {B::Fortification, c.walls}});
        SetTreasury(Human, 100);
        city->OrderRecruitment(3);
        Turns(*city, 1);
        ASSERT_EQ(city->GarrisonSize(), 1);
        EXPECT_EQ(city->Garrison()->Units()[0]->experience, c.experience) << "walls " << int(c.walls);
        // Walls change the experience only, and every recruit joins with strength 10.
        EXPECT_EQ(city->Garrison()->Units()[0]->strength, 10);
    }
}

TEST_F(CityTasksTest, OrdersNeedAFreeSlotAndAnUnlockedCity)
{
    // Six buildings fill all six slots of the city, so an upgrade is possible but a construction
    // is not.
    City* full = AddCity(Computer, {{B::TownHall, 0}, {B::Houses, 0}, {B::Well, 0}, {B::Inn, 0}, {B::Market, 0},
                                    {B::Quarry, 0}});
    SetTreasury(Computer, 120);
    BuildingLevelSet levels(BuildingLevelLess);
    // With true the full city yields nothing at all, not even upgrades. With false, below, the
    // same city lists the next level of its Houses as well as new buildings.
    full->BuildableLevels(levels, true);
    EXPECT_TRUE(levels.empty()) << "no free slot, although upgrades are affordable";
    EXPECT_TRUE(full->HasUpgradableBuilding());
    EXPECT_TRUE(full->HasPossibleOrder());
    full->BuildableLevels(levels, false);
    EXPECT_TRUE(levels.count({B::Houses, 1}));
    EXPECT_TRUE(levels.count({B::Castle, 0})) << "the nation's own unique building";
    EXPECT_FALSE(levels.count({B::Palace, 0}));

    ASSERT_TRUE(full->OrderRecruitmentForComputer(3));
    // There is no free slot, so the order is turned down before the running recruitment is
    // touched.
    EXPECT_FALSE(full->OrderConstructionForComputer(B::Blacksmith));
    EXPECT_EQ(full->Task(), RecruitmentTask) << "a failed order cancels nothing";
    // An order that can be carried out replaces the running task: the recruitment's price comes
    // back first and the upgrade's 60 is then taken from the full 120.
    ASSERT_TRUE(full->OrderUpgradeForComputer(B::Houses));
    EXPECT_EQ(full->Task(), UpgradeTask);
    EXPECT_EQ(Treasury(Computer), 120 - 60) << "the recruitment was refunded in full";

    City* city = AddCity(Computer, {{B::TownHall, 0}}, 1);
    // The city goes to the nation that already owns it, which serves here to lock it. The lock
    // lasts until its next turn, after which the same construction order is accepted.
    Cities().TransferCity(Computer, city, false, false, true);
    EXPECT_FALSE(city->OrderConstructionForComputer(B::Houses));
    EXPECT_FALSE(city->OrderRecruitmentForComputer(3));
    EXPECT_FALSE(city->CanRecruitUnit(3));
    EXPECT_FALSE(city->HasPossibleOrder());
    Turns(*city, 1);
    EXPECT_TRUE(city->OrderConstructionForComputer(B::Houses));
    EXPECT_FALSE(city->OrderRecruitmentForComputer(30)) << "a unit type outside 0..27";
}

TEST_F(CityTasksTest, OrdersOutsideTheCityOrTheRulesAreRefused)
{
    City* city = HumanCity();
    // Slot 8 is the first after 0 to 7, and unit 28 the first after 0 to 27. Each bad order is
    // dropped before it is paid, so the treasury stays at 100.
    city->StartConstruction(B::Houses, 8, false);
    city->StartConstruction(30, 3, false);
    city->StartConstruction(B::NoSlot, 3, false);
    city->StartRecruitment(28, false, false);
    city->StartRecruitment(-1, false, false);
    city->StartUpgrade(nullptr, false);
    EXPECT_FALSE(city->HasTask());
    EXPECT_EQ(Treasury(Human), 100);
    // These change slots directly, without an order or a price, and must ignore a slot outside the
    // city too. The count stays at the town hall and the Houses.
    city->SetBuilding(B::Houses, 8);
    city->UpgradeBuilding(9);
    city->DemolishSlot(12);
    EXPECT_EQ(city->BuiltCount(), 2);
    EXPECT_FALSE(city->CanRecruitUnit(29));
}

TEST_F(CityTasksTest, ACapturedCitysTaskIsRefundedToItsNewOwner)
{
    // Each nation also has a city that does not change hands, so the human nation still owns one
    // after the capture.
    AddCity(Computer, {{B::TownHall, 0}}, 5);
    AddCity(Human, {{B::TownHall, 0}}, 6);
    City* city = HumanCity();
    city->OrderConstruction(B::Well, 3);
    SetTreasury(Computer, 0);
    Cities().TransferCity(Computer, city, true, false, false);
    EXPECT_FALSE(city->HasTask());
    // The 30 gold for the Well stays lost to the human nation. The computer nation gets it back in
    // full, from 0 to 30, because the order was given in this same turn.
    EXPECT_EQ(Treasury(Human), 70);
    EXPECT_EQ(Treasury(Computer), 30);
    ASSERT_FALSE(AIManager::Instance()->Notices().empty());
}

TEST_F(CityTasksTest, UniqueBuildingsOnePerNationAlsoWhileBuilding)
{
    City* city = AddCity(Computer, {{B::TownHall, 0}});
    SetTreasury(Computer, 120);
    city->SetBuilding(B::Vault, 1);
    SetTreasury(Computer, 300);
    // The flag is set when the construction is ordered and not when it finishes, so a second
    // unique building is ruled out in the meantime.
    ASSERT_TRUE(city->OrderConstructionForComputer(B::Castle));
    EXPECT_TRUE(Cities().UniqueBuilt(Computer));
    // Both updates work the flags out anew. No unique building stands yet, so the running
    // construction has to count for the flag to survive; once it is cancelled, the flag goes.
    Cities().RecomputeTreasuryCaps();
    Cities().UpdateUniqueBuildingFlags();
    EXPECT_TRUE(Cities().UniqueBuilt(Computer)) << "a computer nation raising one keeps its flag";
    city->CancelTask();
    EXPECT_FALSE(Cities().UniqueBuilt(Computer));
}

TEST_F(CityTasksTest, DemolitionRefundsSeventyPercentOfTheLevels)
{
    City* city = HumanCity({{B::Fortification, 0}, {B::Vault, 0}});
    city->UpgradeBuilding(2);
    ASSERT_EQ(city->FindBuilding(B::Fortification)->Level(), 1);
    // Starting from an empty treasury, the gold afterwards is the refund alone.
    SetTreasury(Human, 0);
    city->DemolishSlot(2);
    // The prices of both levels are added before the share is taken, so the fraction is cut once:
    // 146.99... becomes 146.
    EXPECT_EQ(Treasury(Human), 146) << "0.699999988 x (90 + 120)";
    EXPECT_EQ(city->FortificationLevel(), 0);
    EXPECT_EQ(city->BuildingAt(2)->Type(), B::EmptyBuildingSlot);

    City* computer = AddCity(Computer, {{B::TownHall, 0}, {B::Houses, 2}, {B::Vault, 0}}, 1);
    SetTreasury(Computer, 0);
    EXPECT_TRUE(computer->DemolishBuilding(B::Houses, true));
    // Here each level's share is cut before adding. The level-1 Houses cost 60 and give 41.99...,
    // counted as 41, so the total can be lower than one share of the summed prices.
    EXPECT_EQ(Treasury(Computer), 69 + 41 + 27) << "each level by itself";
    EXPECT_EQ(computer->BuildingAt(1)->Type(), B::EmptyBuildingSlot);
    EXPECT_FALSE(computer->DemolishBuilding(B::Houses, true));
}

TEST_F(CityTasksTest, TheEndOfTurnIsOfferedAgainOnceACityBecameIdle)
{
    CampaignMapScreen screen;
    PlayersManager* players = PlayersManager::Instance();
    players->SetCampaignScreen(&screen);
    Player* human = players->PlayerByNation(Human);
    City* city = HumanCity();
    city->OrderConstruction(B::Well, 3);
    // The second check finds nothing new and must not repeat the offer.
    players->CheckAllMovesDone(human);
    players->CheckAllMovesDone(human);
    EXPECT_EQ(screen.EndTurnOffers(), 1u);
    // The Well is finished after two turns and leaves the city idle, so the next check makes no
    // offer. Once the Inn is ordered, the offer is made a second time.
    Turns(*city, 2);
    players->CheckAllMovesDone(human);
    EXPECT_EQ(screen.EndTurnOffers(), 1u) << "an idle city waits for orders";
    city->OrderConstruction(B::Inn, 4);
    players->CheckAllMovesDone(human);
    EXPECT_EQ(screen.EndTurnOffers(), 2u);
    // The screen is a local object, so the manager has to forget it before the test returns.
    players->SetCampaignScreen(nullptr);
}

// A seeded run of random legal orders keeps the counts, caps and garrisons right.
TEST_F(CityTasksTest, AHundredTurnsOfRandomOrders)
{
    // A fixed seed gives the same orders in every run, so a failure at some turn can be repeated.
    GameRandom::Seed(2024);
    std::vector<City*> cities;
    // Cities 0 and 2 are human and 1 and 3 the computer's, with town halls of level 0, 1, 2 and 0.
    for (u8 i = 0; i < 4; ++i)
        cities.push_back(AddCity(i % 2 ? Computer : Human, {{B::TownHall, static_cast<u8>(i % 3)}, {B::Houses, 0}}, i));
    AddCity(OtherComputer, {{B::TownHall, 0}, {B::Vault, 0}}, 9);
    for (NationId nation : {Human, Computer, OtherComputer})
        Cities().AddGold(nation, 1000, false);
    const auto pick = [](u32 n) { return GameRandom::NextBelow(n); };
    for (int turn = 0; turn < 100; ++turn) {
        for (City* city : cities) {
            // Asked anew for each order, because cities[0] changes hands at turn 50.
            const bool human = city->Owner() == Human;
            switch (pick(6)) {
            // Draws 0 to 14, which leaves out 15, the empty slot. Many draws cannot be carried
            // out; the order then returns false and the city keeps its task.
            case 0: city->OrderConstructionForComputer(pick(15)); break;
            case 1: city->OrderUpgradeForComputer(pick(15)); break;
            case 2: city->OrderRecruitmentForComputer(static_cast<UnitTypeId>(pick(28))); break;
            case 3:
                if (human && !city->HasTask() && city->CanRecruitUnit(3))
                    city->StartRecruitment(3, true, false);
                break;
            case 4: {
                const Building* building = city->BuildingAt(static_cast<u8>(pick(8)));
                // BuildingAt gives null for a slot the city does not have. Town halls and empty
                // slots are left out, and CanRemoveBuildingLevel has to agree before DemolishSlot
                // is called.
                if (human && building && building->Type() != B::TownHall && building->Type() != B::EmptyBuildingSlot &&
                    city->CanRemoveBuildingLevel(building->Type(), building->Level(), true))
                    city->DemolishSlot(building->Slot());
                break;
            }
            default: city->CancelTask(); break;
            }
        }
        // The capture falls between the orders and the turn, so it also meets whatever task the
        // city has just been given. The pointer stays in use afterwards under the new owner.
        if (turn == 50)
            Cities().TransferCity(OtherComputer, cities[0], true, false, false);
        for (NationId nation : {Human, Computer, OtherComputer})
            Cities().OnTurn(nation);
        for (City* city : cities) {
            u8 slots = 0;
            u8 built = 0;
            for (u8 slot = 0; slot < City::SlotCount; ++slot) {
                const Building* building = city->BuildingAt(slot);
                // Adds 1 for a slot that exists. The sums are counted from the slots themselves
                // and compared with the numbers the city keeps, which every construction and
                // demolition must keep in step.
                slots += building != nullptr;
                built += building && building->Type() != B::EmptyBuildingSlot;
            }
            ASSERT_EQ(city->SlotCountValue(), slots) << "turn " << turn;
            ASSERT_EQ(city->BuiltCount(), built) << "turn " << turn;
            ASSERT_LE(city->GarrisonSize(), 6) << "turn " << turn;
        }
        // Refunds, demolitions and the nations' own turns all add gold, and none of them may lift
        // a treasury above its cap.
        for (NationId nation : {Human, Computer, OtherComputer})
            ASSERT_LE(Treasury(nation), Cities().TreasuryCapOf(nation)) << "turn " << turn;
    }
}

} // namespace
