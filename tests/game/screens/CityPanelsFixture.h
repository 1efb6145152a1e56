#pragma once
// The city panels' world: a real screen with the built data (atlases, texts), the game object and
// its screen stack, and small rules made for the panels:
//   TownHall 100 / 150 / 300                     Houses 40, Well 30 (one level each)
//   Inn 300, then 300 with population 10 and a Market (build time 3 at each level)
//   Market 50, Quarry, Mine 300 (three levels), Vault 300 with population 30 and the TownHall 0,
//   Barracks 1, Blacksmith, Armoury and Stables; Barracks 60 / 110 / 200, Blacksmith 80,
//   IronMine, Armoury, Stables, PractiseRange 100, Fortification 100 / 150 / 250
//   units 1 (20 gold, population 5, 2 turns; move 4, melee 5 and 6, defence 7, ranged 2, range 3,
//   ammunition 8), 3 (30 gold, needs a Blacksmith), 6 (500 gold), 7, 11, 12 (40 gold)
// A human nation 4 (index 0) and a computer nation 5 (index 1) have players; nation 9 has none.
#include "game/campaign/CampaignSingletons.h"
#include "game/campaign/CityFixtures.h"
#include "game/frontend/FrontEndFixture.h"
#include "ui/ContextMenuManager.h"

namespace citypanels {

namespace B = BuildingTypes;

class CityPanelsFixture : public FrontEndFixture {
protected:
    static constexpr NationId Human = 4;
    static constexpr NationId Computer = 5;
    static constexpr NationId Playerless = 9;

    static std::vector<u8> Schema()
    {
        rulestest::Bytes s;
        s.U16(19);
        s.U8({B::TownHall, 3}).Level(0, 100, 1).Level(0, 150, 2).Level(0, 300, 3);
        s.U8({B::Houses, 1}).Level(0, 40, 2);
        s.U8({B::Well, 1}).Level(0, 30, 2);
        s.U8({B::Inn, 2}).Level(0, 300, 3).Level(10, 300, 3, {{B::TownHall, 0}, {B::Market, 0}});
        s.U8({B::Market, 1}).Level(0, 50, 2);
        s.U8({B::Quarry, 3}).Level(0, 300, 1).Level(0, 300, 1).Level(0, 300, 1);
        s.U8({B::Mine, 3}).Level(0, 300, 1).Level(0, 300, 1).Level(0, 300, 1);
        s.U8({B::Vault, 1})
            .Level(30, 300, 2,
                   {{B::TownHall, 0}, {B::Barracks, 1}, {B::Blacksmith, 0}, {B::Armoury, 0}, {B::Stables, 0}});
        s.U8({B::Barracks, 3}).Level(0, 60, 1).Level(0, 110, 2).Level(0, 200, 3);
        for (BuildingType type : {B::IronMine, B::Armoury, B::Stables, B::PractiseRange})
            s.U8({static_cast<u8>(type), 1}).Level(0, 100, 2);
        s.U8({B::Blacksmith, 1}).Level(0, 80, 2);
        s.U8({B::Fortification, 3}).Level(0, 100, 2).Level(0, 150, 2).Level(0, 250, 2);
        for (BuildingType type : {B::Castle, B::IshtarGate, B::Palace, B::Ziggurat})
            s.U8({static_cast<u8>(type), 1}).Level(0, 300, 2);
        s.U16(6);
        s.Unit(1, {4, 5, 6, 7, 2, 3, 8}, 20, 5, 2);
        s.Unit(3, {4, 3, 3, 3, 0, 0, 0}, 30, 5, 1);
        s.Unit(6, {4, 6, 6, 6, 0, 0, 0}, 500, 5, 2);
        for (u8 type : {7, 11, 12})
            s.Unit(type, {4, 4, 4, 4, 0, 0, 0}, 40, 5, 2);
        s.U8({0});
        return s.data;
    }

    void SetUp() override
    {
        FrontEndFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        files.AddFile("test.sch", Schema());
        files.AddFile("schema.cfg", "<schema><units><unit id='3' cost='30' population='5' time='1'>"
                                    "<building id='10' lvl='0'/></unit></units><buildings/></schema>");
        std::string error;
        GameModeSettings::Instance()->SetDifficulty(1);
        ASSERT_TRUE(LoadRulesSchema(files, error)) << error;
        GameRandom::Seed(1);
        PlayersManager* players = PlayersManager::Instance();
        players->AddComputerPlayer(Human, true);
        players->AddComputerPlayer(Computer, true);
        players->MakeHuman(players->PlayerByNation(Human));
        GAtlasManager::Instance()->LoadAtlas(0);
        GAtlasManager::Instance()->LoadAtlas(1);
        GLayerManager::Instance()->AddLayers(6);
    }
    void TearDown() override
    {
        GameStateManager::DeleteInstance();
        if (GLayerManager::Exists())
            GLayerManager::Instance()->RemoveAllLayers();
        ContextMenuManager::DeleteInstance();
        testsupport::DeleteCampaignSingletons();
        FrontEndFixture::TearDown();
    }

    // A city of the nation with the buildings, the population and the nation's treasury given.
    City* MakeCity(NationId nation, std::initializer_list<BuildingLevel> buildings, u8 population = 50,
                   u16 treasury = 1000, u8 column = 0)
    {
        City* city = citytest::AddCity(nation, {column, 0}, buildings);
        city->SetPopulation(population);
        city->RecomputeValues();
        if (PlayerCityRecord* record = CitiesManager::Instance()->NationRecord(nation))
            record->treasury = treasury;
        return city;
    }

    testsupport::MemoryFilesystem files;
};

} // namespace citypanels
