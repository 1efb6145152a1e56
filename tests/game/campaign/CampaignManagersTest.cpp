/*
 * Checks the players, cities and armies managers together on one small campaign of three computer
 * players. Each test reads the players by index from the fixture and gives them cities, scores or
 * armies through the singletons. Those singletons are shared state, so the fixture deletes them
 * after each test and the next one counts its players from index 0 again.
 */
#include "CampaignFixtures.h"

#include <gtest/gtest.h>

namespace {

class CampaignManagersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nation 6 is not playable but still takes index 1, so the playable players are those at 0
        // and 2.
        for (NationId nation : {4, 6, 9})
            PlayersManager::Instance()->AddComputerPlayer(nation, nation != 6);
        players = PlayersManager::Instance()->AllPlayers();
        campaigntest::InstallRatedUnitTable();
    }
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
    std::vector<Player*> players;
};

TEST_F(CampaignManagersTest, PlayablePlayersAndLookupByIndex)
{
    std::vector<Player*> playable;
    PlayersManager::Instance()->PlayablePlayers(playable);
    EXPECT_EQ(playable, (std::vector<Player*>{players[0], players[2]}));
    EXPECT_EQ(PlayersManager::Instance()->PlayerAt(1), players[1]);
    EXPECT_EQ(PlayersManager::Instance()->PlayerAt(3), nullptr);
}

TEST_F(CampaignManagersTest, RevealsThroughSharingOrSpying)
{
    Player* owner = players[0];
    Player* spy = players[1];
    EXPECT_TRUE(owner->CitiesRevealedTo(spy)) << "no city, nothing hidden";
    City* a = CitiesManager::Instance()->AddCity(owner);
    City* b = CitiesManager::Instance()->AddCity(owner);
    // One spied city out of two is not enough: CitiesRevealedTo wants them all, which is also why
    // it holds for an owner without cities.
    b->spiedBy.push_back(spy);
    EXPECT_FALSE(a->IsSpiedBy(spy));
    EXPECT_TRUE(b->IsSpiedBy(spy));
    EXPECT_FALSE(owner->CitiesRevealedTo(spy));
    owner->RevealCitiesTo(spy);
    EXPECT_TRUE(a->IsSpiedBy(spy));
    EXPECT_TRUE(owner->CitiesRevealedTo(spy));
    EXPECT_TRUE(CitiesManager::Instance()->CitiesOf(77).empty());

    Army* army = campaigntest::AddArmy(owner->NationId(), {1, 1}, {0});
    EXPECT_FALSE(owner->ArmiesRevealedTo(spy));
    army->AddKnownBy(spy);
    EXPECT_TRUE(owner->ArmiesRevealedTo(spy));
    EXPECT_FALSE(army->IsKnownBy(players[2]));
    owner->RevealArmiesTo(players[2]);
    EXPECT_TRUE(army->IsKnownBy(players[2]));
}

TEST_F(CampaignManagersTest, RanksAreSortedOnFirstUseWithTiesInIndexOrder)
{
    CitiesManager* cities = CitiesManager::Instance();
    // Scores 5, 9 and 5 give the order 6, 4, 9: nations 4 and 9 tie, and the lower index goes
    // first.
    cities->SetScore(4, 5);
    cities->SetScore(6, 9);
    cities->SetScore(9, 5);
    campaigntest::AddArmy(4, {0, 0}, {1});
    campaigntest::AddArmy(9, {1, 0}, {3});
    // The army ranks rest on these strengths, so they are computed before SetPlayers. The unit
    // types rate 1 and 3, which puts nation 9 ahead of nation 4.
    for (Player* player : players)
        player->RecomputeStrength();
    ArmiesManager::Instance()->SetPlayers();
    EXPECT_EQ(cities->PlayerRank(players[1]), 0);
    EXPECT_EQ(cities->PlayerRank(players[0]), 1);
    EXPECT_EQ(cities->PlayerRank(players[2]), 2);
    EXPECT_EQ(ArmiesManager::Instance()->PlayerRank(players[2]), 0u);
    EXPECT_EQ(ArmiesManager::Instance()->PlayerRank(players[0]), 1u);
    cities->SetScore(6, 0); // the order is kept from the first use
    EXPECT_EQ(cities->PlayerRank(players[1]), 0);
    // Built outside the manager, so neither ranking holds it, although nation 9 is in play. The
    // cities answer 99 and the armies 3, one past the last rank.
    Player stranger(9, 1);
    EXPECT_EQ(cities->PlayerRank(&stranger), 99);
    EXPECT_EQ(ArmiesManager::Instance()->PlayerRank(&stranger), 3u);
}

} // namespace
