// The computer players' army summoning: the order of the summon decision's steps and draws, the
// order of the summoning pass, and which garrison units a new army takes.
#include "AIPlayerFixture.h"
#include "ForcedDraws.h"
#include "RecordingCommands.h"
#include "ai/AIPlayer.h"
#include "ai/CityAIManager.h"
#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using aitest::DrawIn;
using aitest::DrawsTakenBy;
using aitest::ForceDraws;
namespace B = BuildingTypes;

constexpr UnitTypeId Foot = 1;     // class 0
constexpr UnitTypeId Mounted = 15; // class 2

// Computer players of nations 4, 5 and 6 on a 9 x 7 map; the first one summons, from a city on
// (4, 3) and a second city on (1, 1).
class AISummoningTest : public aitest::AIPlayerFixture {
protected:
    void SetUp() override
    {
        StartPlayers({4, 5, 6}, &commands_);
        city_ = citytest::AddCity(4, {4, 3});
        other_ = citytest::AddCity(4, {1, 1});
        CitiesManager::Instance()->IndexCities();
        Garrison(*other_, {Foot, Foot});
        NewRecords();
    }
    static void Garrison(City& city, std::initializer_list<UnitTypeId> types, std::initializer_list<u8> strengths = {})
    {
        city.Garrison()->DeleteAllUnits(false);
        auto strength = strengths.begin();
        for (UnitTypeId type : types)
            city.Garrison()->AddUnit(
                std::make_unique<UnitLite>(city.Owner(), type, 0, strength != strengths.end() ? *strength++ : 10), false);
    }
    // Fresh city records (summon delays over) for both cities.
    void NewRecords()
    {
        CityAIManager* records = Me().GetCityAIManager();
        records->DeleteRecords();
        records->SetDesignatedCity(nullptr);
        records->AddRecord(city_, false);
        records->AddRecord(other_, false);
    }
    // Foot units of type 1 and mounted units of type 15 of equal rating (6), the mounted ones
    // two dice stronger in their duels on open ground; every other type as the rated table has it.
    static void InstallDuelTable()
    {
        UnitTypeTable table = campaigntest::RatedUnitTable();
        table[Foot] = {UnitTypeClass(Foot), 0, 2, 3, 1, 0, 0, 0};
        table[Mounted] = {UnitTypeClass(Mounted), 0, 3, 2, 1, 0, 0, 0};
        ArmiesManager::Instance()->Init(ArmiesManager::EmptyNationEntries(), table);
    }
    std::vector<UnitLite*> GarrisonUnits(std::initializer_list<std::size_t> places) const
    {
        std::vector<UnitLite*> units;
        for (std::size_t place : places)
            units.push_back(city_->Garrison()->Units()[place]);
        return units;
    }

    aitest::RecordingCommands commands_;
    City* city_ = nullptr;
    City* other_ = nullptr;
};

// The two units that fare worst in duels against their comrades go first, judged on their unit
// types alone: the walls of the city, which strengthen only its foot units in a battle, do not
// make the mounted units the weak ones. Then every other unit by rating, the skipped ones last.
TEST_F(AISummoningTest, ANewArmyTakesTheWeakestTypesThenEveryOtherStrongUnit)
{
    InstallDuelTable();
    city_->SetBuilding(B::Fortification, 1);
    city_->UpgradeBuilding(1);
    city_->UpgradeBuilding(1);
    ASSERT_EQ(city_->UnitBonusDefence(), 2);
    // Ratings 6, 6, 6, 5.4, 4.8, 4.2.
    Garrison(*city_, {Foot, Mounted, Foot, Mounted, Mounted, Mounted}, {10, 10, 10, 9, 8, 7});
    struct Case {
        u8 count;
        std::initializer_list<std::size_t> sent;
    };
    for (const Case& c : {Case{1, {0}}, Case{2, {0, 2}}, Case{3, {0, 2, 1}}, Case{4, {0, 2, 1, 4}},
                          Case{5, {0, 2, 1, 4, 3}}, Case{6, {0, 2, 1, 4, 3, 5}}}) {
        commands_.formed.clear();
        Me().FormArmyFromGarrison(*city_, {5, 4}, c.count);
        ASSERT_EQ(commands_.formed.size(), 1u);
        EXPECT_EQ(commands_.formed[0].city, city_);
        EXPECT_EQ(commands_.formed[0].hex, (HexCoord{5, 4}));
        EXPECT_EQ(commands_.formed[0].units, GarrisonUnits(c.sent)) << int(c.count) << " units";
    }
    EXPECT_FALSE(Me().GetCityAIManager()->SummonDelayOver(city_)) << "the city waits before it summons again";
}

// Each step of the decision that ends it has taken exactly the draws of the steps before it.
TEST_F(AISummoningTest, EachStepOfTheSummonDecisionEndsItAfterTheDrawsBeforeIt)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    CityAIManager* records = Me().GetCityAIManager();
    const auto full = [] {};
    const auto campaign28 = [settings] { settings->SetCampaignId(28); };
    struct Case {
        const char* name;
        u32 difficulty;
        std::function<void()> setUp;
        std::initializer_list<DrawIn> draws;
        bool summons;
        u32 drawsTaken;
    };
    // No military building: a first draw below 65 prohibits. The city's danger is 0, above the
    // safe limit: the exceptional chance 15 applies. Four spare units: a chance of 100.
    const Case cases[] = {
        {"easy, seven times in ten", 0, full, {{100, 0, 69}}, false, 1},
        {"easy, then campaign 28", 0, campaign28, {{100, 70, 99}}, false, 1},
        {"campaign 28", 1, campaign28, {}, false, 0},
        {"prohibited", 1, full, {{100, 0, 64}}, false, 1},
        {"locked after capture", 1, [this] { city_->SetLockedAfterCapture(true); }, {{100, 65, 99}}, false, 1},
        {"before the start-up delay", 1, [this] { objectives_.SetElapsedTurns(2); }, {{100, 65, 99}}, false, 1},
        {"summon delay running", 1, [this, records] { records->StartSummonDelay(city_); }, {{100, 65, 99}}, false, 1},
        {"a full garrison emptied for the designated city", 1, [this, records] { records->SetDesignatedCity(other_); },
         {{100, 65, 99}}, true, 1},
        {"no spare unit", 1, [this] { Garrison(*city_, {3, 3}); }, {{100, 65, 99}}, false, 1},
        {"another city unprotected, drawn", 1, [this] { Garrison(*other_, {}); }, {{100, 65, 99}, {100, 0, 69}},
         true, 2},
        {"another city unprotected, not drawn", 1, [this] { Garrison(*other_, {}); },
         {{100, 65, 99}, {100, 70, 99}}, false, 2},
        {"above the chance", 1, full, {{100, 65, 99}, {100, 16, 99}}, false, 2},
        {"four spare units", 1, full, {{100, 65, 99}, {100, 0, 15}}, true, 3},
        {"one spare unit, not drawn", 1, [this] { Garrison(*city_, {3, 3, 3}); },
         {{100, 65, 99}, {100, 0, 15}, {100, 30, 99}}, false, 3},
    };
    for (const Case& c : cases) {
        settings->SetDifficulty(c.difficulty);
        settings->SetCampaignId(2);
        objectives_.SetElapsedTurns(5);
        city_->SetLockedAfterCapture(false);
        Garrison(*city_, {3, 3, 3, 3, 3, 3});
        Garrison(*other_, {3, 3});
        NewRecords();
        c.setUp();
        ForceDraws(c.draws);
        bool summons = !c.summons;
        EXPECT_EQ(DrawsTakenBy([&] { summons = Me().DecidesToSummon(*city_, objectives_.ElapsedTurns()); }),
                  c.drawsTaken)
            << c.name;
        EXPECT_EQ(summons, c.summons) << c.name;
    }
}

// Per city: the free hex is drawn first, then the decision, then the number of units.
TEST_F(AISummoningTest, SummoningDrawsTheHexThenDecidesThenCountsTheUnits)
{
    GameModeSettings::Instance()->SetDifficulty(1);
    Garrison(*city_, {3, 3, 3, 3, 3, 3});
    std::vector<HexCoord> around;
    map_.NeighbourCoords(around, city_->Hex());
    ASSERT_EQ(around.size(), 6u);
    ASSERT_EQ(Me().Cities().front(), city_) << "the cities in the player's order";
    const u32 neighbours = static_cast<u32>(around.size());
    for (u32 first = 0; first < neighbours; ++first) {
        commands_.formed.clear();
        NewRecords();
        // This city draws its hex, passes the prohibition and the chance, takes the spare-unit
        // chance of 100 and sends three units; the other city, with no spare unit, sends none.
        ForceDraws({{neighbours, first, first}, {100, 65, 99}, {100, 0, 15}, {100, 0, 99}, {100, 41, 80}});
        Me().SummonArmies();
        ASSERT_EQ(commands_.formed.size(), 1u) << first;
        EXPECT_EQ(commands_.formed[0].city, city_);
        EXPECT_EQ(commands_.formed[0].hex, around[first]) << first;
        EXPECT_EQ(commands_.formed[0].units.size(), 3u) << first;
    }
}

} // namespace
