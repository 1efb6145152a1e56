// Campaign maps read into the campaign: the builder's cities, garrisons, armies, players and
// defend points, the refusal of damaged maps and of maps the game cannot hold, the objectives a
// game mode keeps, the rewritten campaign, and a campaign played headless to its end.
#include "MapFixtures.h"
#include "campaign/CampaignMapReader.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/HexMap.h"
#include "campaign/MapBackground.h"

#include <gtest/gtest.h>

namespace {

using maptest::MapTest;

std::vector<BuildingType> SlotTypes(const City& city)
{
    std::vector<BuildingType> types;
    for (u8 slot = 0; slot < City::SlotCount; ++slot)
        types.push_back(city.BuildingAt(slot) ? city.BuildingAt(slot)->Type() : BuildingTypes::NoSlot);
    return types;
}

TEST_F(MapTest, TheSmallMapBuildsItsCampaign)
{
    ASSERT_TRUE(Load()) << screen->Error();
    // Cities numbered by hex; the off-map record made nothing.
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    ASSERT_EQ(cities.size(), 2u);
    City& anvar = *cities[0];
    EXPECT_EQ(anvar.Name(), "Anvar");
    EXPECT_EQ(anvar.Hex(), (HexCoord{1, 0}));
    EXPECT_EQ(cities[1]->Hex(), (HexCoord{3, 2}));
    // A level-1 town hall opens the seventh slot only; level 0 opens neither.
    constexpr BuildingType E = BuildingTypes::EmptyBuildingSlot, N = BuildingTypes::NoSlot;
    EXPECT_EQ(SlotTypes(anvar), (std::vector<BuildingType>{0, 1, E, E, E, E, E, N}));
    EXPECT_EQ(SlotTypes(*cities[1]), (std::vector<BuildingType>{0, E, E, E, E, E, N, N}));
    // Territory in row-then-column order, other kinds and off-map entries dropped.
    EXPECT_EQ(anvar.Territory(), (std::vector<HexCoord>{{0, 0}, {1, 0}}));
    // The army on the city is its garrison; the field army keeps six of its eight units.
    EXPECT_EQ(anvar.GarrisonSize(), 2);
    ASSERT_EQ(ArmiesManager::Instance()->AllArmies().size(), 1u);
    EXPECT_EQ(ArmiesManager::Instance()->AllArmies()[0]->Units().size(), 6u);
    // Players of every nation on the map in ascending order; only the campaign's nation is
    // playable.
    std::vector<NationId> nations;
    for (const Player* player : PlayersManager::Instance()->AllPlayers())
        nations.push_back(player->NationId());
    EXPECT_EQ(nations, (std::vector<NationId>{4, 5, 12}));
    // Defend points: the city's own hex dropped, sorted by column.
    std::vector<HexCoord> points;
    for (const DefendPoint& point : screen->DefendPoints())
        points.push_back(point.hex);
    EXPECT_EQ(points, (std::vector<HexCoord>{{2, 1}, {3, 1}}));
    // Starting gold went in above the cap and was lowered to it.
    EXPECT_EQ(CitiesManager::Instance()->Treasury(4), CitiesManager::Instance()->TreasuryCapOf(4));
    EXPECT_LT(CitiesManager::Instance()->Treasury(4), 900);
    // Calendar and objectives, distances and the background window.
    EXPECT_EQ(screen->Objectives()->StartYear(), 100);
    EXPECT_EQ(screen->Objectives()->Objectives().size(), 1u);
    EXPECT_EQ(screen->GetHexMap()->HexAt(4, 2)->DistanceToCityIndex(1), 3);
    EXPECT_EQ(screen->Background()->WindowWidth(), 1024 + MapBackground::RightMargin);
}

TEST_F(MapTest, DelayedArmiesUnderSpecialRules)
{
    struct Case {
        const char* name;
        bool specialRules;
        u8 turnsToWait; // 0: the army is on the map from the start
    };
    // The number read as "%d" reads it; one past the 32-bit range waits as long as any.
    for (const Case& c : {Case{"Army_3", true, 2}, Case{"Army_", true, 0}, Case{"Army_x", true, 0},
                          Case{"Army_3", false, 0}, Case{"Army_ +7", true, 6}, Case{"Army_+-7", true, 0},
                          Case{"Army_1", true, 0}, Case{"Army_256", true, 255}, Case{"Army_2147483647", true, 255},
                          Case{"Army_2147483648", true, 255}, Case{"Army_99999999999999999999", true, 255},
                          Case{"Army_-2147483649", true, 0}, Case{"Army_-9223372036854775809", true, 0}}) {
        CampaignMapImage image = maptest::SmallMap();
        image.At(4, 0).army.name = c.name;
        Install(image, 2, 2);
        GameModeSettings::Instance()->SetSpecialRules(c.specialRules);
        ASSERT_TRUE(Load()) << screen->Error();
        const std::vector<Army*>& waiting = ArmiesManager::Instance()->WaitingArmies();
        ASSERT_EQ(waiting.size(), c.turnsToWait > 0 ? 1u : 0u) << c.name;
        if (c.turnsToWait > 0) {
            EXPECT_EQ(waiting[0]->appearanceLimit, c.turnsToWait) << c.name;
        }
        screen.reset();
    }
}

// What each damaged or impossible map is refused for.
struct Refusal {
    const char* what;
    void (*change)(CampaignMapImage& image);
    const char* message;
};

const Refusal Refusals[] = {
    {"no city", [](CampaignMapImage& m) { m.At(1, 0).ClearCity(), m.At(3, 2).ClearCity(); }, "0 cities"},
    {"a city owner past the nations", [](CampaignMapImage& m) { m.At(3, 2).city.owner = 44; }, "nation 44"},
    {"an army owner past the nations", [](CampaignMapImage& m) { m.At(4, 0).army.owner = 200; }, "nation 200"},
    {"an unknown unit type", [](CampaignMapImage& m) { m.At(4, 0).army.units[0].type = 28; }, "unit type 28"},
    {"an unknown building", [](CampaignMapImage& m) { m.At(3, 2).city.buildings[0] = {24, 0}; }, "building 24"},
    {"a building level past 2", [](CampaignMapImage& m) { m.At(3, 2).city.buildings[0] = {0, 3}; }, "level 3"},
    {"a tribe past the nations", [](CampaignMapImage& m) { m.objectives.push_back({4, 104, 0, 50}); }, "nation 50"},
};

TEST_F(MapTest, MapsTheGameCannotHoldAreRefusedWhole)
{
    for (const Refusal& refusal : Refusals) {
        CampaignMapImage image = maptest::SmallMap();
        refusal.change(image);
        Install(image, 2, 2);
        EXPECT_FALSE(Load()) << refusal.what;
        EXPECT_NE(screen->Error().find("Small.cmap"), std::string::npos) << refusal.what;
        EXPECT_NE(screen->Error().find(refusal.message), std::string::npos) << refusal.what << ": " << screen->Error();
        EXPECT_TRUE(ManagersEmpty()) << refusal.what;
        EXPECT_EQ(screen->GetHexMap(), nullptr);
    }
}

TEST_F(MapTest, SizesAndCountsPastTheLimitsAreRefused)
{
    struct Case {
        const char* what;
        CampaignMapImage image;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"width 0", EmptyCampaignMap(0, 3), "0 x 3"});
    cases.push_back({"height 65", EmptyCampaignMap(2, 65), "2 x 65"});
    CampaignMapImage many = EmptyCampaignMap(30, 4);
    for (u8 column = 0; column < 29; ++column)
        maptest::PutCity(many, {column, 0}, maptest::CityRecord(column % 2, "C", {}));
    cases.push_back({"29 cities", many, "29 cities"});
    CampaignMapImage nations = EmptyCampaignMap(20, 2);
    for (u8 column = 0; column < 17; ++column)
        maptest::PutCity(nations, {column, 0}, maptest::CityRecord(column, "C", {}));
    cases.push_back({"17 nations", nations, "17 nations"});
    CampaignMapImage armies = EmptyCampaignMap(50, 3);
    maptest::PutCity(armies, {0, 1}, maptest::CityRecord(1, "C", {}));
    for (u8 i = 0; i < 85; ++i)
        maptest::PutArmy(armies, {static_cast<u8>(i % 50), static_cast<u8>(i / 50 * 2)}, maptest::ArmyRecord(1, 1));
    cases.push_back({"85 armies", armies, "85 armies"});
    for (const Case& c : cases) {
        Install(c.image, 0, 0);
        EXPECT_FALSE(Load()) << c.what;
        EXPECT_NE(screen->Error().find(c.message), std::string::npos) << c.what << ": " << screen->Error();
        EXPECT_TRUE(ManagersEmpty()) << c.what;
    }
}

TEST_F(MapTest, MissingShortAndMismatchedFilesAreRefusedByName)
{
    const std::vector<u8> map = WriteCampaignMap(maptest::SmallMap());
    files.AddFile("Small.dist", std::vector<u8>{0, 0, 1});
    EXPECT_FALSE(Load());
    EXPECT_NE(screen->Error().find("Small.dist"), std::string::npos) << screen->Error();
    EXPECT_TRUE(ManagersEmpty());

    screen = std::make_unique<CampaignMapScreen>("Absent");
    EXPECT_FALSE(screen->LoadCampaign(files));
    EXPECT_NE(screen->Error().find("Absent.cmap"), std::string::npos) << screen->Error();

    // Every prefix of the map ends too early somewhere.
    for (std::size_t size = 0; size < map.size(); ++size) {
        files.AddFile("Small.cmap", std::vector<u8>(map.begin(), map.begin() + static_cast<long>(size)));
        EXPECT_FALSE(Load()) << size << " bytes";
        EXPECT_TRUE(ManagersEmpty()) << size << " bytes";
    }
}

TEST_F(MapTest, ObjectivesKeptByGameMode)
{
    CampaignMapImage image = maptest::SmallMap();
    image.objectives.push_back({3});      // no class: only its kind byte
    image.objectives.push_back({6, 103}); // read normally after it
    Install(image, 2, 2);
    struct Case {
        bool multiplayer;
        bool alliance;
        bool specialRules;
        std::size_t objectives;
        bool conquerAllLast;
    };
    // The human alliance drops the map's objectives like multiplayer, and alone adds none.
    for (const Case& c : {Case{false, false, false, 2, false}, Case{false, true, false, 0, false},
                          Case{true, false, false, 1, true}, Case{true, true, false, 1, true},
                          Case{false, false, true, 3, false}}) {
        GameModeSettings* settings = GameModeSettings::Instance();
        c.multiplayer ? settings->SetMultiplayer() : settings->ClearMultiplayer();
        settings->SetHumanAlliance(c.alliance);
        settings->SetSpecialRules(c.specialRules);
        ASSERT_TRUE(Load()) << screen->Error();
        const auto& objectives = screen->Objectives()->Objectives();
        ASSERT_EQ(objectives.size(), c.objectives) << c.multiplayer << c.alliance << c.specialRules;
        EXPECT_EQ(!objectives.empty() &&
                      dynamic_cast<ConquerAllCitiesAndArmiesObjective*>(objectives.back().get()) != nullptr,
                  c.conquerAllLast);
        screen.reset();
    }
}

TEST_F(MapTest, TheRewrittenCampaignSplitsItsMapBetweenTwoCities)
{
    CampaignMapImage image = EmptyCampaignMap(12, 9);
    image.startYear = 20;
    image.endYear = 30;
    maptest::PutCity(image, {1, 1}, maptest::CityRecord(8, "West", {}, {{1, 2, DefendPointHex}, {7, 7, TerritoryHex}}));
    maptest::PutCity(image, {10, 3}, maptest::CityRecord(10, "East", {{3, 1}, {4, 1}}, {{0, 0, TerritoryHex}}));
    maptest::PutArmy(image, {10, 3}, maptest::ArmyRecord(10, 4));
    maptest::PutCity(image, {3, 1}, maptest::CityRecord(10, "Gone", {}));
    maptest::PutArmy(image, {4, 4}, maptest::ArmyRecord(10, 1));
    image.objectives.push_back({7, 25});
    Install(image, 2, 2);
    GameModeSettings::Instance()->SetCampaignId(28);
    ASSERT_TRUE(Load()) << screen->Error();
    const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
    ASSERT_EQ(cities.size(), 2u);
    EXPECT_TRUE(ArmiesManager::Instance()->AllArmies().empty());
    EXPECT_EQ(cities[0]->Territory().size(), 6u * 9u);
    EXPECT_EQ(cities[1]->Territory().size(), 6u * 9u - 4u); // odd rows have no column 11
    EXPECT_EQ(SlotTypes(*cities[1])[0], BuildingTypes::TownHall);
    EXPECT_EQ(SlotTypes(*cities[1])[1], BuildingTypes::EmptyBuildingSlot);
    ASSERT_EQ(cities[1]->GarrisonSize(), 1);
    std::vector<HexCoord> points;
    for (const DefendPoint& point : screen->DefendPoints())
        points.push_back(point.hex);
    EXPECT_EQ(points, (std::vector<HexCoord>{{1, 2}, {11, 4}}));
    // One conquer-all objective and an end year of 0, whatever the file says.
    EXPECT_EQ(screen->Objectives()->Objectives().size(), 1u);
    EXPECT_EQ(screen->Objectives()->EndYear(), 0);
    EXPECT_EQ(screen->GetHexMap()->HexAt(4, 4)->DistanceToCityIndex(1), 10);
    EXPECT_EQ(screen->GetHexMap()->HexAt(5, 4)->DistanceToCityIndex(1), 3);
}

TEST_F(MapTest, AHeadlessCampaignRunsItsRoundsUntilTheTimeIsUp)
{
    CampaignMapImage image = maptest::SmallMap();
    image.objectives = {{0, 0, 0, 0, {{3, 2}}}}; // take nation 5's city: never done without orders
    Install(image, 2, 2);
    ASSERT_TRUE(Load()) << screen->Error();
    GameModeSettings::Instance()->SetAutosave(true);
    Player* human = PlayersManager::Instance()->PlayerByNation(4);
    screen->SetHumanPlayers(human, nullptr, false, true);
    EXPECT_EQ(screen->CurrentPlayer(), human);
    const u32 humanTurns = PlayWithoutOrders();
    ASSERT_TRUE(screen->Ended());
    EXPECT_EQ(*screen->Ended(), (CampaignMapScreen::CampaignEnd{false, 4, true}));
    EXPECT_EQ(humanTurns, 5u); // 100 to 104
    EXPECT_EQ(screen->AutoSaves(), 5u);
    EXPECT_EQ(GameModeSettings::Instance()->ElapsedTurns(), 5);
}

TEST_F(MapTest, AHeadlessCampaignEndsAtTheFirstLostRound)
{
    CampaignMapImage image = maptest::SmallMap();
    image.objectives = {{4, 101, 0, 5}}; // destroy nation 5 by 101
    Install(image, 2, 2);
    ASSERT_TRUE(Load()) << screen->Error();
    Player* human = PlayersManager::Instance()->PlayerByNation(4);
    screen->SetHumanPlayers(human, nullptr, false, true);
    const u32 rounds = PlayWithoutOrders();
    ASSERT_TRUE(screen->Ended());
    EXPECT_EQ(*screen->Ended(), (CampaignMapScreen::CampaignEnd{false, 4, false}));
    EXPECT_EQ(rounds, 2u);
}

TEST_F(MapTest, AHeadlessCampaignIsWonWhenItsObjectivesAreMet)
{
    ASSERT_TRUE(Load()) << screen->Error(); // keep a city until 104
    Player* human = PlayersManager::Instance()->PlayerByNation(4);
    screen->SetHumanPlayers(human, nullptr, false, true);
    PlayWithoutOrders();
    ASSERT_TRUE(screen->Ended());
    EXPECT_EQ(*screen->Ended(), (CampaignMapScreen::CampaignEnd{true, 4, false}));
    EXPECT_EQ(screen->Objectives()->CurrentYear(), 105);
}

} // namespace
