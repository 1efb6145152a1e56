#pragma once
// Computer players on an empty 9 x 7 map, five turns into the campaign; the first one is the
// player under test.
#include "ai/AIArmyGroups.h"
#include "ai/AIPlayer.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/HexMap.h"
#include "game/campaign/CampaignFixtures.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace aitest {

class AIPlayerFixture : public ::testing::Test {
protected:
    // The players of the nations, the first one given the map, the commands and the objectives.
    void StartPlayers(std::initializer_list<NationId> nations, ArmyCommands* commands)
    {
        players_ = campaigntest::StartOnMap(nations, &map_);
        CitiesManager::Instance()->SetHexMap(&map_);
        AIArmyGroups::Instance().SetHexMap(&map_);
        objectives_.SetElapsedTurns(5);
        Me().Init(&map_, commands, &objectives_, nullptr);
    }
    void TearDown() override
    {
        CitiesManager::Instance()->SetHexMap(nullptr);
        ArmiesManager::Instance()->DetachHexMap();
        campaigntest::DeleteCampaignSingletons();
    }
    AIPlayer& Me() const { return *dynamic_cast<AIPlayer*>(players_[0]); }

    std::vector<Player*> players_;
    HexMap map_{9, 7};
    CampaignObjectives objectives_;
};

} // namespace aitest
