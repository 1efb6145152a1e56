// The computer players' campaign set-up: start bonuses of their cities, scripted garrisons and
// armies, starting relations and the threshold test, seeded so that every draw replays.
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "ai/CityAI.h"
#include "campaign/CampaignNode.h"
#include "campaign/CampaignRules.h"
#include "campaign/HexMap.h"

#include <gtest/gtest.h>

#include <set>

namespace {
namespace B = BuildingTypes;

// Human nation 4 (index 0), computer nations 5 and 10 (indexes 1 and 2) on a 20 x 20 map.
class CampaignRulesTest : public citytest::EconomyTest {
protected:
    void SetUp() override
    {
        citytest::EconomyTest::SetUp();
        map_ = std::make_unique<HexMap>(20, 20);
        ArmiesManager::Instance()->AttachHexMap(map_.get(), nullptr);
        CitiesManager::Instance()->SetHexMap(map_.get());
        AIManager::Instance()->InitCampaign({});
    }
    void TearDown() override
    {
        ArmiesManager::Instance()->DeleteAllArmies();
        ArmiesManager::Instance()->DetachHexMap();
        CitiesManager::Instance()->Reset();
        map_.reset();
        citytest::EconomyTest::TearDown();
    }
    static GameModeSettings& Settings() { return *GameModeSettings::Instance(); }
    static CampaignRules& Rules() { return *CampaignRules::Instance(); }
    // A city on the hex, known to the hex; a town hall at level 2 opens all eight slots.
    City* CityOn(NationId nation, HexCoord hex, std::initializer_list<BuildingLevel> buildings = {{B::TownHall, 2},
                                                                                                    {B::Barracks, 0}})
    {
        City* city = citytest::AddCity(nation, hex, buildings);
        map_->HexAtCoord(hex)->SetCity(city);
        Cities().RecomputeTreasuryCap(nation);
        return city;
    }
    static CityAI* RecordOf(City* city)
    {
        auto* computer = dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerByNation(city->Owner()));
        // The city came after the player's set-up.
        computer->GetCityAIManager()->SyncWithCities();
        for (const auto& record : computer->GetCityAIManager()->Records())
            if (record->GetCity() == city)
                return record.get();
        return nullptr;
    }
    // Levels held, counting a building at level n as n + 1 (empty slots count nothing).
    static u32 LevelsHeld(const City& city)
    {
        u32 sum = 0;
        for (u8 slot = 0; slot < City::SlotCount; ++slot)
            if (const Building* b = city.BuildingAt(slot); b && b->Type() != B::EmptyBuildingSlot)
                sum += b->Level() + 1u;
        return sum;
    }
    static f32 Relation(NationId a, NationId b)
    {
        const PlayersManager* players = PlayersManager::Instance();
        return AIManager::Instance()->GetRelation(static_cast<PlayerIndex>(players->IndexOfNation(a)),
                                                  static_cast<PlayerIndex>(players->IndexOfNation(b)));
    }

    std::unique_ptr<HexMap> map_;
};

TEST_F(CampaignRulesTest, BonusCountsFollowCampaignAndDifficulty)
{
    struct Case {
        u32 campaign;
        u32 difficulty;
        std::set<u32> buildings;
        std::set<u32> units;
    };
    const Case cases[] = {{0, 0, {1, 2}, {6}},    {0, 1, {2, 3}, {6}}, {0, 2, {5, 6}, {6}},
                          {3, 0, {0, 1}, {2, 3}}, {3, 1, {1, 2}, {3, 4}}, {3, 2, {4, 5}, {4, 5}},
                          {3, 7, {0}, {0}}};
    for (const Case& c : cases) {
        Settings().SetCampaignId(c.campaign);
        Settings().SetDifficulty(c.difficulty);
        std::set<u32> buildings;
        std::set<u32> units;
        for (u32 seed = 1; seed <= 40; ++seed) {
            GameRandom::Seed(seed);
            buildings.insert(Rules().BonusBuildingCount());
            units.insert(Rules().BonusUnitCount());
        }
        EXPECT_EQ(buildings, c.buildings) << "campaign " << c.campaign << " difficulty " << c.difficulty;
        EXPECT_EQ(units, c.units) << "campaign " << c.campaign << " difficulty " << c.difficulty;
    }
}

TEST_F(CampaignRulesTest, CampaignZeroGivesEveryComputerCitySixUnitsWallsAndBonusBuildings)
{
    Settings().SetCampaignId(0);
    for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
        for (u32 seed = 1; seed <= 8; ++seed) {
            Settings().SetDifficulty(difficulty);
            GameRandom::Seed(seed);
            City* city = CityOn(Computer, {3, 3}, {{B::TownHall, 2}, {B::Blacksmith, 1}, {B::Barracks, 0}});
            citytest::EconomyTest::Recruit(*city, 8, 2);
            Rules().ApplyComputerCityStartBonus(RecordOf(city), 0);
            EXPECT_EQ(city->GarrisonSize(), 6) << "difficulty " << difficulty << " seed " << seed;
            ASSERT_TRUE(city->HasBuilding(B::Fortification, 0)) << "campaign 0 always walls a city with room";
            // Walls the rules add are raised once per difficulty step; walls the city's building
            // plan put up among its bonus buildings keep their planned level.
            EXPECT_LE(city->FortificationLevel(), difficulty) << "seed " << seed;
            EXPECT_FALSE(city->HasBuilding(B::Blacksmith, 0)) << "the map's buildings were demolished first";
            CitiesManager::Instance()->Reset();
        }
    }
}

// The start set-up counts each computer's unit types before it chooses their cities' bonus
// units, so types the computer already fields in numbers come last: six units of type 3 in a
// field army keep type 3 out of the bonus garrisons, where the strength of the types alone would
// put it second.
TEST_F(CampaignRulesTest, TheStartSetUpCountsTheUnitTypesBeforeChoosingTheBonusUnits)
{
    Settings().SetCampaignId(3);
    Settings().SetDifficulty(1);
    campaigntest::AddArmy(Computer, {10, 10}, {3, 3, 3, 3, 3, 3});
    u32 bonusUnits = 0;
    for (u32 seed = 1; seed <= 6; ++seed) {
        City* city = CityOn(Computer, {3, 3});
        AIManager::Instance()->InitCampaign({});
        GameRandom::Seed(seed);
        AIManager::Instance()->ApplyCampaignStartSetup(map_.get());
        const auto* computer = dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerByNation(Computer));
        EXPECT_EQ(computer->GetCityAIManager()->UnitCount(3), 6u) << "counted before the bonus units";
        bonusUnits += city->GarrisonSize();
        for (const UnitLite* unit : city->Garrison()->Units())
            EXPECT_NE(unit->type, 3) << "seed " << seed;
        CitiesManager::Instance()->Reset();
    }
    EXPECT_GE(bonusUnits, 6u * 3u) << "three or four bonus units a city on normal";
}

TEST_F(CampaignRulesTest, BonusBuildingsRaiseOneLevelEachAndUnitsStopAtSix)
{
    Settings().SetCampaignId(3);
    City* city = CityOn(Computer, {3, 3});
    CityAI* record = RecordOf(city);
    const u32 before = LevelsHeld(*city);
    Rules().AddBonusBuildings(record, 4);
    EXPECT_EQ(LevelsHeld(*city), before + 4);
    EXPECT_EQ(city->Task(), NoTask) << "a forced bonus building is there at once";

    // With walls at level 1 the units come with experience 2.
    city->SetBuilding(B::Fortification, city->RandomFreeSlot());
    city->UpgradeBuilding(city->FindBuilding(B::Fortification)->Slot());
    Army army(Computer, false, 0);
    Rules().AddBonusUnits(&army, record, 9);
    ASSERT_EQ(army.UnitCount(), 6);
    for (const UnitLite* unit : army.Units())
        EXPECT_EQ(unit->experience, 2);
    Army partly(Computer, false, 0);
    Rules().AddBonusUnits(&partly, record, 4);
    Rules().AddBonusUnits(&partly, record, 4);
    EXPECT_EQ(partly.UnitCount(), 6) << "the army refuses a unit past its sixth";

    Settings().SetCityManagement(false);
    Army none(Computer, false, 0);
    Rules().AddBonusUnits(&none, record, 3);
    EXPECT_EQ(none.UnitCount(), 0) << "without city management nothing is added";
}

TEST_F(CampaignRulesTest, CampaignTwentyEightGivesOneUnitASixtyTreasuryAndAlwaysPassesTheThreshold)
{
    Settings().SetCampaignId(28);
    GameRandom::Seed(5);
    City* city = CityOn(Computer, {3, 3});
    SetTreasury(Computer, 500);
    Rules().ApplyComputerCityStartBonus(RecordOf(city), 0);
    EXPECT_EQ(city->GarrisonSize(), 1);
    EXPECT_EQ(Treasury(Computer), 60);
    const Player* player = PlayersManager::Instance()->PlayerByNation(Computer);
    EXPECT_TRUE(Rules().IsBelowDifficultyThreshold(player, 100000));

    // Elsewhere the threshold is the difficulty's turns plus a spread of 0..4 by player and key.
    Settings().SetCampaignId(2);
    const u32 turns[3] = {8, 4, 1};
    for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
        Settings().SetDifficulty(difficulty);
        const i32 limit = static_cast<i32>((2 + player->Index()) * Rules().Key() % 5 + turns[difficulty]);
        EXPECT_TRUE(Rules().IsBelowDifficultyThreshold(player, limit - 1));
        EXPECT_FALSE(Rules().IsBelowDifficultyThreshold(player, limit));
    }
    Settings().SetDifficulty(3);
    EXPECT_FALSE(Rules().IsBelowDifficultyThreshold(player, -50));
}

TEST_F(CampaignRulesTest, RelationsToHumansAreDrawnInRangeAndPulledFromTheExtremes)
{
    Settings().SetDifficulty(0);
    // Relations count between living players only: each holds a city.
    CityOn(Human, {0, 5});
    CityOn(Computer, {1, 5});
    CityOn(OtherComputer, {2, 5});
    std::set<i32> hostile;
    std::set<i32> friendly;
    for (u32 seed = 1; seed <= 400; ++seed) {
        GameRandom::Seed(seed);
        Rules().SetStartingRelationsToHumans(OtherComputer, -45, 0);
        hostile.insert(static_cast<i32>(Relation(Human, OtherComputer)));
        Rules().SetStartingRelationsToHumans(Computer, 85, 0);
        friendly.insert(static_cast<i32>(Relation(Human, Computer)));
    }
    // -100 .. -45 drawn; -100 .. -91 raised by 15 to -85 .. -76.
    EXPECT_GE(*hostile.begin(), -90);
    EXPECT_EQ(*hostile.rbegin(), -45);
    EXPECT_TRUE(hostile.count(-76) && hostile.count(-85));
    // 85 .. 100 drawn; above 80 all lowered by 20.
    EXPECT_EQ(*friendly.begin(), 65);
    EXPECT_EQ(*friendly.rbegin(), 80);

    // A draw below -90 is raised: the first draw of seed s decides.
    for (u32 seed = 1; seed <= 60; ++seed) {
        GameRandom::Seed(seed);
        const i32 drawn = -static_cast<i32>(GameRandom::Next() % 56 + 45);
        GameRandom::Seed(seed);
        Rules().SetStartingRelationsToHumans(OtherComputer, -45, 0);
        EXPECT_EQ(static_cast<i32>(Relation(Human, OtherComputer)), drawn < -90 ? drawn + 15 : drawn) << seed;
    }

    // Between two computer nations the size lies between the base and 100, symmetric.
    GameRandom::Seed(3);
    Rules().SetStartingRelation(Computer, OtherComputer, 90, 0);
    EXPECT_GE(Relation(OtherComputer, Computer), 90.0f);

    // Below its difficulty, or for a nation without a player, nothing changes.
    AIManager::Instance()->SetRelation(1, 2, 7.0f);
    Rules().SetStartingRelation(Computer, OtherComputer, 90, 1);
    Rules().SetStartingRelation(Computer, 30, 90, 0);
    Rules().SetStartingRelationsToHumans(31, -45, 0);
    EXPECT_EQ(Relation(Computer, OtherComputer), 7.0f);
}

TEST_F(CampaignRulesTest, ScriptedArmiesNeedAComputerPlayerTheirDifficultyAndAFreeHex)
{
    // Campaign 0: (8, 15, 11, 0), (8, 6, 11, 1), (10, 9, 2, 2), (10, 16, 5, 2). Nation 8 is no
    // player here at first; nation 10 is a computer player.
    Settings().SetCampaignId(0);
    Settings().SetDifficulty(1);
    GameRandom::Seed(9);
    CityOn(OtherComputer, {2, 2});
    Rules().CreateScriptedArmies();
    EXPECT_TRUE(ArmiesManager::Instance()->AllArmies().empty()) << "nation 8 has no player, nation 10 needs hard";

    Settings().SetDifficulty(2);
    CityOn(OtherComputer, {16, 5}); // a city on the hex of the second army of nation 10
    Rules().CreateScriptedArmies();
    ASSERT_EQ(ArmiesManager::Instance()->AllArmies().size(), 1u);
    Army* army = ArmiesManager::Instance()->ArmyAt(HexCoord{9, 2});
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->owner, OtherComputer);
    EXPECT_TRUE(army->UnitCount() == 4 || army->UnitCount() == 5);

    // Again: (9, 2) now holds an army and stays as it is.
    Rules().CreateScriptedArmies();
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), 1u);

    // Off the map.
    Settings().SetCampaignId(15);
    Settings().SetHumanAlliance(true);
    PlayersManager::Instance()->AddComputerPlayer(12, true);
    CityOn(12, {1, 1});
    Rules().CreateScriptedArmy(12, 8, 33, 0);
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), 1u);
}

// A loaded slot counts as set up: starting its first turn creates no scripted army again.
TEST_F(CampaignRulesTest, ALoadedGameGetsNoScriptedArmiesAgain)
{
    Settings().SetCampaignId(0);
    Settings().SetDifficulty(2);
    GameRandom::Seed(9);
    CityOn(OtherComputer, {2, 2});
    AIManager* ai = AIManager::Instance();
    const std::vector<u8> record = ai->SerializeToBytes();
    ASSERT_TRUE(ai->DeserializeFrom(record));
    ai->ApplyCampaignStartSetup(map_.get());
    EXPECT_TRUE(ArmiesManager::Instance()->AllArmies().empty());

    ai->InitCampaign({});
    ai->ApplyCampaignStartSetup(map_.get());
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), 2u) << "a new campaign gets them once";
    ai->ApplyCampaignStartSetup(map_.get());
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), 2u);
}

TEST_F(CampaignRulesTest, TheEightyFifthArmyIsNotCreated)
{
    Settings().SetDifficulty(0);
    CityOn(OtherComputer, {0, 0});
    for (u8 n = 0; ArmiesManager::Instance()->AllArmies().size() < ArmiesManager::MaxArmiesOnMap; ++n)
        campaigntest::AddArmy(Computer, HexCoord{static_cast<u8>(n % 20), static_cast<u8>(1 + n / 20)}, {1});
    Rules().CreateScriptedArmy(OtherComputer, 19, 19, 0);
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), ArmiesManager::MaxArmiesOnMap);
    EXPECT_EQ(ArmiesManager::Instance()->ArmyAt(HexCoord{19, 19}), nullptr);
}

TEST_F(CampaignRulesTest, ScriptedGarrisonsSkipHexesWithoutACity)
{
    // Campaign 10: (14, 3) walls and 3 + 1 units kept with the old ones, (1, 7) cleared and 3 + 2,
    // (4, 8) cleared and 6. Only (1, 7) and (14, 3) hold cities here.
    Settings().SetCampaignId(10);
    GameRandom::Seed(4);
    City* cleared = CityOn(Computer, {1, 7});
    City* kept = CityOn(OtherComputer, {14, 3});
    citytest::EconomyTest::Recruit(*cleared, 8, 4);
    citytest::EconomyTest::Recruit(*kept, 8, 2);
    Rules().ApplyScriptedGarrisons(map_.get());
    std::vector<UnitTypeId> types;
    for (const UnitLite* unit : cleared->Garrison()->Units())
        types.push_back(unit->type);
    EXPECT_EQ(types, (std::vector<UnitTypeId>{3, 3, 3, 1, 1}));
    EXPECT_EQ(kept->GarrisonSize(), 6);
    EXPECT_TRUE(kept->HasBuilding(B::Fortification, 0));
    EXPECT_FALSE(cleared->HasBuilding(B::Fortification, 0));
    Rules().ApplyScriptedGarrisons(nullptr); // no map: nothing
    EXPECT_EQ(cleared->GarrisonSize(), 5);
}

} // namespace
