/*
 * Steps a computer player through its turn one Update at a time and checks the states it passes,
 * the orders it gives and the record it saves. A test places armies and cities first, runs the
 * player to the state of interest, then plants targets, candidates or forced draws just ahead of
 * the frame that uses them. Orders go to a recorder whose lists the tests read, and an exchange
 * recorded there leaves the armies' units as they were. The campaign singletons are shared by the
 * players and torn down after each test, so a test builds its whole situation itself.
 */
#include "AIPlayerFixture.h"
#include "ForcedDraws.h"
#include "RecordingCommands.h"
#include "ai/AIArmyGroups.h"
#include "ai/AIPlayer.h"
#include "ai/AITargetRegistry.h"
#include "campaign/ArmyCommands.h"
#include "campaign/CampaignNode.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/City.h"
#include "campaign/HexMap.h"
#include "campaign/Serializable.h"
#include "core/GameRandom.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

namespace {

// A target whose plan is an order aimed at a hex, followed up once played.
class HexTarget : public AITarget {
public:
    explicit HexTarget(HexCoord hex) : hex_(hex) {}
    bool Plan(AIPlayer* player, ArmyCommands* commands, HexMap*, Army* army) override
    {
        // Armies are noted in planning order, so a test can tell who was planned and in which
        // sequence, and that a skipped army or a group member never got here.
        planned.push_back(army);
        HexPath path{hex_};
        commands->MoveArmy(nullptr, army, path);
        // The pending order is what links the two halves of an order: the player goes to
        // OrderPlaying now, and on the next frame looks at this hex to attack or join what stands
        // there. Without it the move would have no follow-up.
        player->SetPendingOrder(army, hex_);
        return true;
    }
    std::vector<Army*> planned;

protected:
    HexCoord TargetHex() const override { return hex_; }

private:
    HexCoord hex_;
};

using aitest::ForceDraw;
using aitest::RecordingCommands;

// Computer players of nations 4 and 5 (and more when asked) on a 9 x 7 map; the first one plays.
class AIPlayerTurnTest : public aitest::AIPlayerFixture {
protected:
    // Nations 4 and 5 become players_[0] and players_[1]. Fixtures that need more players override
    // this and call Start with a longer list, instead of starting twice.
    void SetUp() override { Start({4, 5}); }
    void Start(std::initializer_list<NationId> nations) { StartPlayers(nations, &commands_); }
    Army* Add(NationId owner, HexCoord hex, std::initializer_list<UnitTypeId> types)
    {
        Army* army = campaigntest::AddArmy(owner, hex, types);
        // An army added in mid-test has not been through its owner's turn start, so it is done
        // here. Tests that want a tired or slow army take the movement away afterwards.
        army->StartTurn();
        return army;
    }
    // The states after each of n frames.
    std::vector<u32> Frames(u32 n)
    {
        std::vector<u32> states;
        for (u32 i = 0; i < n; ++i) {
            // The state is read after the update, so the state the player was in before the first
            // frame is not in the list. Starting from Orders, two frames with one assignment give
            // OrderPlaying, Orders.
            Me().Update();
            states.push_back(Me().State());
        }
        return states;
    }
    // Runs the planning states and stops before the first order is played. Tests plant their
    // assignments after this, because the planning makes and clears assignments of its own. It
    // does nothing when the player is already in Orders, and it has no frame limit: a turn that
    // never got there would hang the test.
    void ToOrders()
    {
        while (Me().State() != AIPlayer::Orders)
            Me().Update();
    }

    // Handed by address to the player under test, so the moves, attacks and exchanges it orders
    // can be read here.
    RecordingCommands commands_;
};

// The 17 states of a turn with no order to play, as Frames(17) returns them. State 13 is passed
// over, and the closing 0 is the state in which TurnActive() is false again, so another 17 frames
// play another whole turn.
const std::vector<u32> WholeQuietTurn = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 0};

TEST_F(AIPlayerTurnTest, ATurnRunsOneStateAFrameAndEndsWhenNothingIsAssigned)
{
    Add(4, {1, 1}, {3, 3});
    Add(4, {6, 5}, {3, 3, 3, 3});
    Add(5, {8, 6}, {3});
    EXPECT_EQ(Frames(17), WholeQuietTurn) << "no defend point: no army is near enough to be a target";
    // The sizes come from the player's own armies of 2 and 4 units. Nation 5's army of one unit
    // does not count, or the minimum would be 1.
    EXPECT_EQ(Me().MinArmySize(), 2);
    EXPECT_EQ(Me().MaxArmySize(), 4);
    EXPECT_FALSE(Me().TurnActive());
    EXPECT_TRUE(commands_.moves.empty());

    // A player with cities but no armies passes the orders and the rest at once.
    citytest::AddCity(5, {3, 3});
    ArmiesManager::Instance()->RemoveArmy(ArmiesManager::Instance()->ArmiesOf(5).front());
    auto& other = *dynamic_cast<AIPlayer*>(players_[1]);
    // StartPlayers initialises only the first player, so the second needs its own Init before it
    // can be updated.
    other.Init(&map_, &commands_, &objectives_, nullptr);
    std::vector<u32> states;
    for (u32 i = 0; i < 17; ++i) {
        other.Update();
        states.push_back(other.State());
    }
    EXPECT_EQ(states, WholeQuietTurn);
    // With no army to measure, the minimum stays at 6 and the maximum at 0, so the minimum exceeds
    // the maximum. Code that uses the pair must cope with that.
    EXPECT_EQ(other.MinArmySize(), 6);
    EXPECT_EQ(other.MaxArmySize(), 0);
}

TEST_F(AIPlayerTurnTest, EachOrderIsPlayedBeforeTheNextAndFollowedUpByItsAttack)
{
    Army* first = Add(4, {1, 1}, {3});
    Army* second = Add(4, {1, 3}, {3});
    Army* tired = Add(4, {1, 5}, {3});
    Add(5, {3, 1}, {2});
    ToOrders();
    HexTarget enemy({3, 1});
    Me().Assign(first, &enemy);
    Me().Assign(second, &enemy);
    Me().Assign(tired, &enemy);
    // The movement goes after the assignment, so the army is still in the plan when its turn comes
    // and the player has to deal with it there.
    tired->ClearMovementPoints();

    EXPECT_EQ(Frames(1), (std::vector<u32>{AIPlayer::OrderPlaying})) << "the first army's walk is shown";
    EXPECT_TRUE(commands_.attacks.empty()) << "no attack before the walk has been played";
    EXPECT_EQ(Frames(1), (std::vector<u32>{AIPlayer::Orders}));
    ASSERT_EQ(commands_.attacks.size(), 1u) << "the follow-up attacks the hex";
    EXPECT_EQ(commands_.attacks[0], (std::pair<Army*, HexCoord>{first, {3, 1}}));
    // The second army repeats the two-frame rhythm: one frame orders the walk, the next gives the
    // attack and returns to Orders.
    EXPECT_EQ(Frames(2), (std::vector<u32>{AIPlayer::OrderPlaying, AIPlayer::Orders}));
    EXPECT_EQ(commands_.attacks.size(), 2u);
    // The tired army costs one frame but no OrderPlaying: its target's Plan is not called, yet it
    // counts as having acted. The frame after it finds no assignment left and goes on to Rest.
    EXPECT_EQ(Frames(1), (std::vector<u32>{AIPlayer::Orders})) << "an army without moves is consumed silently";
    EXPECT_EQ(enemy.planned, (std::vector<Army*>{first, second}));
    EXPECT_TRUE(Me().HasActed(tired));
    EXPECT_EQ(Frames(1), (std::vector<u32>{AIPlayer::Rest}));
}

// The same two frames as for an attack, but an army of the player's own stands on the pending hex,
// so the follow-up becomes an exchange. Both armies then count as having acted, so the friend gets
// no order of its own afterwards.
TEST_F(AIPlayerTurnTest, AFollowUpOnAnOwnArmyJoinsItInsteadOfAttacking)
{
    Army* mover = Add(4, {1, 1}, {3});
    Army* friendArmy = Add(4, {3, 1}, {4, 4});
    ToOrders();
    HexTarget join({3, 1});
    Me().Assign(mover, &join);
    Frames(2);
    EXPECT_TRUE(commands_.attacks.empty());
    ASSERT_EQ(commands_.exchanges.size(), 1u);
    EXPECT_EQ(commands_.exchanges[0].a, mover);
    EXPECT_EQ(commands_.exchanges[0].b, friendArmy);
    EXPECT_TRUE(Me().HasActed(friendArmy));
}

TEST_F(AIPlayerTurnTest, LinkingTwoOwnArmiesForAJoinSendsTheOtherArmyToTheFirstWhateverItHadBefore)
{
    Army* a = Add(4, {1, 1}, {3, 3});
    Army* b = Add(4, {2, 1}, {3});
    // Stops with the Sort step still to run, so the candidate added below is sorted and joined
    // together with those the planning found.
    while (Me().State() != AIPlayer::Sort)
        Me().Update();
    // b already goes elsewhere when a's join with it is planned.
    static HexTarget earlier({5, 5});
    // The target is static so that the assignment's pointer to it stays valid beyond the test
    // body, during TearDown too.
    Me().Assign(b, &earlier);
    // The pointer comparisons below rely on ArmyTargetFor returning the same object each time for
    // the same army and player.
    AITarget* toB = ArmyTargetFor(b, Me().Index());
    // The score of 100 lies above what real candidates reach: an attack stays under 1.45, and the
    // join worked out in the scoring test comes to 75.4.
    Me().AddCandidate({a, toB, 100.0f});
    EXPECT_EQ(Frames(2), (std::vector<u32>{AIPlayer::JoinGroupsState, AIPlayer::AssignState})) << "sorted, then joined";
    ASSERT_EQ(Me().Assignments().count(a), 1u);
    EXPECT_EQ(Me().Assignments().at(a), toB);
    ASSERT_EQ(Me().Assignments().count(b), 1u);
    EXPECT_EQ(Me().Assignments().at(b), ArmyTargetFor(a, Me().Index())) << "the join replaces b's earlier target";
}

TEST_F(AIPlayerTurnTest, LosingAnArmyDuringTheOrdersRebuildsThePlan)
{
    Army* mover = Add(4, {1, 1}, {3});
    Army* lost = Add(4, {5, 5}, {3});
    ToOrders();
    HexTarget target({3, 1});
    Me().Assign(mover, &target);
    ArmiesManager::Instance()->RemoveArmy(lost);
    // The state changes inside RemoveArmy, before any further update. The next frame does the
    // reset and moves on to ThreatWeights, by which time the mover's assignment and its own target
    // mark are gone as well, although the mover was not the army lost.
    EXPECT_EQ(Me().State(), AIPlayer::ResetPlanState);
    EXPECT_EQ(Frames(1), (std::vector<u32>{AIPlayer::ThreatWeights}));
    EXPECT_TRUE(Me().Assignments().empty()) << "the plan starts again from nothing";
    EXPECT_FALSE(mover->HasTarget());
}

// The three stand on row 3 in columns 1, 3 and 6. The columns average 10 / 3, about 3.3, so b in
// column 3 is nearest the centre and is held back until the others have moved.
TEST_F(AIPlayerTurnTest, TheMemberNearestAGroupsCentreMovesLast)
{
    Army* a = Add(4, {1, 3}, {3});
    Army* b = Add(4, {3, 3}, {3});
    Army* c = Add(4, {6, 3}, {3});
    ToOrders();
    AIArmyGroups& groups = AIArmyGroups::Instance();
    groups.LinkPair(a, b);
    groups.InsertBefore(c, b);
    ASSERT_EQ(groups.GroupSize(a), 3u);
    HexTarget target({8, 6});
    for (Army* army : {a, b, c})
        Me().Assign(army, &target);
    // One step each: no walk reaches a member, so no join follows.
    for (Army* army : {a, b, c})
        army->movementLeft = 1;
    std::vector<std::vector<bool>> acted;
    for (u32 frame = 0; frame < 4; ++frame) {
        Me().Update();
        // Each of the four frames must stay in Orders. A step by a group member does not pass
        // through OrderPlaying here, so one frame is one visit to a member, and the rows of acted
        // can be compared by frame.
        ASSERT_EQ(Me().State(), AIPlayer::Orders);
        acted.push_back({Me().HasActed(a), Me().HasActed(b), Me().HasActed(c)});
    }
    const std::vector<std::vector<bool>> expected = {
        {true, false, false},  // a is not the centre member
        {true, false, true},   // b is skipped, c moves
        {true, false, true},   // the walk reached the end: the centre members are released
        {true, true, true},    // and b moves last
    };
    EXPECT_EQ(acted, expected);
    EXPECT_TRUE(target.planned.empty()) << "group members move toward their nearest member instead";
}

TEST_F(AIPlayerTurnTest, MergeOrBalanceMergesWhatFitsWithTheReserveAndDealsTheBestUnitsOtherwise)
{
    Army* a = Add(4, {1, 1}, {10, 8, 6});
    Army* b = Add(4, {2, 1}, {9, 7, 5});
    // The last argument is a reserve of places added to the two unit counts. The sum may be at
    // most 6: 3 + 3 + 0 merges, while 3 + 3 + 1 in the next call is too many and balances instead.
    Me().MergeOrBalance(a, b, 0);
    ASSERT_EQ(commands_.exchanges.size(), 1u);
    EXPECT_EQ(commands_.exchanges[0].fromA, a->Units()) << "3 + 3 + 0 fit: a merges into b";
    EXPECT_TRUE(commands_.exchanges[0].fromB.empty());
    EXPECT_TRUE(Me().HasActed(a) && Me().HasActed(b));

    // The same pair can be used again because the recorded merge moved no units, and because
    // having acted does not stop MergeOrBalance.
    Me().MergeOrBalance(a, b, 1);
    ASSERT_EQ(commands_.exchanges.size(), 2u);
    // Ranked 10a 9b 8a 7b 6a 5b, dealt from b's side first: a's to b, b's to a.
    const auto& balance = commands_.exchanges[1];
    EXPECT_EQ(balance.fromA, (std::vector<UnitLite*>{a->Units()[0], a->Units()[1], a->Units()[2]}));
    EXPECT_EQ(balance.fromB, (std::vector<UnitLite*>{b->Units()[0], b->Units()[1], b->Units()[2]}));

    Army* big = Add(4, {4, 1}, {10, 9, 8, 7});
    Army* small = Add(4, {5, 1}, {6, 5, 4});
    // 4 + 3 is already over 6 without a reserve. Dealing alternately from small's side gives small
    // 10, 8, 6, 4 and big 9, 7, 5, so the larger army ends up with 3 units and the smaller with 4.
    // Only units that change sides are listed in the exchange.
    Me().MergeOrBalance(big, small, 0);
    // 4 + 3: ranked 10 9 8 7 (big) 6 5 4 (small); on small's side big's 10 and 8 go over, on
    // big's side small's 5 comes back (its 6 and 4 fell on small's side and stay).
    const auto& uneven = commands_.exchanges[2];
    EXPECT_EQ(uneven.fromA, (std::vector<UnitLite*>{big->Units()[0], big->Units()[2]}));
    EXPECT_EQ(uneven.fromB, (std::vector<UnitLite*>{small->Units()[1]}));
}

// Rest depends on the share of strength missing, here out of 2 x 10. With 9 missing the share is
// 0.45 and the army rests without a draw; with 8 it is exactly 0.4, which still draws. A draw
// below the chance means rest, so 84 rests against 85 and 85 does not.
TEST_F(AIPlayerTurnTest, DamagedArmiesRestByTheirDamageAndOneDraw)
{
    Army* army = Add(4, {1, 1}, {3, 3});
    struct Case {
        u8 missing; // of 20
        i32 draw;   // forced draw % 101, -1: none made
        bool rests;
    };
    const Case cases[] = {
        {0, -1, false},                                     // undamaged
        {9, -1, true},  {10, -1, true},                     // above 0.4
        {8, 84, true},  {8, 85, false}, {5, 84, true},      // 0.25 .. 0.4: 85 in 101
        {4, 59, true},  {2, 60, false},                     // 0.1 .. 0.25: 60
        {1, 29, true},  {1, 30, false},                     // below 0.1: 30
    };
    for (const Case& c : cases) {
        // The first unit takes up to 10 of the damage and the second the remainder: 9 missing
        // gives strengths 1 and 10, and 10 missing gives 0 and 10.
        army->Units()[0]->strength = static_cast<u8>(10 - std::min<u8>(c.missing, 10));
        army->Units()[1]->strength = static_cast<u8>(10 - (c.missing > 10 ? c.missing - 10 : 0));
        if (c.draw >= 0)
            ForceDraw(101, static_cast<u32>(c.draw));
        // The state is taken after ForceDraw, which may itself change the generator. A difference
        // afterwards therefore comes from DecidesToRest alone.
        const GameRandom::State before = GameRandom::GetState();
        EXPECT_EQ(Me().DecidesToRest(*army), c.rests) << int(c.missing) << " missing, draw " << c.draw;
        EXPECT_EQ(GameRandom::GetState() == before, c.draw < 0) << int(c.missing) << ": one draw only when needed";
    }
}

TEST_F(AIPlayerTurnTest, APeaceOfferLapsesOnceItsTimeHasPassed)
{
    PlayersManager::Instance()->MakeHuman(players_[1]);
    Add(4, {1, 1}, {3});
    struct Case {
        u16 offer;
        u16 elapsed;
        u16 after;
    };
    // An offer holds for 9 turns and is cleared to 0 from the tenth: 3 at turn 12 stays, 3 at turn
    // 13 goes. 0 stands for no offer and stays 0 however much time passes.
    const Case cases[] = {{3, 12, 3}, {3, 13, 0}, {3, 14, 0}, {20, 25, 20}, {0, 40, 0}};
    for (const Case& c : cases) {
        Me().SetPeaceOfferTurn(players_[1]->Index(), c.offer);
        objectives_.SetElapsedTurns(c.elapsed);
        // A full turn, so the step that clears old offers has run and the player is back at its
        // starting state for the next case.
        Frames(17);
        EXPECT_EQ(Me().PeaceOfferTurn(players_[1]->Index()), c.after) << c.offer << " at turn " << c.elapsed;
    }
    Me().SetPeaceOfferTurn(players_[0]->Index(), 7);
    EXPECT_EQ(Me().PeaceOfferTurn(players_[0]->Index()), 0) << "a computer player has no peace-offer turn";
}

// CanDefeat is more than a question: when the army is too weak for a human's army, it also queues
// orders for that army and for neighbours able to help. The queue is worked from its end, so the
// caller's army at index 0 moves last, after the stronger ones have worn the enemy down.
TEST_F(AIPlayerTurnTest, AnArmyAloneThatCannotWinCallsItsNeighboursToAJointAttack)
{
    PlayersManager::Instance()->MakeHuman(players_[1]);
    Army* human = Add(5, {4, 3}, {20, 20});
    Army* weak = Add(4, {2, 3}, {2, 2, 2, 2, 2});
    Army* strong = Add(4, {4, 1}, {20, 20, 20, 20, 20, 20});
    Army* middle = Add(4, {6, 3}, {18, 18, 18, 18});
    Add(4, {0, 0}, {27, 27, 27, 27, 27, 27}); // too far away to help

    EXPECT_FALSE(Me().CanDefeat(*weak, *human, 0));
    ASSERT_EQ(Me().OrderQueue().size(), 3u) << "one order per army: the supporters and the first";
    EXPECT_EQ(Me().OrderQueue()[0].first, weak);
    EXPECT_EQ(Me().OrderQueue()[1].first, middle);
    EXPECT_EQ(Me().OrderQueue()[2].first, strong) << "taken from the end: the strongest moves first";
    // The queued target points at the human's army itself, so the orders share the enemy and not
    // just a hex.
    EXPECT_EQ(Me().OrderQueue()[0].second->TargetObject(), human);
    EXPECT_TRUE(Me().CanDefeat(*strong, *human, 0)) << "strong enough alone";
}

// A city that changes hands during the turn takes the player's target on it away, with the joint
// attack queued against it, and the plan starts again.
TEST_F(AIPlayerTurnTest, ACapturedCityLeavesNoTargetAndNoQueuedAttackBehind)
{
    PlayersManager::Instance()->MakeHuman(players_[1]);
    City* city = citytest::AddCity(5, {4, 3});
    // The city has to be on its hex and indexed before the player plans, since the target lookup
    // and the garrison's defence go through the map and the city manager.
    map_.HexAt(4, 3)->SetCity(city);
    CitiesManager::Instance()->IndexCities();
    for (int i = 0; i < 2; ++i)
        city->Garrison()->AddUnit(std::make_unique<UnitLite>(5, 20, 0, UnitLite::FullStrength), true);
    Army* weak = Add(4, {2, 3}, {2, 2, 2, 2, 2});
    Add(4, {4, 1}, {20, 20, 20, 20, 20, 20});
    Add(4, {6, 3}, {18, 18, 18, 18});
    // One update makes the turn active. A capture during a running turn is what has to restart the
    // plan.
    Me().Update(); // the turn is prepared
    ASSERT_TRUE(Me().TurnActive());
    EXPECT_FALSE(Me().CanDefeat(*weak, *city->Garrison(), 0));
    ASSERT_FALSE(Me().OrderQueue().empty()) << "a joint attack on the city";
    CityTarget* target = FindCityTargetOn(city, Me().Index());
    ASSERT_NE(target, nullptr);
    // The queue holds a plain pointer to the registered target. That is why a capture has to empty
    // the queue along with deleting the target: an entry left behind would point at a dead object.
    EXPECT_EQ(Me().OrderQueue()[0].second, target);

    // The local target pointer must not be followed after this call; the check below looks the
    // city up again instead.
    Me().OnCityCaptured(city, players_[1]->Index());
    EXPECT_TRUE(Me().OrderQueue().empty());
    EXPECT_EQ(FindCityTargetOn(city, Me().Index()), nullptr) << "the target on the city is deleted";
    EXPECT_EQ(Me().State(), AIPlayer::ResetPlanState);
}

// The positions and units match the joint attack on a human, with a strong neighbour in reach. The
// one thing that matters is that player 5 stays a computer, and the queue remains empty.
TEST_F(AIPlayerTurnTest, NoJointAttackIsCalledAgainstAComputerPlayer)
{
    Army* other = Add(5, {4, 3}, {20, 20});
    Army* weak = Add(4, {2, 3}, {2, 2, 2, 2, 2});
    Add(4, {4, 1}, {20, 20, 20, 20, 20, 20});
    EXPECT_FALSE(Me().CanDefeat(*weak, *other, 0));
    EXPECT_TRUE(Me().OrderQueue().empty());
}

TEST_F(AIPlayerTurnTest, JoinsOutscoreEveryAttackAndAMapWithoutDefendPointsOffersNoJoin)
{
    PlayersManager::Instance()->MakeHuman(players_[1]);
    Army* a = Add(4, {1, 1}, {3, 3, 3});
    Army* b = Add(4, {2, 1}, {3, 3, 3});
    // With a leader factor of 1 the join comes to 2 x 36.6 + 2.2 = 75.4.
    EXPECT_FLOAT_EQ(Me().ArmyTargetScore(*a, *b, 4, 0.0f, false), 2.0f * (36.0f + 0.6f) + 2.2f * Me().LeaderFactor());
    EXPECT_EQ(Me().LeaderFactor(), 1.0f) << "no computer has more cities, and it comes first";
    EXPECT_EQ(dynamic_cast<AIPlayer*>(players_[1])->LeaderFactor(), 0.5f);

    Army* human = Add(5, {5, 5}, {8, 8});
    Army* full = Add(4, {3, 5}, {3, 3, 3, 3}); // four units: the human bonus counts
    AIManager::Instance()->SetRelation(0, 1, -100.0f);
    // The maximum over 3 x 4 x 3 x 2 = 72 combinations. The upper bound keeps attacks far below
    // the 75.4 of a join, so adding a bonus to the attack score must not close that gap; the lower
    // bound shows that the bonuses do take effect.
    f32 highest = 0.0f;
    for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
        GameModeSettings::Instance()->SetDifficulty(difficulty);
        for (f32 e : {-5.0f, 0.0f, 5.0f, 20.0f})
            for (u8 k : {0, 5, 9})
                for (bool threatening : {false, true})
                    highest = std::max(highest, Me().ArmyTargetScore(*full, *human, k, e, threatening));
    }
    EXPECT_LE(highest, 1.45f) << "an attack never comes near a join";
    EXPECT_GT(highest, 1.0f) << "the threat and human bonuses count";
    Army* bigger = Add(5, {6, 6}, {8, 8, 8, 8});
    EXPECT_EQ(Me().ArmyTargetScore(*a, *bigger, 0, 5.0f, true), 0.0f) << "more units than the attacker";

    // No defend point: every distance reads as far, so no join is offered.
    ToOrders();
    EXPECT_EQ(Me().CandidateCount(), 0u);
}

TEST_F(AIPlayerTurnTest, ACityLessPlayerTriesTheTenLeastCoveredEnemyCitiesItsArmiesCanTake)
{
    // Twelve ungarrisoned cities of nation 5; every hex is 4 steps from each.
    std::vector<City*> cities;
    // The columns wrap at 9: cities 0 to 8 fill row 2, and 9 to 11 take columns 0 to 2 of row 3.
    for (u8 i = 0; i < 12; ++i)
        cities.push_back(citytest::AddCity(5, {static_cast<u8>(i % 9), static_cast<u8>(2 + i / 9)}));
    CitiesManager::Instance()->IndexCities();
    // The distance tables need their size before any distance is stored, and one place for each of
    // the 12 cities.
    map_.AllocateCityDistances(12);
    for (u8 row = 0; row < 7; ++row)
        for (u8 column = 0; column < 9; ++column)
            for (City* city : cities)
                if (CampaignNode* node = map_.HexAt(column, row))
                    node->SetDistanceToCity(city, 4);
    Army* army = Add(4, {4, 6}, {20, 20, 20});
    objectives_.SetElapsedTurns(20); // past the turns without attacks
    ToOrders();
    // Equal cover everywhere: the ties go by city id, the last ten tried.
    EXPECT_EQ(Me().CandidateCount(), 10u) << "one candidate per city examined";
    const auto assigned = Me().Assignments().find(army);
    ASSERT_NE(assigned, Me().Assignments().end());
    // This check makes the static_cast to CityTarget below valid.
    ASSERT_TRUE(assigned->second->IsCityTarget());
    const City* highest = *std::max_element(cities.begin(), cities.end(),
                                            [](const City* x, const City* y) { return x->Id() < y->Id(); });
    EXPECT_EQ(static_cast<CityTarget*>(assigned->second)->TargetCity(), highest)
        << "equal scores keep the candidates' order: the city with the highest id was tried first";
}

// The rule is a static function of four values, so no campaign is set up. Both limits are tested
// on either side: turn 15 fails and 16 passes, relation -50 fails and -49 passes.
TEST(AIPlayerDefendPoints, FiveUnitArmiesHoldDefendPointsOnlyLateAtWarAndNotAgainstABitterEnemy)
{
    struct Case {
        u16 turns;
        bool atWar;
        f32 relation;
        u8 units;
        bool ready;
    };
    const Case cases[] = {
        {0, false, -100.0f, 6, true},  // a full army always
        {30, true, 0.0f, 4, false},    // four units never
        {15, true, 0.0f, 5, false},    // five units: not before turn 16
        {16, true, 0.0f, 5, true},
        {16, false, 0.0f, 5, false},   // only at war
        {16, true, -50.0f, 5, false},  // and with a relation above -50
        {16, true, -49.0f, 5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AIPlayer::IsReadyForDefendPoint(c.turns, c.atWar, c.relation, c.units), c.ready)
            << c.turns << " turns, " << int(c.units) << " units, relation " << c.relation << (c.atWar ? " at war" : "");
}

// A defend point in a human's land draws a full army only from a computer that may go to war
// with that human: at war it is a candidate and the army is sent to it; at peace with a human who
// is no neighbour (a war it may not start) nothing is planned.
TEST_F(AIPlayerTurnTest, ADefendPointInAHumansLandIsPlannedOnlyAgainstAHumanThisPlayerMayFight)
{
    PlayersManager::Instance()->MakeHuman(players_[1]);
    City* human = citytest::AddCity(5, {6, 3});
    map_.HexAt(6, 3)->SetCity(human);
    CitiesManager::Instance()->IndexCities();
    const HexCoord point{5, 3};
    map_.HexAtCoord(point)->territory = human->Id();
    map_.SetDistanceTableSizes(1, 1);
    objectives_.SetElapsedTurns(30); // past every difficulty's turns without attacks
    // Six units make a full army, which is ready for a defend point at war and at peace alike. The
    // difference between the two passes therefore comes from whether the war is allowed.
    Army* army = Add(4, {1, 3}, {3, 3, 3, 3, 3, 3});
    AIManager* ai = AIManager::Instance();
    for (const bool atWar : {true, false}) {
        ai->InitCampaign(&map_, nullptr, &commands_, &objectives_, nullptr, {{human, point}});
        const PlayerIndex humanIndex = players_[1]->Index();
        ASSERT_EQ(ai->DefendPointsNearCity().at(human->Id()), std::vector<HexCoord>{point});
        ai->SetDiplomaticState(Me().Index(), humanIndex, atWar ? 1 : 0);
        ASSERT_EQ(Me().MayStartWar(30, humanIndex), atWar);
        // Stops before the defend-point step runs, so the count taken next holds the other
        // candidates and the following single update shows what this step adds.
        while (Me().State() != AIPlayer::DefendPointCandidates)
            Me().Update();
        const std::size_t before = Me().CandidateCount();
        // Forced right before the update that makes the draw; set earlier, another planning step
        // could use it up.
        ForceDraw(2, 0); // the point is picked
        Me().Update();
        EXPECT_EQ(Me().CandidateCount(), before + (atWar ? 1u : 0u)) << (atWar ? "at war" : "at peace");
        ToOrders();
        const auto assigned = Me().Assignments().find(army);
        if (atWar) {
            ASSERT_NE(assigned, Me().Assignments().end());
            EXPECT_EQ(assigned->second, DefendPointTargetFor(&point, Me().Index()));
        } else {
            EXPECT_EQ(assigned, Me().Assignments().end()) << "no war the computer may not start";
        }
        // Finishes the turn, so the second pass plans from the beginning with the new diplomatic
        // state.
        while (Me().State() != AIPlayer::Prepare)
            Me().Update();
    }
}

// Seven players, so the record has six others to list and one of them can be human.
class AIPlayerRecordTest : public AIPlayerTurnTest {
protected:
    void SetUp() override { Start({4, 5, 6, 7, 8, 9, 10}); }
};

TEST_F(AIPlayerRecordTest, TheRecordHoldsEveryOtherPlayerAndEveryCitySaturatingWideValues)
{
    PlayersManager::Instance()->MakeHuman(players_[3]);
    Add(4, {0, 0}, {3});
    City* first = citytest::AddCity(4, {1, 1});
    City* second = citytest::AddCity(4, {5, 5});
    City* foreign = citytest::AddCity(5, {7, 5});
    CitiesManager::Instance()->IndexCities();
    AIManager::Instance()->MutableParams().AS_SUMMON_TURN_DELAY = 5;
    // Init comes after the cities and the changed parameter, so the city manager has a record for
    // both cities when the summon delay is started.
    Me().Init(&map_, &commands_, &objectives_, nullptr);
    Me().GetCityAIManager()->StartSummonDelay(second);
    Me().SetGrudgeCountdown(1, 20);
    Me().SetGrudgeCountdown(6, 9);
    Me().SetPeaceOfferTurn(players_[3]->Index(), 600);

    const std::vector<u8> bytes = Me().SerializeToBytes();
    // Fifteen countdowns of 4 bits and two peace-offer turns of 9 bits take 78 bits; with two city
    // entries of 84 bits that makes 246, which needs 31 bytes, the same as 253 / 8.
    ASSERT_EQ(bytes.size(), (2u * 84u + 85u) / 8u) << "room for 15 countdowns whatever the player count";
    const AIPlayerRecord record = Me().MakeRecord();
    EXPECT_EQ(record.grudgeCountdowns.size(), 6u) << "one per other player";
    // Fields are packed from the highest bit down, so the first countdown is the upper half of the
    // first byte. Four bits hold at most 15, and larger values are capped instead of wrapped: 20
    // would otherwise be read back as 4.
    EXPECT_EQ(bytes[0] >> 4, 15) << "20 turns saved as 15";
    RecordStream stream(bytes);
    AIPlayerRecord read;
    // The reader is told the counts, six other players and two cities. They have to match the
    // campaign the bytes were written in, or the later fields are read from the wrong place.
    ASSERT_TRUE(read.Read(stream, 6, 2));
    // The player itself has no entry, so player 1 is at position 0 and player 6 at position 5.
    EXPECT_EQ(read.grudgeCountdowns, (std::vector<u8>{15, 0, 0, 0, 0, 9}));
    EXPECT_EQ(read.peaceOfferTurn[0], 511) << "600 saved as 511";
    ASSERT_EQ(read.cities.size(), 2u);
    EXPECT_EQ(read.cities[0].cityId, first->Id());
    EXPECT_EQ(read.cities[1].saved.summonDelay, 3) << "a delay of 5 saved as 3";
    EXPECT_EQ(read.cities[0].saved.strengthWeight, record.cities[0].saved.strengthWeight);
    EXPECT_EQ(read.cities[0].saved.mode, CityAIMode::Undecided);

    // Changed first, so the 15 below can only come from the bytes.
    Me().SetGrudgeCountdown(1, 0);
    ASSERT_TRUE(Me().DeserializeFrom(bytes));
    EXPECT_EQ(Me().GrudgeCountdown(1), 15);
    EXPECT_EQ(Me().PeaceOfferTurn(players_[3]->Index()), 511);
    ASSERT_EQ(Me().GetCityAIManager()->Records().size(), 2u);
    EXPECT_TRUE(Me().GetCityAIManager()->Records()[0]->FromSave());
    EXPECT_EQ(Me().SerializeToBytes(), bytes) << "read and written again, the same bytes";

    // Refused whole, changing nothing: a city of another player, a plan outside the table, a
    // short record.
    std::vector<u8> stranger = bytes;
    // The first city entry starts after 6 x 4 + 2 x 9 = 42 bits.
    auto setBits = [](std::vector<u8>& b, u32 at, u32 width, u32 value) {
        for (u32 i = 0; i < width; ++i) {
            const u32 bit = at + i;
            const u8 mask = static_cast<u8>(0x80 >> (bit % 8));
            b[bit / 8] = static_cast<u8>(((value >> (width - 1 - i)) & 1) ? b[bit / 8] | mask : b[bit / 8] & ~mask);
        }
    };
    setBits(stranger, 42, 5, foreign->Id());
    // A marker: the bytes hold 15 for this countdown, and it is their first field. If loading
    // applied fields before checking the whole record, the 2 would be gone.
    Me().SetGrudgeCountdown(1, 2);
    EXPECT_FALSE(Me().DeserializeFrom(stranger));
    EXPECT_EQ(Me().GrudgeCountdown(1), 2);
    EXPECT_NE(AIPlayerRecord::CheckBytes(stranger, 6, {first->Id(), second->Id()}).find("not the player's"), std::string::npos);
    std::vector<u8> plan = bytes;
    // The group starts at bit 118, and its 3-bit choice runs over bits 119 to 121, across the
    // border of bytes 14 and 15. The value fits the field but not the table, so the width alone
    // cannot catch it.
    setBits(plan, 42 + 5 + 2 + 5 + 64, 1, 0); // group 0 ...
    setBits(plan, 42 + 5 + 2 + 5 + 64 + 1, 3, 2); // ... has no choice 2
    EXPECT_FALSE(Me().DeserializeFrom(plan));
    EXPECT_NE(AIPlayerRecord::CheckBytes(plan, 6, {first->Id(), second->Id()}).find("choice table"), std::string::npos);
    EXPECT_FALSE(Me().DeserializeFrom(std::span<const u8>(bytes.data(), bytes.size() - 1)));
    // Ten bytes are 80 bits, which ends inside the first city entry that began at bit 42.
    EXPECT_EQ(AIPlayerRecord::CheckBytes(std::span<const u8>(bytes.data(), 10), 6, {first->Id(), second->Id()}),
              "the record ends early");
}

} // namespace

// The leading computer claims another computer's designated city while it leads with that owner
// left out and has an army that can take it; once another computer leads, the claim is dropped.
class DesignatedCityClaimTest : public AIPlayerTurnTest {
protected:
    void SetUp() override { Start({4, 5, 6}); }
    AIPlayer& Computer(u32 i) const { return *dynamic_cast<AIPlayer*>(players_[i]); }
};

TEST_F(DesignatedCityClaimTest, TheLeaderClaimsWhileItLeadsAndDropsTheClaimAfter)
{
    City* designated = citytest::AddCity(5, {6, 3});
    // A garrison of one unit with strength 1, which the army of five beside the city can beat.
    designated->Garrison()->AddUnit(std::make_unique<UnitLite>(5, 0, 0, 1), false);
    Computer(1).GetCityAIManager()->SetDesignatedCity(designated);
    Add(4, {5, 3}, {3, 3, 3, 3, 3});
    ToOrders();
    // Nation 5 has the most cities, but as the owner it is left out. Nations 4 and 6 are then
    // level with none, and the earlier player leads. The claim is kept by the owner's city
    // manager, so it is read there and not from the claimant.
    EXPECT_EQ(Computer(1).GetCityAIManager()->GetDesignatedCityClaimant(), &Me()) << "nation 4 leads: it claims";

    // Nation 6 now holds more cities than nation 4: the next planning drops the claim.
    citytest::AddCity(6, {1, 5});
    // The running turn has already planned, so it is played to its end; the claim is looked at
    // again in the planning of the next one.
    while (Me().TurnActive())
        Me().Update();
    Me().Init(&map_, &commands_, &objectives_, nullptr);
    ToOrders();
    EXPECT_EQ(Computer(1).GetCityAIManager()->GetDesignatedCityClaimant(), nullptr);
}
