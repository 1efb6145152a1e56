#pragma once
// Cities for the tests of the campaign model: a slot layout from a short list, and
// cities made from one.
#include "RulesFixtures.h"
#include "campaign/CampaignManagers.h"
#include "campaign/City.h"
#include "core/GameRandom.h"
#include "frontend/GRankingManager.h"

#include <array>
#include <initializer_list>
#include <memory>

namespace citytest {

// The buildings in slots 0, 1, ...; the other slots up to 5 are empty building slots and 6 and 7
// do not exist (a level-1 or level-2 town hall opens them).
inline std::array<BuildingLevel, City::SlotCount> Spec(std::initializer_list<BuildingLevel> buildings)
{
    std::array<BuildingLevel, City::SlotCount> spec;
    for (u8 slot = 0; slot < City::SlotCount; ++slot)
        spec[slot] = {slot < 6 ? BuildingTypes::EmptyBuildingSlot : BuildingTypes::NoSlot, 0};
    u8 slot = 0;
    for (const BuildingLevel& building : buildings)
        spec[slot++] = building;
    return spec;
}

// A new city of the nation on the hex, held by the cities manager.
inline City* AddCity(NationId owner, HexCoord hex, std::initializer_list<BuildingLevel> buildings = {})
{
    City* city = new City("City", owner, Spec(buildings), {}, nullptr);
    CitiesManager::Instance()->AddCity(owner, city, hex);
    return city;
}

// A city of the nation that no manager holds.
inline std::unique_ptr<City> LooseCity(NationId owner, std::initializer_list<BuildingLevel> buildings)
{
    return std::make_unique<City>("Loose", owner, Spec(buildings), std::vector<HexCoord>{}, nullptr);
}

// Rules with every building type the cities use (costs below) and three unit types:
//   TownHall 100 / 150 / 300 (times 1, 2, 3)   Houses 40 / 60 / 100     Well 30 / 30 / 60
//   Inn, Market 50 each level                  Quarry 20 / 40 / 80      Mine 50 / 80 / 100
//   Vault 200 each level                       Barracks 60 / 110 / 200  IronMine 50 each level
//   Blacksmith 80 / 150 / 250    Armoury, Stables, PractiseRange 100 (one level)
//   Fortification 90 / 120 / 150               Castle, IshtarGate, Palace 300 each level
//   (every building level takes 2 turns unless said; no population needed; Barracks at level 2
//   need a Blacksmith, no other level has prerequisites)
//   units: 1 costs 20 (population 5, 2 turns), 3 costs 30 (5, 1 turn), 8 costs 50 (10, 3 turns).
inline std::vector<u8> EconomySchema()
{
    namespace B = BuildingTypes;
    rulestest::Bytes s;
    struct Type {
        u8 type;
        std::initializer_list<u16> costs;
    };
    const Type types[] = {{B::Houses, {40, 60, 100}},   {B::Well, {30, 30, 60}},      {B::Inn, {50, 50, 50}},
                          {B::Market, {50, 50, 50}},    {B::Mine, {50, 80, 100}},     {B::Vault, {200, 200, 200}},
                          {B::IronMine, {50, 50, 50}},  {B::Blacksmith, {80, 150, 250}},   {B::Armoury, {100}},
                          {B::Stables, {100}},          {B::PractiseRange, {100}},    {B::Fortification, {90, 120, 150}},
                          {B::Castle, {300, 300, 300}}, {B::IshtarGate, {300, 300, 300}}, {B::Palace, {300, 300, 300}}};
    s.U16(static_cast<u16>(std::size(types) + 3));
    s.U8({B::TownHall, 3}).Level(0, 100, 1).Level(0, 150, 2).Level(0, 300, 3);
    s.U8({B::Quarry, 3}).Level(0, 20, 1).Level(0, 40, 1).Level(0, 80, 1);
    s.U8({B::Barracks, 3}).Level(0, 60, 1).Level(0, 110, 2).Level(0, 200, 3, {{B::Blacksmith, 0}});
    for (const Type& t : types) {
        s.U8({t.type, static_cast<u8>(t.costs.size())});
        for (u16 cost : t.costs)
            s.Level(0, cost, 2);
    }
    s.U16(3);
    s.Unit(1, {1, 1, 1, 1, 0, 0, 0}, 20, 5, 2);
    s.Unit(3, {2, 2, 2, 2, 0, 0, 0}, 30, 5, 1);
    s.Unit(8, {3, 3, 3, 3, 0, 0, 0}, 50, 10, 3);
    s.U8({0});
    return s.data;
}

// The economy rules put into the files and loaded as the game's rules; empty, or why not.
inline std::string LoadEconomyRules(testsupport::MemoryFilesystem& files)
{
    files.AddFile("test.sch", EconomySchema());
    files.AddFile("schema.cfg", rulestest::EmptyCostsFile);
    std::string error;
    if (!LoadRulesSchema(files, error) && error.empty())
        error = "the economy rules did not load";
    return error;
}

// The economy rules loaded, a human nation 4 (index 0) and computer nations 5 and 10; cities
// added through the cities manager.
class EconomyTest : public rulestest::RulesTest {
protected:
    static constexpr NationId Human = 4;
    static constexpr NationId Computer = 5;
    static constexpr NationId OtherComputer = 10;

    void SetUp() override
    {
        ASSERT_TRUE(Load(EconomySchema(), rulestest::EmptyCostsFile)) << error;
        // Seeded, so that the random free slots of a test are the same each run.
        GameRandom::Seed(1);
        PlayersManager* players = PlayersManager::Instance();
        for (NationId nation : {Human, Computer, OtherComputer})
            players->AddComputerPlayer(nation, true);
        players->MakeHuman(players->PlayerByNation(Human));
        Cities().SetPlayers();
    }
    void TearDown() override
    {
        GRankingManager::DeleteInstance();
        rulestest::RulesTest::TearDown();
    }
    // A new city of the nation on hex (column, 0), managed by the cities manager.
    City* AddCity(NationId nation, std::initializer_list<BuildingLevel> buildings, u8 column = 0)
    {
        City* city = citytest::AddCity(nation, {column, 0}, buildings);
        Cities().RecomputeTreasuryCap(nation);
        return city;
    }
    // The treasury set as the map builder gives starting gold (the cap still applies later).
    void SetTreasury(NationId nation, u16 gold)
    {
        Cities().NationRecord(nation)->treasury = gold;
    }
    u16 Treasury(NationId nation) { return Cities().Treasury(nation); }
    static void Recruit(City& city, UnitTypeId type, u8 count)
    {
        for (u8 i = 0; i < count; ++i)
            city.Garrison()->AddUnit(std::make_unique<UnitLite>(city.Owner(), type, 0, 10), true);
    }
};

} // namespace citytest
