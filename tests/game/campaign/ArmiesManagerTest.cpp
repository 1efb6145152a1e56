/*
 * Checks how ArmiesManager owns, names, limits, places and moves armies. Armies come in through
 * AddArmy or Init, and those with a delay wait in a separate list until OnTurn for their nation
 * finds them a free hex. The number of armies is bounded by 84 in total, shared out by cities. An
 * attached hex map shows the armies on its hexes; the manager keeps a pointer to it, so it has to
 * be detached before the map goes away. AIManager's notices record armies being added and removed.
 */
#include "../screens/MapRecorder.h"
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/HexMap.h"
#include "core/GameRandom.h"
#include "screens/MapScroller.h"

#include <gtest/gtest.h>

namespace {

// Sets up three players of nations 1, 2 and 3 and a unit table, both needed before an army is
// made.
class ArmiesManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        players = campaigntest::AddPlayers({1, 2, 3});
        campaigntest::InstallRatedUnitTable();
    }
    void TearDown() override
    {
        // The armies go first, while the other singletons they may refer to still exist.
        Armies().Clear();
        campaigntest::DeleteCampaignSingletons();
    }
    static ArmiesManager& Armies() { return *ArmiesManager::Instance(); }
    static std::vector<std::string> NamesOf(NationId nation)
    {
        std::vector<std::string> names;
        for (const Army* army : Armies().ArmiesOf(nation))
            names.push_back(army->Name());
        return names;
    }
    // Cities for the players in the counts given, in player order.
    void GiveCities(std::initializer_list<int> counts)
    {
        u8 i = 0;
        for (int count : counts) {
            // Player i gets row i and the cities take successive columns, so no two share a hex.
            for (u8 c = 0; c < count; ++c)
                citytest::AddCity(players[i]->NationId(), {c, i});
            ++i;
        }
    }
    std::vector<Player*> players;
};

// A name is the army's place among its owner's armies, so removing the second renames the third,
// while the other nation's numbering stays apart.
TEST_F(ArmiesManagerTest, ArmiesAreNamedByTheirPlaceAmongTheirOwners)
{
    Army* first = campaigntest::AddArmy(1, {0, 0}, {0});
    Army* second = campaigntest::AddArmy(1, {1, 0}, {0});
    Army* other = campaigntest::AddArmy(2, {2, 0}, {0});
    Army* third = campaigntest::AddArmy(1, {3, 0}, {0});
    EXPECT_EQ(NamesOf(1), (std::vector<std::string>{"1st ", "2nd ", "3rd "}));
    EXPECT_EQ(other->Name(), "1st ");
    Armies().SetCurrentArmy(second);
    Armies().RemoveArmy(second);
    EXPECT_EQ(NamesOf(1), (std::vector<std::string>{"1st ", "2nd "}));
    EXPECT_EQ(third->Name(), "2nd ");
    EXPECT_EQ(Armies().CurrentArmy(), nullptr);
    EXPECT_EQ(Armies().AllArmies(), (std::vector<Army*>{first, other, third}));
    // The notice is compared by pointer value only; second must not be dereferenced after its
    // removal.
    EXPECT_EQ(AIManager::Instance()->Notices().back(), (AINotice{AINotice::ArmyRemoved, second}));

    Army stray(1, false, 0);
    Armies().RemoveArmy(&stray); // not registered: only taken off its hex, the caller keeps it
    EXPECT_EQ(Armies().AllArmies().size(), 3u);

    EXPECT_EQ(Armies().ArmyAt(HexCoord{3, 0}), third);
    EXPECT_EQ(Armies().ArmyAt(HexCoord{3, 0}.Packed(), 2), third) << "another owner's army is found too";
    EXPECT_EQ(Armies().ArmyAt(HexCoord{1, 0}), nullptr);
}

// The total of 84 is divided by the number of cities with integer division, and the share is
// multiplied by a nation's own cities: 3 * 8 = 24 and 5 * 8 = 40. Without cities the cap is 0,
// which also has to avoid dividing by zero.
TEST_F(ArmiesManagerTest, CapsFollowTheCitiesOfTheMap)
{
    EXPECT_EQ(Armies().ArmyCapOf(1), 0) << "no cities on the map";
    EXPECT_FALSE(Armies().CanCreateArmy(1));
    GiveCities({3, 5, 2});
    EXPECT_EQ(Armies().ArmyCapOf(1), 24) << "84 / 10 = 8 armies a city";
    EXPECT_EQ(Armies().ArmyCapOf(2), 40);
    EXPECT_EQ(Armies().ArmyCapOf(9), 0);
}

TEST_F(ArmiesManagerTest, ArmiesAreKeptBackForPlayersWithCitiesButNoArmy)
{
    // Four cities, 21 armies each: nation 1 may hold 42, 2 and 3 hold 21; nation 2 has no army.
    GiveCities({2, 1, 1});
    for (u8 i = 0; i < 83; ++i) {
        // This gives 41 armies to nation 1, 21 to nation 3 and 21 to nation 7, which has no
        // cities.
        const NationId owner = i < 41 ? 1 : i < 62 ? 3 : 7;
        campaigntest::AddArmy(owner, {static_cast<u8>(i % 40), static_cast<u8>(i / 40)}, {0});
    }
    // Nation 1 is below its own cap of 42, so the refusal comes from the one place reserved for
    // nation 2.
    EXPECT_FALSE(Armies().CanCreateArmy(1)) << "83 is not below 84 - 1";
    EXPECT_TRUE(Armies().CanCreateArmy(2)) << "the player without an army itself may";
    EXPECT_FALSE(Armies().CanCreateArmy(3)) << "at its cap";
    // With 82 armies the total is below 83 again, so nation 1 may build without taking the
    // reserved place.
    Armies().RemoveArmy(Armies().ArmiesOf(7).front());
    EXPECT_TRUE(Armies().CanCreateArmy(1));
}

// A map of three rows (3, 2 and 3 hexes) with armies of nation 2 on all hexes but the named ones.
class PlacementTest : public ArmiesManagerTest {
protected:
    // The base setup comes first because armies need the players and the unit table. The fixed
    // seed keeps the random numbers the same from run to run.
    void SetUp() override
    {
        ArmiesManagerTest::SetUp();
        GameModeSettings::Instance()->SetSpecialRules(true);
        Armies().AttachHexMap(&map, nullptr);
        GameRandom::Seed(20260101);
    }
    void TearDown() override
    {
        // The map belongs to the fixture, so the manager lets go of it before the base class
        // clears the armies.
        Armies().DetachHexMap();
        ArmiesManagerTest::TearDown();
    }
    void FillExcept(std::vector<HexCoord> free)
    {
        for (u8 row = 0; row < map.Height(); ++row)
            for (u8 column = 0; column < map.Width(); ++column)
                if (map.HexAt(column, row) && std::find(free.begin(), free.end(), HexCoord{column, row}) == free.end())
                    campaigntest::AddArmy(2, {column, row}, {0});
    }
    // An army of nation 1 that appears after one turn, stored at (1, 1).
    Army* AddLateArmy()
    {
        std::unique_ptr<Army> army = campaigntest::MakeArmy(1, {0}, 1);
        // The plain pointer is taken before the move; afterwards the manager owns the army.
        Army* late = army.get();
        Armies().AddArmy(std::move(army), {1, 1}, true);
        return late;
    }
    HexMap map{3, 3};
};

// A waiting army is not on the map and is missing from its owner's list. On its owner's turn it is
// placed, named and announced in one go.
TEST_F(PlacementTest, AWaitingArmyAppearsOnTheFreeHexTheWalkReaches)
{
    FillExcept({{2, 2}});
    Army* late = AddLateArmy();
    EXPECT_EQ(Armies().WaitingArmies(), (std::vector<Army*>{late}));
    EXPECT_EQ(map.HexAt(1, 1)->army, Armies().ArmyAt(HexCoord{1, 1})) << "the stored hex keeps its army";
    EXPECT_TRUE(Armies().ArmiesOf(1).empty());
    // Counted after the army was handed over, so the single new notice below belongs to its
    // appearance on the map.
    const size_t notices = AIManager::Instance()->Notices().size();

    Armies().OnTurn(2);
    EXPECT_EQ(Armies().WaitingArmies().size(), 1u) << "another nation's turn";
    Armies().OnTurn(1);
    EXPECT_TRUE(Armies().WaitingArmies().empty());
    EXPECT_EQ(late->Position(), (HexCoord{2, 2}));
    EXPECT_EQ(map.HexAt(2, 2)->army, late);
    EXPECT_TRUE(map.HexAt(2, 2)->HoldsRenderable(late));
    EXPECT_EQ(late->Name(), "1st ");
    ASSERT_EQ(AIManager::Instance()->Notices().size(), notices + 1);
    EXPECT_EQ(AIManager::Instance()->Notices().back(), (AINotice{AINotice::ArmyAdded, late}));
}

// With no free hex the search has to end and leave the army as it was; the next turn of its owner
// tries again.
TEST_F(PlacementTest, AnArmyWithoutAFreeHexWaitsAnotherTurn)
{
    FillExcept({});
    Army* late = AddLateArmy();
    Armies().OnTurn(1);
    EXPECT_EQ(Armies().WaitingArmies(), (std::vector<Army*>{late})) << "the walk gave up";
    EXPECT_EQ(late->Position(), (HexCoord{1, 1}));

    Armies().RemoveArmy(Armies().ArmyAt(HexCoord{0, 2}));
    Armies().OnTurn(1);
    EXPECT_TRUE(Armies().WaitingArmies().empty());
    EXPECT_EQ(late->Position(), (HexCoord{0, 2}));
}

TEST_F(PlacementTest, NoEightyFifthArmyComesOntoTheMap)
{
    // Without the map, armies can be stored at rows 10 to 12, outside its 3 by 3 hexes. The
    // teardown detaches a second time, so that must do no harm.
    Armies().DetachHexMap();
    for (u8 i = 0; i < 84; ++i)
        campaigntest::AddArmy(2, {static_cast<u8>(i % 40), static_cast<u8>(10 + i / 40)}, {0});
    Army* late = AddLateArmy();
    Armies().OnTurn(1);
    // The total is already used up, so the army keeps waiting and is not lost.
    EXPECT_EQ(Armies().WaitingArmies(), (std::vector<Army*>{late}));
    EXPECT_EQ(Armies().AllArmies().size(), 84u);
}

// The cost depends on the terrain of the hex entered. The manager doesn't refuse a move that costs
// too much: the army still arrives and its points stop at 0.
TEST_F(ArmiesManagerTest, MovesSpendTheirCostAndNeverGoBelowZero)
{
    HexMap map(4, 4);
    MapScroller scroller(&map);
    const MapRecorder recorder;
    EXPECT_EQ(map.Scroller(), &scroller);
    map.HexAt(1, 0)->terrain = 4; // 4 points for class 1
    map.HexAt(3, 0)->terrain = 4;
    Armies().AttachHexMap(&map, &scroller);
    Army* army = campaigntest::AddArmy(1, {0, 0}, {0});
    army->StartTurn();
    ASSERT_EQ(army->movementLeft, 6);
    EXPECT_TRUE(map.HexAt(0, 0)->HoldsRenderable(army));

    // From 6 points, terrain 4 takes 4 and leaves 2. The army must also leave the old hex's
    // renderables, or it would be held by two hexes.
    Armies().MoveArmy(army, {1, 0});
    EXPECT_EQ(army->movementLeft, 2);
    EXPECT_FALSE(map.HexAt(0, 0)->HoldsRenderable(army));
    EXPECT_TRUE(map.HexAt(1, 0)->HoldsRenderable(army));
    Armies().MoveArmy(army, {2, 0}); // costs 2: exactly what is left
    EXPECT_EQ(army->movementLeft, 0);
    army->movementLeft = 3;
    Armies().MoveArmy(army, {3, 0}); // costs 4: more than what is left
    EXPECT_EQ(army->movementLeft, 0);
    EXPECT_EQ(army->Position(), (HexCoord{3, 0}));

    Ostrel::Vector2 at;
    HexMap::HexPosition(at, {3, 0});
    // Each of the three moves asks for one scroll, and the last aims at the position of the final
    // hex.
    ASSERT_EQ(recorder.scrolls.size(), 3u);
    EXPECT_EQ(recorder.scrolls.back(), (MapScroller::ScrollRequest{at, nullptr, false}));
    // The map is local to this test while the manager lives on until TearDown, so the manager must
    // not keep its pointer.
    Armies().DetachHexMap();
    EXPECT_FALSE(map.HexAt(3, 0)->HoldsRenderable(army));
}

// Cycling picks an army that can still move, makes it the current one and wraps round at both
// ends.
TEST_F(ArmiesManagerTest, CyclingAndClearingTheCurrentArmy)
{
    Army* a = campaigntest::AddArmy(1, {0, 0}, {0});
    Army* b = campaigntest::AddArmy(1, {1, 0}, {0, 1});
    Army* c = campaigntest::AddArmy(1, {2, 0}, {0});
    campaigntest::AddArmy(2, {3, 0}, {0});
    for (Army* army : {a, b, c})
        army->StartTurn();
    // Without moves b is passed over by CycleArmy, but NextArmy still finds it below because it is
    // asked for more than one unit and not for moves left.
    b->FinishMoves();
    Player* owner = players[0];
    EXPECT_EQ(Armies().CycleArmy(owner, true), a) << "no current army: the first";
    EXPECT_EQ(Armies().CycleArmy(owner, true), c) << "the next that can still move";
    EXPECT_EQ(Armies().CycleArmy(owner, true), a) << "round to the start";
    EXPECT_EQ(Armies().CycleArmy(owner, false), c) << "before the first: the last";
    EXPECT_EQ(Armies().NextArmy(c, false, true), b) << "the next with more than one unit";
    EXPECT_EQ(Armies().NextArmy(b, false, true), nullptr) << "back to itself";
    EXPECT_EQ(Armies().FirstArmy(players[2], false), nullptr);

    // The last cycling step left c as the current army, so clearing has to reset that pointer too.
    Armies().Clear();
    EXPECT_EQ(Armies().CurrentArmy(), nullptr) << "nothing points at a deleted army";
    EXPECT_TRUE(Armies().AllArmies().empty());
    EXPECT_TRUE(Armies().ArmiesOf(1).empty());
}

// Init takes ownership before a map exists, so the armies keep only their stored positions until
// AttachHexMap puts them on the hexes.
TEST_F(ArmiesManagerTest, InitTakesOverTheArmiesAndPlacesThemWhenAMapComes)
{
    ArmiesManager::ArmiesByOwner armies = ArmiesManager::EmptyNationEntries();
    // Nation 3 is filled in before nation 1 to show that the resulting order comes from the keys
    // and not from insertion.
    armies[3].push_back(campaigntest::MakeArmy(3, {15}));
    armies[3].back()->SetPositionHex({1, 1});
    armies[1].push_back(campaigntest::MakeArmy(1, {0}));
    armies[1].back()->SetPositionHex({0, 0});
    Armies().Init(std::move(armies), campaigntest::RatedUnitTable());
    ASSERT_EQ(Armies().AllArmies().size(), 2u);
    EXPECT_EQ(Armies().AllArmies()[0]->Owner(), 1) << "owners in key order";
    EXPECT_EQ(Armies().AllArmies()[1]->movementLeft, 12) << "each army starts its turn";
    EXPECT_FLOAT_EQ(Armies().MaxUnitRating(), 30.0f) << "type 27 at level 2, its range not counted";
    HexMap map(3, 3);
    Armies().AttachHexMap(&map, nullptr);
    EXPECT_EQ(map.HexAt(1, 1)->army, Armies().AllArmies()[1]);
    // Detaching empties the hexes without removing the armies from the manager.
    Armies().DetachHexMap();
    EXPECT_EQ(map.HexAt(1, 1)->army, nullptr);
}

} // namespace
