/*
 * Tests what a step onto a hex costs an army and where a path may end. The first test checks the
 * plain terrain table, the second adds flags, cities and other armies for a cost object made from
 * a real army, and the third compares the variants used for picking targets, for computer searches
 * and for a constant cost. A cost of 255, the largest u8, stands for a hex that cannot be entered.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/ArmyMovementCostAlg.h"
#include "campaign/HexMap.h"

#include <gtest/gtest.h>

namespace {

class ArmyMovementCostAlgTest : public ::testing::Test {
protected:
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
};

TEST_F(ArmyMovementCostAlgTest, TerrainCostsByMovementClass)
{
    HexMap map(2, 2);
    const u8 expected[6][6] = {
        // classes 0..4, then a class outside them
        {2, 2, 2, 2, 2, 2}, {3, 3, 3, 3, 3, 3}, {3, 4, 4, 8, 3, 4},
        {3, 3, 3, 8, 2, 3}, {4, 4, 4, 8, 4, 4}, {255, 255, 255, 255, 255, 255},
    };
    const UnitClass classes[6] = {0, 1, 2, 3, 4, 100};
    for (u32 terrain = 0; terrain < 6; ++terrain)
        for (int c = 0; c < 6; ++c) {
            ArmyMovementCostAlg costs(&map, classes[c], 4);
            EXPECT_EQ(costs.TerrainCost(terrain), expected[terrain][c]) << terrain << " for class " << classes[c];
        }
    // The smallest entry in class 1's column: 2, 3, 4, 3, 4, 255.
    EXPECT_EQ(ArmyMovementCostAlg(&map, 1, 4).MinStepCost(), 2);
}

TEST_F(ArmyMovementCostAlgTest, StepsIntoBlockedHexesCitiesAndArmies)
{
    std::vector<Player*> players = campaigntest::AddPlayers({4, 5, 6});
    campaigntest::InstallRatedUnitTable();
    AIManager::Instance()->InitCampaign({});
    // Players are named by index here: nations 4 and 5 become friends, while nation 6 at index 2
    // is left neutral.
    AIManager::Instance()->SetRelation(0, 1, 50.0f);
    HexMap map(5, 2);
    ArmiesManager::Instance()->AttachHexMap(&map, nullptr);
    map.HexAt(0, 0)->SetFlag(CampaignNodeFlag::Blocked, true);
    map.HexAt(1, 0)->SetFlag(CampaignNodeFlag::Blocked | CampaignNodeFlag::Passage, true);
    // Terrain 2 tells the mover's classes apart: class 3 pays 8 and class 2 only 4, so the 8
    // expected below shows that the first unit's class is used.
    map.HexAt(1, 0)->terrain = 2;
    // The city belongs to the mover's own nation and still blocks the way.
    City* city = citytest::AddCity(players[0]->NationId(), {2, 0});
    map.HexAt(2, 0)->SetCity(city);
    campaigntest::AddArmy(5, {3, 0}, {0});
    campaigntest::AddArmy(6, {4, 0}, {0});
    campaigntest::AddArmy(4, {0, 1}, {0});
    Army* mover = campaigntest::AddArmy(4, {1, 1}, {13, 15}); // classes 3 and 2, as slow: the first counts

    const std::unique_ptr<ArmyMovementCostAlg> costs = MakeMovementCostAlg(&map, mover);
    struct Case {
        const char* name;
        HexCoord hex;
        u8 cost;
    };
    const Case cases[] = {
        {"flag 1 alone", {0, 0}, 255}, {"flags 1 and 2", {1, 0}, 8},   {"a city", {2, 0}, 255},
        {"a friend's army", {3, 0}, 2}, {"a neutral army", {4, 0}, 255}, {"its own nation's army", {0, 1}, 2},
        {"off the map", {4, 1}, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(costs->CostAt(c.hex.column, c.hex.row), c.cost) << c.name;
    EXPECT_FALSE(costs->CanEndOnBlocked(map.HexAt(2, 0)));
    EXPECT_EQ(costs->TerrainCostAt(1, 0), 8);
    // map is local and dies before TearDown runs, so the global manager has to let go of it here.
    ArmiesManager::Instance()->DetachHexMap();
}

TEST_F(ArmyMovementCostAlgTest, VariantsForTargetsAndComputerSearches)
{
    std::vector<Player*> players = campaigntest::AddPlayers({4, 5});
    campaigntest::InstallRatedUnitTable();
    AIManager::Instance()->InitCampaign({});
    HexMap map(4, 1);
    ArmiesManager::Instance()->AttachHexMap(&map, nullptr);
    map.HexAt(0, 0)->SetCity(citytest::AddCity(players[1]->NationId(), {0, 0}));
    campaigntest::AddArmy(4, {1, 0}, {0});
    campaigntest::AddArmy(5, {2, 0}, {0});
    map.HexAt(3, 0)->SetFlag(CampaignNodeFlag::Blocked, true);

    ArmyInteractionCostAlg targets(&map, 0, 4);
    AIArmyAStarPenaltyCostAlg search(&map, 0, 4);
    // By column: a foreign city, an own army, a foreign army and a blocked hex. A target may be
    // any of the first three, but not blocked ground.
    const bool endsOn[4] = {true, true, true, false};
    const u8 searchCost[4] = {255, 255, 255, 255};
    for (u8 column = 0; column < 4; ++column) {
        EXPECT_EQ(targets.CanEndOnBlocked(map.HexAt(column, 0)), endsOn[column]) << int(column);
        // Column 1 holds an army of the searching nation, which the ordinary costs would let pass
        // for 2.
        EXPECT_EQ(search.CostAt(column, 0), searchCost[column]) << "every army blocks: " << int(column);
    }
    EXPECT_EQ(targets.CostAt(1, 0), 2) << "its own army still lets it pass";
    ConstCostAlg plain(1);
    // This variant has no map, so the blocked flag on column 3 cannot count.
    EXPECT_EQ(plain.CostAt(3, 0), 1);
    EXPECT_EQ(plain.MinStepCost(), 1);
    ArmiesManager::Instance()->DetachHexMap();
}

} // namespace
