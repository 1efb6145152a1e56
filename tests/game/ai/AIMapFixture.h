#pragma once
// A small campaign map built by hand for the computer players' tests: computer players of nations
// 20, 21, ..., cities standing on their hexes, a distance file whose bytes are the plain hex
// distances, and armies that move and report as the map's walks do.
#include "ai/AIManager.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace aitest {

class AIMapFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        ArmiesManager::Instance()->DetachHexMap();
        campaigntest::DeleteCampaignSingletons();
    }

    static AIManager& AI() { return *AIManager::Instance(); }
    static NationId Nation(u8 player) { return static_cast<NationId>(20 + player); }

    // Players 0 .. players-1 on an empty map.
    void MakeMap(u8 width, u8 height, u8 players)
    {
        map_ = std::make_unique<HexMap>(width, height);
        for (u8 i = 0; i < players; ++i)
            PlayersManager::Instance()->AddComputerPlayer(Nation(i), true);
        campaigntest::InstallRatedUnitTable();
        ArmiesManager::Instance()->AttachHexMap(map_.get(), nullptr);
        CitiesManager::Instance()->SetHexMap(map_.get());
    }

    City* AddCity(u8 owner, HexCoord hex)
    {
        City* city = citytest::AddCity(Nation(owner), hex);
        map_->HexAtCoord(hex)->SetCity(city);
        return city;
    }

    // Numbers the cities, writes the distance file's bytes (hex steps, at most 254) and starts the
    // campaign with the defend points.
    void Start(const DefendPointList& defendPoints = {})
    {
        CitiesManager::Instance()->IndexCities();
        const std::vector<City*>& cities = CitiesManager::Instance()->AllCities();
        map_->SetDistanceTableSizes(static_cast<u8>(cities.size()), static_cast<u8>(defendPoints.size()));
        for (u8 column = 0; column < map_->Width(); ++column)
            for (u8 row = 0; row < map_->Height(); ++row) {
                CampaignNode* node = map_->HexAt(column, row);
                if (!node)
                    continue;
                const HexCoord at{column, row};
                for (const City* city : cities) {
                    const HexCoord hex = city->Hex();
                    node->SetDistanceToCity(city, static_cast<u8>(std::min<i16>(HexDistance(&at, &hex, 1), 254)));
                }
            }
        AI().InitCampaign(map_.get(), nullptr, nullptr, nullptr, nullptr, defendPoints);
    }

    // An army of full-strength units (type t rates t), added without telling the AI.
    Army* Place(u8 owner, HexCoord hex, std::initializer_list<UnitTypeId> types)
    {
        return campaigntest::AddArmy(Nation(owner), hex, types);
    }

    // The end of a walk that is not shown: the army stands on the hex and the AI hears of it.
    void Walk(Army* army, HexCoord to)
    {
        ArmiesManager::Instance()->MoveArmy(army, to);
        AI().OnArmyMoved(army, {});
    }

    std::unique_ptr<HexMap> map_;
};

} // namespace aitest
