/*
 * Tests the orders given to armies on a 9 x 7 campaign map: walking, attacking, exchanging and
 * merging units, leaving a garrison and waiting for a decision. The fixture joins a map, a screen,
 * its controller and the commands object and hooks the map and commands into the global managers.
 * Walks, attacks, merges and decisions wait in the screen's queue, so a test gives the order,
 * calls RunQueue and then looks at the armies and the recorded mode switches. Exchanges and armies
 * formed from garrisons take effect within the call.
 */
#include "../screens/MapRecorder.h"
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/ArmyCommands.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/UnitLite.h"
#include "screens/CampaignInteractionsLogicsManager.h"
#include "screens/CampaignMapScreen.h"
#include "screens/CampaignMapScreenController.h"

#include <gtest/gtest.h>

namespace {

using Mode = CampaignMapScreenController::Mode;

class ArmyCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nation 4 starts as a computer player; a test that needs a human calls MakeHuman itself.
        players_ = campaigntest::StartOnMap({4, 5}, &map_);
        CitiesManager::Instance()->SetHexMap(&map_);
        CitiesManager::Instance()->SetArmyCommands(&commands_);
    }
    void TearDown() override
    {
        // The managers are global and would keep pointers to members of this fixture, so these
        // hooks are undone before the singletons are deleted and the members destroyed.
        CitiesManager::Instance()->SetArmyCommands(nullptr);
        CitiesManager::Instance()->SetHexMap(nullptr);
        ArmiesManager::Instance()->DetachHexMap();
        campaigntest::DeleteCampaignSingletons();
    }
    // Runs the queued actions; returns how many updates they took.
    u32 RunQueue()
    {
        u32 updates = 0;
        // The limit keeps an action that never ends from hanging the test run. Each round moves
        // the walk on first and then the queue.
        while (screen_.HasQueuedActions() && updates < 100) {
            map_.UpdateWalk();
            screen_.Update();
            ++updates;
        }
        return updates;
    }
    // Attack is given only a hex and has to find the city through it, so the city is set on its
    // hex as well as created. The garrison gets units of type 0 at full strength.
    City* AddCity(NationId owner, HexCoord hex, u8 garrisonUnits)
    {
        City* city = citytest::AddCity(owner, hex);
        map_.HexAtCoord(hex)->SetCity(city);
        for (u8 i = 0; i < garrisonUnits; ++i)
            city->Garrison()->AddUnit(std::make_unique<UnitLite>(owner, 0, 0, UnitLite::FullStrength), true);
        return city;
    }
    const std::vector<CampaignMapScreenController::Switch>& Switches() const { return recorder_.switches; }

    MapRecorder recorder_;
    std::vector<Player*> players_;
    HexMap map_{9, 7};
    CampaignMapScreen screen_;
    CampaignMapScreenController controller_{&screen_};
    CampaignInteractionsLogicsManager interactions_;
    // Declared last because it takes the addresses of the members above, which are therefore built
    // before it and destroyed after it.
    ArmyCommandsImpl commands_{&map_, &controller_, nullptr, &screen_, &interactions_};
};

TEST_F(ArmyCommandsTest, MovesQueueAWalkOnlyToReachableHexes)
{
    PlayersManager::Instance()->MakeHuman(players_[0]);
    Army* army = campaigntest::AddArmy(4, {2, 3}, {0});
    army->movementLeft = 6;
    // With 6 points and at least 2 a hex, far is out of reach: it lies seven hexes away and needs
    // 14. near is two hexes away and needs 4. own is a copy, so it still names the starting hex
    // after the walk.
    const HexCoord own = army->Position(), far{8, 0}, near{4, 3};
    EXPECT_FALSE(commands_.MoveArmyTo(&map_, army, &own));
    EXPECT_FALSE(commands_.MoveArmyTo(&map_, army, &far));
    EXPECT_FALSE(screen_.HasQueuedActions()) << "nothing queued for a move that goes nowhere";
    EXPECT_EQ(map_.PathExplorer()->VisitedCount(), 0) << "the search is reset";

    ASSERT_TRUE(commands_.MoveArmyTo(&map_, army, &near));
    RunQueue();
    EXPECT_EQ(army->Position(), near);
    EXPECT_EQ(map_.HexAtCoord(near)->army, army);
    EXPECT_EQ(map_.HexAtCoord(own)->army, nullptr);
    EXPECT_FALSE(army->CanStillMove()) << "a finished walk finishes the army's moves";
}

TEST_F(ArmyCommandsTest, AttacksTakeEmptyCitiesAndFightDefenders)
{
    Army* attacker = campaigntest::AddArmy(4, {2, 2}, {0, 0});
    attacker->movementLeft = 6;
    City* empty = AddCity(5, {3, 2}, 0);
    const HexCoord emptyHex{3, 2};
    commands_.Attack(attacker, &emptyHex);
    // One update starts the attack but must not yet spend movement; the rest of the queue runs
    // below.
    screen_.Update();
    EXPECT_EQ(attacker->movementLeft, 6) << "the first start only scrolls";
    RunQueue();
    EXPECT_EQ(empty->Owner(), 4);
    EXPECT_EQ(empty->Garrison()->UnitCount(), 2) << "the conquerors garrison the city";
    // A garrison is not in this list, which is why it can be empty while the two conquerors sit in
    // the city. attacker must not be used from here on.
    EXPECT_TRUE(ArmiesManager::Instance()->AllArmies().empty()) << "the emptied army is gone";
    EXPECT_TRUE(Switches().empty());

    Army* second = campaigntest::AddArmy(4, {5, 2}, {0});
    second->movementLeft = 6;
    City* held = AddCity(5, {6, 2}, 1);
    Army* enemy = campaigntest::AddArmy(5, {5, 3}, {0});
    const HexCoord heldHex{6, 2}, enemyHex{5, 3}, emptyField{4, 1};
    // All three targets touch (5, 2): a held city, an enemy army and a hex with neither. Only the
    // first two switch to the attack mode, and the city keeps its owner because the battle itself
    // is not fought here.
    commands_.Attack(second, &heldHex);
    commands_.Attack(second, &enemyHex);
    commands_.Attack(second, &emptyField);
    RunQueue();
    ASSERT_EQ(Switches().size(), 2u);
    EXPECT_EQ(Switches()[0].mode, Mode::Attack);
    EXPECT_EQ(Switches()[0].second, held->Garrison());
    EXPECT_EQ(Switches()[0].target, map_.HexAtCoord(heldHex));
    EXPECT_EQ(Switches()[1].second, enemy);
    EXPECT_EQ(held->Owner(), 5);
    EXPECT_EQ(second->movementLeft, 0);
    EXPECT_EQ(second->Position(), (HexCoord{5, 2})) << "an empty hex only ends the movement";
}

TEST_F(ArmyCommandsTest, ExchangesMoveWhatFitsAndRemoveOnlyEmptiedFieldArmies)
{
    Army* a = campaigntest::AddArmy(4, {2, 2}, {0, 0, 0, 0});
    Army* b = campaigntest::AddArmy(4, {3, 2}, {1, 1, 1, 1, 1});
    Army* far = campaigntest::AddArmy(4, {6, 2}, {0});
    // far stands four hexes from a, and an exchange needs neighbours.
    commands_.ExchangeUnits(a, far, a->Units(), {});
    EXPECT_EQ(a->UnitCount(), 4) << "not neighbours: nothing happens";

    b->movementLeft = 5;
    // An army holds six units, so b with five takes one of the four: 5 + 1 = 6 and 4 - 1 = 3.
    // Receiving units also costs b its remaining movement.
    commands_.ExchangeUnits(a, b, a->Units(), {});
    EXPECT_EQ(b->UnitCount(), 6);
    EXPECT_EQ(a->UnitCount(), 3) << "what b has no room for stays";
    EXPECT_EQ(b->movementLeft, 0);

    commands_.ExchangeUnits(a, b, a->Units(), {b->Units()[0], b->Units()[1], b->Units()[2]});
    EXPECT_EQ(a->UnitCount(), 3) << "a swap when both are full";
    EXPECT_EQ(b->UnitCount(), 6);

    Army* small = campaigntest::AddArmy(4, {1, 2}, {0});
    // a goes from 3 to 4 and small is left with none. After the removal small is only compared as
    // an address, never followed.
    commands_.ExchangeUnits(small, a, small->Units(), {});
    EXPECT_EQ(a->UnitCount(), 4);
    const auto& all = ArmiesManager::Instance()->AllArmies();
    EXPECT_EQ(std::find(all.begin(), all.end(), small), all.end()) << "the emptied field army is removed";
    EXPECT_EQ(controller_.MinimapRedraws(), 1u);

    City* city = AddCity(4, {1, 1}, 2);
    Army* beside = campaigntest::AddArmy(4, {2, 1}, {0});
    // Here the units go the other way, from the second army to the first: 1 + 2 = 3.
    commands_.ExchangeUnits(beside, city->Garrison(), {}, city->Garrison()->Units());
    EXPECT_EQ(beside->UnitCount(), 3);
    EXPECT_EQ(city->Garrison()->UnitCount(), 0) << "an emptied garrison stays";
}

TEST_F(ArmyCommandsTest, MergesKeepWhatDoesNotFit)
{
    Army* a = campaigntest::AddArmy(4, {2, 2}, {0, 0, 0, 0});
    Army* b = campaigntest::AddArmy(4, {3, 2}, {1, 1, 1});
    b->movementLeft = 4;
    // b fills up from 3 to 6 with three of a's four units, so one stays behind.
    commands_.Merge(a, b, 0, 1);
    RunQueue();
    EXPECT_EQ(b->UnitCount(), 6);
    EXPECT_EQ(a->UnitCount(), 1) << "the seventh stays in its army";
    EXPECT_EQ(b->movementLeft, 0);
    EXPECT_FALSE(b->CanStillMove());

    Army* c = campaigntest::AddArmy(4, {4, 2}, {0});
    // a and c are two hexes apart, so unlike an exchange this merge does not need neighbours. It
    // takes a's last unit, which removes a from the list.
    commands_.Merge(a, c, 0, 1);
    // The final 0 makes this merge wait for the player: c still has its two units afterwards.
    commands_.Merge(c, b, 1, 0);
    RunQueue();
    EXPECT_EQ(c->UnitCount(), 2);
    const auto& all = ArmiesManager::Instance()->AllArmies();
    EXPECT_EQ(std::find(all.begin(), all.end(), a), all.end());
    ASSERT_EQ(Switches().size(), 3u);
    EXPECT_EQ(Switches()[0].mode, Mode::Default);
    EXPECT_EQ(Switches()[2].mode, Mode::MergeArmies) << "a merge that is not immediate lets the player choose";
}

TEST_F(ArmyCommandsTest, ArmiesFormedFromGarrisonsMoveOnlyFromVisitableCities)
{
    for (bool visitable : {false, true}) {
        // The two rounds share one map, so the second uses column 5 to stay clear of the first
        // city and army.
        City* city = AddCity(4, {static_cast<u8>(visitable ? 5 : 1), 1}, 3);
        city->SetVisitable(visitable);
        const HexCoord hex{static_cast<u8>(visitable ? 5 : 1), 2};
        commands_.FormArmyFromGarrison(city, {city->Garrison()->Units()[0], city->Garrison()->Units()[1]}, &hex);
        EXPECT_EQ(city->Garrison()->UnitCount(), 1);
        Army* formed = ArmiesManager::Instance()->ArmyAt(hex);
        ASSERT_NE(formed, nullptr);
        EXPECT_EQ(formed->UnitCount(), 2);
        EXPECT_EQ(formed->Owner(), 4);
        EXPECT_EQ(formed->CanStillMove(), visitable) << visitable;
    }
}

TEST_F(ArmyCommandsTest, DecisionsOfferOptionsOrEndTheSelection)
{
    Army* army = campaigntest::AddArmy(4, {2, 2}, {0});
    commands_.QueueWaitForDecision({2, 2}, {{3, 2}, {2, 1}}, army);
    commands_.QueueWaitForDecision({2, 2}, {}, army);
    RunQueue();
    ASSERT_EQ(recorder_.choices.size(), 1u);
    EXPECT_EQ(recorder_.choices[0].options.size(), 2u);
    EXPECT_EQ(interactions_.SelectionsEnded(), 0u) << "a computer army's selection is not the player's";
    PlayersManager::Instance()->MakeHuman(players_[0]);
    // The same call as the second one above; only the army's player has changed, and now the
    // selection ends.
    commands_.QueueWaitForDecision({2, 2}, {}, army);
    RunQueue();
    EXPECT_EQ(interactions_.SelectionsEnded(), 1u);
}

} // namespace
