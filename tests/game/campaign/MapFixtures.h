#pragma once
// Small campaign maps for the tests of the map reader, the builder and the headless campaign: a
// map image made by hand, written as the game's ".cmap" with a matching ".dist" into an
// in-memory file system, and the campaign map screen that loads it.
#include "CityFixtures.h"
#include "campaign/CampaignMapWriter.h"
#include "campaign/DistFileReader.h"
#include "screens/CampaignMapScreen.h"

namespace maptest {

// A city record of the owner with the buildings, gold and territory entries.
inline MapCityRecord CityRecord(NationId owner, std::string name, std::vector<std::pair<u8, u8>> buildings,
                                std::vector<MapTerritoryEntry> territory = {}, u16 gold = 0)
{
    MapCityRecord city;
    city.owner = owner;
    city.name = std::move(name);
    city.buildings = std::move(buildings);
    city.territory = std::move(territory);
    city.gold = gold;
    return city;
}

inline MapArmyRecord ArmyRecord(NationId owner, u8 units, std::string name = "Army")
{
    MapArmyRecord army;
    army.owner = owner;
    army.name = std::move(name);
    for (u8 i = 0; i < units; ++i)
        army.units.push_back({1, 0, i});
    return army;
}

inline void PutCity(CampaignMapImage& image, HexCoord hex, MapCityRecord city)
{
    MapHexRecord& record = image.At(hex.column, hex.row);
    record.hasCity = true;
    record.city = std::move(city);
}

inline void PutArmy(CampaignMapImage& image, HexCoord hex, MapArmyRecord army)
{
    MapHexRecord& record = image.At(hex.column, hex.row);
    record.hasArmy = true;
    record.army = std::move(army);
}

// 5 x 3 hexes from 100 to 104: nation 4's city at (1, 0) with a garrison record, two defend
// points (3, 1) and (2, 1) and one on its own hex; nation 5's city at (3, 2); an army of eight
// units of nation 12 at (4, 0); a city at (4, 1), which is off the map and dropped; and a survive
// objective for 104.
inline CampaignMapImage SmallMap()
{
    CampaignMapImage image = EmptyCampaignMap(5, 3);
    image.startYear = 100;
    image.endYear = 104;
    PutCity(image, {1, 0},
            CityRecord(4, "Anvar", {{BuildingTypes::TownHall, 1}, {BuildingTypes::Houses, 0}},
                       {{1, 0, TerritoryHex}, {0, 0, TerritoryHex}, {3, 1, DefendPointHex}, {2, 1, DefendPointHex},
                        {1, 0, DefendPointHex}, {9, 9, TerritoryHex}, {2, 0, 7}},
                       900));
    PutArmy(image, {1, 0}, ArmyRecord(4, 2));
    PutCity(image, {3, 2}, CityRecord(5, "Belmar", {{BuildingTypes::TownHall, 0}}, {{3, 2, TerritoryHex}}));
    PutArmy(image, {4, 0}, ArmyRecord(12, 8));
    PutCity(image, {4, 1}, CityRecord(7, "Nowhere", {}));
    image.objectives.push_back({7, 104});
    return image;
}

// A ".dist" of the right size for the map with the cities and defend points.
inline std::vector<u8> DistFile(const CampaignMapImage& image, u32 cities, u32 points, u8 fill = 3)
{
    std::vector<u8> bytes(DistFileReader::ExpectedSize(image.width, image.height, cities, points), fill);
    bytes[0] = bytes[1] = 0;
    return bytes;
}

// Plays the loaded campaign without orders until it ends (or the frames run out): each human
// turn ends at once, and the computer players end theirs. Returns the number of human turns.
inline u32 PlayWithoutOrders(CampaignMapScreen& screen, u32 frames = 1000000)
{
    const PlayersManager* players = PlayersManager::Instance();
    u32 humanTurns = 0;
    for (u32 frame = 0; frame < frames && !screen.Ended(); ++frame) {
        const Player* current = screen.CurrentPlayer();
        if (current && players->IsHumanIndex(current->Index()) && !screen.HasQueuedActions()) {
            ++humanTurns;
            screen.RequestEndTurn();
        }
        screen.Update();
    }
    return humanTurns;
}

// The economy rules, the small map's files as "Small.cmap" and "Small.dist", and a screen on them.
class MapTest : public citytest::EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        // The economy fixture's players are not the map's: a campaign starts without players.
        PlayersManager::Instance()->Clear();
        GameModeSettings::Instance()->SetCampaignId(0);
        Install(SmallMap(), 2, 2);
    }
    void Install(const CampaignMapImage& image, u32 cities, u32 points)
    {
        files.AddFile("Small.cmap", WriteCampaignMap(image));
        files.AddFile("Small.dist", DistFile(image, cities, points));
    }
    bool Load()
    {
        screen = std::make_unique<CampaignMapScreen>("Small");
        return screen->LoadCampaign(files);
    }
    u32 PlayWithoutOrders() { return maptest::PlayWithoutOrders(*screen); }
    // Nothing of a campaign is left in the managers.
    static bool ManagersEmpty()
    {
        return CitiesManager::Instance()->AllCities().empty() && ArmiesManager::Instance()->AllArmies().empty() &&
               PlayersManager::Instance()->AllPlayers().empty();
    }
    void TearDown() override
    {
        screen.reset();
        EconomyTest::TearDown();
    }

    std::unique_ptr<CampaignMapScreen> screen;
};

} // namespace maptest
