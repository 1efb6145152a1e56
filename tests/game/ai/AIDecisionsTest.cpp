// The computer players' diplomacy decisions, army summoning and city turns.
#include "AIMapFixture.h"
#include "AIPlayerFixture.h"
#include "ForcedDraws.h"
#include "ai/AIPlayer.h"
#include "ai/CityAI.h"
#include "ai/CityAIManager.h"
#include "campaign/Building.h"
#include "campaign/CampaignObjectives.h"
#include "ai/CampaignRules.h"
#include "campaign/City.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "core/GameRandom.h"
#include "game/campaign/CampaignFixtures.h"
#include "game/campaign/CityFixtures.h"

#include <gtest/gtest.h>

namespace {

using aitest::ForceDraw;
namespace B = BuildingTypes;

// Computer players of nations 4, 5 and 6 on a 9 x 7 map; the first one decides.
class AIDecisionsTest : public aitest::AIPlayerFixture {
protected:
    // players_[1] is nation 5, which is why the tests below give that player its armies and cities
    // under owner 5.
    void SetUp() override { StartPlayers({4, 5, 6}, nullptr); }
};

TEST_F(AIDecisionsTest, APeaceAcceptedFromAHumanHoldsBackForTenTurnsAlsoAcrossASave)
{
    PlayersManager::Instance()->MakeHuman(players_[1]);
    campaigntest::AddArmy(4, {0, 0}, {3});
    campaigntest::AddArmy(5, {8, 6}, {3});
    const PlayerIndex human = players_[1]->Index();
    // Accepted while an offer to that human is pending: the offer stays as it was.
    Me().SetPeaceOfferTurn(human, 4);
    EXPECT_TRUE(Me().AcceptsPeace(human));
    EXPECT_EQ(Me().PeaceOfferTurn(human), 4);

    // The offer records the turn of acceptance (not the offset 3), so it lapses ten turns on.
    Me().SetPeaceOfferTurn(human, 0);
    // Grudge, relation, difficulty and draw are all set in favour of peace, so what is tested is
    // the turn recorded and not the decision itself.
    Me().SetGrudgeCountdown(human, 0);
    AIManager::Instance()->SetRelation(Me().Index(), human, 100.0f);
    GameModeSettings::Instance()->SetDifficulty(0);
    ForceDraw(101, 0);
    ASSERT_TRUE(Me().AcceptsPeace(human));
    EXPECT_EQ(Me().PeaceOfferTurn(human), 5);
    const std::vector<u8> saved = Me().SerializeToBytes();
    // Cleared between saving and loading, so the pending offer seen below can only have come from
    // the saved bytes.
    Me().SetPeaceOfferTurn(human, 0);
    ASSERT_TRUE(Me().DeserializeFrom(saved));
    // Accepted in turn 5, the offer is pending up to and including turn 15. Turn 16 is the first
    // without it, and the attack is still expected to be barred there.
    for (u16 turn = 5; turn <= 16; ++turn) {
        objectives_.SetElapsedTurns(turn);
        EXPECT_EQ(Me().HasPeaceOfferPending(human), turn <= 15) << "turn " << turn;
        EXPECT_EQ(Me().MayAttackPlayer(turn, human), false) << "held back in turn " << turn;
        while (Me().State() != AIPlayer::End)
            Me().Update();
        // The loop stops on reaching End, and this further update carries that state out. Without
        // it the player would still stand in End in the next turn, and the loop would run nothing.
        Me().Update();
    }
    EXPECT_FALSE(Me().HasPeaceOfferPending(human));
}

TEST_F(AIDecisionsTest, AtHardDifficultyALargerComputerRefusesPeaceFirst)
{
    GameModeSettings::Instance()->SetDifficulty(2);
    const PlayerIndex other = players_[1]->Index();
    citytest::AddCity(5, {8, 6});
    const HexCoord mine[] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}};
    struct Case {
        u32 more;  // cities this player owns beyond the other's
        u32 draw;  // of the refusal
        bool drawn;
    };
    // One or two more: a draw below 95 refuses. Three more: refused without a draw.
    u32 added = 0;
    // 94 is the highest draw that still refuses. The last row uses 99, which is above that limit,
    // so its refusal cannot come from the draw.
    for (const Case c : {Case{1, 94, true}, Case{2, 0, true}, Case{3, 99, false}}) {
        // The other player owns one city, so being ahead by c.more takes c.more + 1 cities. They
        // stay from row to row: 2, then 3, then 4, which uses up the four places in mine.
        while (added < c.more + 1)
            citytest::AddCity(4, mine[added++]);
        ForceDraw(100, c.draw);
        // Taken after the forcing, which sets the generator itself, so a difference afterwards can
        // only come from a draw inside WantsPeace.
        const GameRandom::State before = GameRandom::GetState();
        EXPECT_FALSE(Me().WantsPeace(other, true)) << c.more << " more";
        EXPECT_EQ(!(GameRandom::GetState() == before), c.drawn) << c.more << " more";
    }
}

TEST_F(AIDecisionsTest, AggressionGrowsWithTheTurnsAndNeverWrapsBelowZero)
{
    struct Case {
        u32 difficulty;
        u16 turns;
        u32 rating;
        u32 level;
    };
    // Rows one turn apart fix the turn at which the level rises. At difficulty 1 with rating 12,
    // turn 5 gives 12 - 4 + 5 - 1 = 12, and divided by 12 that is level 1; turn 4 gives 11 and so
    // level 0. With rating 0 taken as 1, turn 9 gives 1 - 4 + 9 - 1 = 5, divided by 1.
    const Case cases[] = {
        {0, 9, 20, 1},  {0, 8, 20, 0},  {1, 5, 12, 1}, {1, 4, 12, 0}, {2, 2, 6, 1},
        {2, 8, 6, 2},   {3, 0, 6, 16},  {1, 0, 2, 0},  // 2 - 4 + 0 - 1 is negative: no aggression
        {1, 9, 0, 5},                                  // a rating of 0 counts as 1
    };
    for (const Case& c : cases) {
        GameModeSettings::Instance()->SetDifficulty(c.difficulty);
        // Ratings are written for difficulties 0 to 2 only, so the 6 in the row for difficulty 3
        // is not applied.
        if (c.difficulty < 3)
            AIManager::Instance()->MutableParams().DIP_DIFFICULTY_RATING[c.difficulty] = c.rating;
        EXPECT_EQ(Me().AggressionLevel(c.turns), c.level) << c.difficulty << " " << c.turns << " " << c.rating;
    }
}

TEST_F(AIDecisionsTest, SummonCountsFollowTheTablesAndNeverExceedTheGarrison)
{
    City* only = citytest::AddCity(4, {4, 3});
    CitiesManager::Instance()->IndexCities();
    // Empties the garrison before filling it, so each call leaves exactly the number asked for,
    // whatever stood there before.
    const auto garrisonOf = [only](u32 units) {
        only->Garrison()->DeleteAllUnits(false);
        for (u32 i = 0; i < units; ++i)
            only->Garrison()->AddUnit(std::make_unique<UnitLite>(4, 3, 0, 10), true);
    };
    garrisonOf(3);
    EXPECT_EQ(Me().SummonCount(*only, false), 0) << "an only city keeps its single spare unit";
    garrisonOf(2);
    EXPECT_EQ(Me().SummonCount(*only, false), 2) << "a small garrison goes whole";
    // With a second city the nation no longer depends on this one, and the same three units now
    // give up their spare one.
    citytest::AddCity(4, {1, 1});
    garrisonOf(3);
    EXPECT_EQ(Me().SummonCount(*only, false), 1);
    // Two units stay behind, so six leave four spare and the count can run from 1 to 4.
    garrisonOf(6);
    struct Draw {
        u32 r;
        u8 units;
    };
    // The draws stand on both sides of each edge: up to 10 sends one unit, up to 40 two, up to 80
    // three, and anything higher four.
    for (const Draw d : {Draw{0, 1}, Draw{10, 1}, Draw{11, 2}, Draw{40, 2}, Draw{41, 3}, Draw{80, 3}, Draw{81, 4}, Draw{99, 4}}) {
        ForceDraw(100, d.r);
        EXPECT_EQ(Me().SummonCount(*only, false), d.units) << "draw " << d.r;
    }
    // A balance file with a lower minimum leaves more spare units: the last row serves.
    AIManager::Instance()->MutableParams().AS_MINIMAL_GARRISON_SIZE_LEFT = 0;
    // All six units are spare now, yet the highest draw still sends 4, the most that the last row
    // gives.
    ForceDraw(100, 99);
    EXPECT_EQ(Me().SummonCount(*only, false), 4);
    EXPECT_EQ(Me().SummonCount(*only, true), 6) << "a priority turn sends whole garrisons";
}

TEST_F(AIDecisionsTest, MilitaryBuildingsProhibitSummons)
{
    const auto city = citytest::LooseCity(4, {{B::TownHall, 0}, {B::Barracks, 2}, {B::Blacksmith, 0}, {B::Stables, 1}});
    // The percentage is lower where military buildings stand: 9 for this city against 65 for one
    // with a town hall alone.
    EXPECT_EQ(SummonProhibitPercent(*city), 9);
    const auto bare = citytest::LooseCity(4, {{B::TownHall, 0}});
    EXPECT_EQ(SummonProhibitPercent(*bare), 65);
}

TEST_F(AIDecisionsTest, TheModeChoiceSplitsAtFiftyFive)
{
    GameModeSettings::Instance()->SetCityManagement(true);
    City* city = citytest::AddCity(4, {4, 3}, {{B::TownHall, 0}, {B::Barracks, 0}});
    // The order matters: the city is indexed first, then the manager is brought in line with the
    // cities, and only then is its record looked up.
    CitiesManager::Instance()->IndexCities();
    Me().GetCityAIManager()->SyncWithCities();
    CityAI* record = Me().GetCityAIManager()->FindRecord(city);
    ASSERT_NE(record, nullptr);
    // Makes sure that building is open to the city, so that the forced draw is what decides
    // between the two modes.
    ASSERT_TRUE(record->CanBuild(true));
    // Both sides of the split: draws 0 to 55 recruit, 56 in 100, and 56 to 99 build, the other 44.
    ForceDraw(100, 55);
    EXPECT_EQ(record->ChooseMode(), CityAIMode::Recruit);
    ForceDraw(100, 56);
    EXPECT_EQ(record->ChooseMode(), CityAIMode::Build);
}

TEST_F(AIDecisionsTest, WithoutCityManagementNoCityOrdersAnything)
{
    GameModeSettings::Instance()->SetCityManagement(false);
    City* city = citytest::AddCity(4, {4, 3}, {{B::TownHall, 0}, {B::Barracks, 0}});
    CitiesManager::Instance()->IndexCities();
    Me().GetCityAIManager()->SyncWithCities();
    // Started before the turns below, so that the last check can tell whether any of them counted
    // the delay down.
    Me().GetCityAIManager()->StartSummonDelay(city);
    // Nineteen turns from different seeds, so that an idle city is not the luck of one draw.
    for (u32 seed = 1; seed < 20; ++seed) {
        GameRandom::Seed(seed);
        Me().GetCityAIManager()->TakeTurn();
        EXPECT_FALSE(city->HasTask());
    }
    EXPECT_FALSE(Me().GetCityAIManager()->SummonDelayOver(city)) << "no city turn counts down";
}

TEST_F(AIDecisionsTest, AForcedBonusBuildingNeedsAFreeSlot)
{
    GameModeSettings::Instance()->SetCityManagement(true);
    City* city = citytest::AddCity(4, {4, 3});
    CitiesManager::Instance()->IndexCities();
    Me().GetCityAIManager()->SyncWithCities();
    CityAI* record = Me().GetCityAIManager()->FindRecord(city);
    ASSERT_NE(record, nullptr);
    // Asked again and again, so that later calls meet a city which the earlier ones have already
    // filled.
    for (u32 i = 0; i < 40; ++i)
        record->ChooseAndStartBuilding(1);
    std::vector<BuildingLevel> built;
    city->BuildingLevels(built);
    EXPECT_LE(built.size(), static_cast<std::size_t>(City::SlotCount)) << "nothing placed past the slots";
    EXPECT_FALSE(city->HasTask()) << "forced buildings stand at once";
}

// The draw below which the decision holds (0 to 101), found by forcing every draw of 0..100.
template <typename Decide> u32 ChanceOf(Decide decide)
{
    // Counts up from 0 and stops at the first draw that fails, so it relies on a decision that
    // holds below some limit and fails from there on. A decision that holds for 0 to 14 gives 15,
    // one that never holds gives 0, and one that always holds gives 101. Since decide runs up to
    // 101 times, it must not change what it depends on.
    u32 r = 0;
    for (; r <= 100; ++r) {
        ForceDraw(101, r);
        if (!decide())
            break;
    }
    return r;
}

TEST_F(AIDecisionsTest, WithOneComputerLeftThePeaceChanceIsHalved)
{
    PlayersManager* players = PlayersManager::Instance();
    players->MakeHuman(players_[1]);
    const PlayerIndex human = players_[1]->Index();
    campaigntest::AddArmy(4, {0, 0}, {3});
    campaigntest::AddArmy(5, {8, 6}, {3});
    // This computer owns nothing but the army, so removing it further down takes the nation off
    // the count of living computers.
    Army* third = campaigntest::AddArmy(6, {8, 0}, {3});
    GameModeSettings::Instance()->SetDifficulty(0);
    AIManager::Instance()->SetRelation(Me().Index(), human, 60.0f);
    // Looks at the game when it is called, so the same question can be put before and after the
    // third computer falls.
    const auto wants = [this, human] { return Me().WantsPeace(human, false); };
    const u32 withTwo = ChanceOf(wants);
    ASSERT_GE(withTwo, 2u) << "a chance worth halving";
    ArmiesManager::Instance()->RemoveArmy(third);
    ASSERT_EQ(players->CountLivingComputers(), 1u);
    // Whole-number halving, so an odd chance is rounded down: 31 would become 15.
    EXPECT_EQ(ChanceOf(wants), withTwo / 2);
}

TEST_F(AIDecisionsTest, TheLastComputerGoesToWarOnANeighbourAtRelationZeroFifteenTimesInAHundredAndOne)
{
    PlayersManager* players = PlayersManager::Instance();
    players->MakeHuman(players_[1]);
    const PlayerIndex human = players_[1]->Index();
    // Two cities whose territories touch make the human this computer's neighbour.
    City* mine = citytest::AddCity(4, {3, 3});
    City* theirs = citytest::AddCity(5, {4, 3});
    Army* third = campaigntest::AddArmy(6, {8, 0}, {3});
    CitiesManager::Instance()->IndexCities();
    // The territories are set by hand on two touching hexes. This has to come before
    // UpdateThreatWeights, after which the human must count as a neighbour.
    map_.HexAtCoord({3, 3})->territory = mine->Id();
    map_.HexAtCoord({4, 3})->territory = theirs->Id();
    Me().UpdateThreatWeights();
    ASSERT_TRUE(Me().IsNeighbour(human));
    GameModeSettings::Instance()->SetDifficulty(1);
    CampaignRules::Instance(); // made with a draw of its own, so before the forced draws
    const u16 turns = 200; // long past the turns without attack
    PlayerIndex target = 0;
    const auto chooses = [this, &target, turns] { return Me().ChooseWarTarget(turns, target); };

    struct Case {
        f32 relation;
        u32 chance; // in draws of 0..100
    };
    ArmiesManager::Instance()->RemoveArmy(third);
    ASSERT_EQ(players->CountLivingComputers(), 1u);
    // The chance does not simply fall as the relation improves: 25 at -20, 13 at -10, 15 at 0, 9
    // at 40 and none at 70. A chance of 15 means that draws 0 to 14 start the war and 15 does not.
    for (const Case c : {Case{0.0f, 15}, Case{-10.0f, 13}, Case{40.0f, 9}, Case{70.0f, 0}, Case{-20.0f, 25}}) {
        AIManager::Instance()->SetRelation(Me().Index(), human, c.relation);
        EXPECT_EQ(ChanceOf(chooses), c.chance) << "relation " << c.relation;
        EXPECT_EQ(target, human);
    }

    // While another computer lives, a relation of 0 starts no war.
    campaigntest::AddArmy(6, {8, 0}, {3});
    // The new army brings nation 6 back into the count, so the relation that gave a chance of 15
    // above must now give none.
    ASSERT_EQ(players->CountLivingComputers(), 2u);
    AIManager::Instance()->SetRelation(Me().Index(), human, 0.0f);
    EXPECT_EQ(ChanceOf(chooses), 0u);
}

TEST_F(AIDecisionsTest, TributesStayWithinFortyPercentOfTheTreasuryAndCostThePayerNothing)
{
    PlayersManager* players = PlayersManager::Instance();
    players->MakeHuman(players_[1]);
    const PlayerIndex human = players_[1]->Index();
    // Cities give both nations a treasury.
    citytest::AddCity(4, {0, 0});
    citytest::AddCity(5, {8, 6});
    CitiesManager::Instance()->IndexCities();
    CitiesManager::Instance()->NationRecord(5)->treasuryCap = 60000; // the receiver keeps every coin
    GameModeSettings::Instance()->SetDifficulty(0);
    AIManager::Instance()->DeclareWar(Me().Index(), human, false);
    // The offer whose due turn is this turn (turn 5).
    u16 offer = 1;
    // The due turn is worked out by the player, so the test searches for an offer turn that fits
    // instead of assuming one. If none does, offer ends at 6 and the check below stops the test.
    for (; offer <= 5; ++offer) {
        Me().SetPeaceOfferTurn(human, offer);
        if (Me().PeaceOfferDueTurn(human) == 5)
            break;
    }
    ASSERT_LE(offer, 5) << "no offer falls due in turn 5";

    struct Case {
        u16 treasury;
        bool pays;
    };
    // The willing draw; the amount is then drawn between the least that helps and the ceiling.
    for (const Case c : {Case{1000, true}, Case{250, true}, Case{0, false}}) {
        u32 payments = 0;
        // Four low draws for each treasury; one payment among them is enough for the row to count
        // as paying, while the row with an empty treasury must pay in none.
        for (u32 r = 0; r < 4; ++r) {
            // Relation, offer and both treasuries are set again for each draw, because the payment
            // of the round before may have changed them.
            AIManager::Instance()->SetRelation(Me().Index(), human, -20.0f);
            Me().SetPeaceOfferTurn(human, offer);
            Me().SetTreasury(c.treasury);
            // The receiver starts with nothing, so what it holds afterwards is the tribute itself.
            players_[1]->SetTreasury(0);
            ForceDraw(101, r);
            Me().PayTributes();
            const u16 paid = players_[1]->Treasury();
            // The ceiling is 400 for a treasury of 1000, 100 for 250 and 0 for an empty one.
            EXPECT_LE(paid, c.treasury * 40u / 100u) << c.treasury << " draw " << r;
            EXPECT_EQ(Me().Treasury(), c.treasury) << "the payer is not charged";
            payments += paid > 0 ? 1 : 0;
        }
        EXPECT_EQ(payments > 0, c.pays) << c.treasury;
    }
}

// A computer city on a small map with a human army walking towards it.
class CityThreatTest : public aitest::AIMapFixture {};

TEST_F(CityThreatTest, AHumanArmyFourToSixStepsAwayTurnsTheCityToRecruitingUnlessItsGarrisonIsFull)
{
    GameModeSettings::Instance()->SetCityManagement(true);
    MakeMap(12, 3, 2);
    PlayersManager::Instance()->MakeHuman(PlayersManager::Instance()->PlayerAt(1));
    City* city = AddCity(0, {0, 1});
    Start();
    // Player 0 was left a computer when player 1 was made human, so the cast gives an AIPlayer and
    // may be dereferenced.
    CityAIManager& cities = *dynamic_cast<AIPlayer*>(PlayersManager::Instance()->PlayerAt(0))->GetCityAIManager();
    cities.SyncWithCities();
    CityAI& record = *cities.FindRecord(city);
    Army* human = Place(1, {11, 1}, {3});

    struct Case {
        u8 distance;
        bool fullGarrison;
        f32 build;
        f32 recruit;
    };
    // In reach of the city's defence (3 steps) or beyond sight (7) the usual weights hold; between
    // them the city arms, unless its garrison is full: then the weights stay as they were.
    const Case cases[] = {{2, false, 45, 55}, {4, false, 25, 75}, {6, false, 25, 75}, {7, false, 45, 55},
                          {5, true, 45, 55},  {5, false, 25, 75}, {5, true, 25, 75},  {3, true, 45, 55}};
    // The rows share one record and their order matters. A full garrison at distance 5 keeps
    // whatever the row before left: 45 and 55 after distance 7, but 25 and 75 after the row with
    // an empty garrison. The last row shows that within 3 steps the usual weights return even when
    // the garrison is full.
    for (const Case& c : cases) {
        // The city stands in column 0 of the same row, so the column the army walks to is also its
        // distance in steps.
        Walk(human, {c.distance, 1});
        city->Garrison()->ClearUnits();
        // Filled until the city itself reports a full garrison, so the test needs no number of its
        // own; in the other rows the garrison stays empty.
        while (c.fullGarrison && !city->IsGarrisonFull())
            city->Garrison()->AddUnit(std::make_unique<UnitLite>(city->Owner(), 3, 0, 10), true);
        // The turn of the row before may have given the city an order, so it is cancelled and each
        // row starts with an idle city.
        city->CancelTask();
        record.TakeTurn();
        EXPECT_EQ(record.BuildWeightNow(), c.build) << int(c.distance) << (c.fullGarrison ? " full" : "");
        EXPECT_EQ(record.RecruitWeightNow(), c.recruit) << int(c.distance) << (c.fullGarrison ? " full" : "");
    }
}

} // namespace
