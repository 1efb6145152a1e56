/*
 * Checks what the AI manager knows about the map: danger and defence per city, defend point
 * values, distances between players, and what captures and a reset do to them. Tests build a map
 * with cities and armies and call Start, which indexes the cities, fills the distances and begins
 * the campaign. They then move, change or remove armies and read the records back. An army put
 * down with Place after Start is unknown to the AI until Walk reports it. FromScratch recomputes a
 * city's sums directly and serves as the yardstick for records that are updated event by event.
 */
#include "AIMapFixture.h"
#include "ai/AITargetRegistry.h"
#include "campaign/PathFinder.h"

#include <random>

namespace {

class AIMapKnowledgeTest : public aitest::AIMapFixture {
protected:
    // What a city's record holds when every army's share is worked out from scratch.
    struct Influence {
        // Positive when hostile armies outweigh the city's own, negative when its own side
        // dominates.
        f32 danger = 0.0f;
        f32 defence = 0.0f;
    };
    // Sums field armies and garrisons. The list is a copy, so adding the garrisons does not alter
    // the manager's own list.
    static Influence FromScratch(const City* city)
    {
        Influence sum;
        std::vector<Army*> armies = ArmiesManager::Instance()->AllArmies();
        for (City* other : CitiesManager::Instance()->AllCities())
            armies.push_back(other->Garrison());
        const HexCoord hex = city->Hex();
        for (const Army* army : armies) {
            const HexCoord at = army->Position();
            // Held as f32 so that the weights below are fractions and not integer divisions.
            const f32 d = HexDistance(&at, &hex, 1);
            const bool own = army->OwnerIndex() == city->OwnerIndex();
            // Own armies count with -1 and so lower the danger, while others count by how hostile
            // the city's owner is to them.
            const f32 hostility = own ? -1.0f
                                      : AI().Hostility(static_cast<PlayerIndex>(city->OwnerIndex()), army->OwnerIndex());
            // The share falls linearly to 0 at six steps: a rating of 12 at distance 5 weighs 12 *
            // 1 / 6 = 2 before hostility.
            if (d < 6)
                sum.danger += army->CurrentRating() * (6 - d) / 6 * hostility;
            // Defence comes from own armies only and reaches farther, fading out at nine steps.
            if (own && d < 9)
                sum.defence += army->CurrentRating() * (9 - d) / 9;
        }
        return sum;
    }
};

TEST_F(AIMapKnowledgeTest, ArmiesWeighOnCitiesByDistanceOwnerAndHostility)
{
    MakeMap(16, 3, 2);
    City* city = AddCity(0, {0, 1});
    Start();
    struct Case {
        u8 owner;
        u8 distance;
        f32 relation;
        f32 danger;
        f32 defence;
    };
    // Rating 12 throughout; hostility 0.5 at relation 0 and 1 at -100.
    const Case cases[] = {
        {1, 5, 0.0f, 12.0f / 6 * 0.5f, 0.0f}, {1, 6, 0.0f, 0.0f, 0.0f},        {1, 1, -100.0f, 12.0f * 5 / 6, 0.0f},
        {0, 5, 0.0f, -12.0f / 6, 12.0f * 4 / 9}, {0, 8, 0.0f, 0.0f, 12.0f / 9}, {0, 9, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        AI().SetRelation(0, 1, c.relation);
        // Column 15 is outside both ranges of the city in column 0, so the share appears only with
        // the walk. Types 5 and 7 add up to the rating of 12.
        Army* army = Place(c.owner, {15, 1}, {5, 7});
        Walk(army, {c.distance, 1});
        EXPECT_FLOAT_EQ(AI().CityDanger(city), c.danger) << int(c.owner) << " at " << int(c.distance);
        EXPECT_FLOAT_EQ(AI().CityValue(city), c.defence) << int(c.owner) << " at " << int(c.distance);
        // Removal has to take out exactly what the walk put in, which also gives the next row a
        // start from 0.
        ArmiesManager::Instance()->RemoveArmy(army);
        EXPECT_FLOAT_EQ(AI().CityDanger(city), 0.0f) << "a removed army's share goes";
        EXPECT_FLOAT_EQ(AI().CityValue(city), 0.0f);
    }
}

TEST_F(AIMapKnowledgeTest, AGarrisonCountsInFullInItsOwnCity)
{
    MakeMap(8, 3, 2);
    City* city = AddCity(0, {1, 1});
    City* weaker = AddCity(0, {6, 1});
    Start();
    // The units join after Start and no walk is reported, so adding a unit must update the records
    // by itself.
    for (UnitTypeId type : {5, 7})
        city->Garrison()->AddUnit(std::make_unique<UnitLite>(city->Owner(), type, 0, UnitLite::FullStrength), false);
    EXPECT_FLOAT_EQ(AI().CityDanger(city), -12.0f);
    EXPECT_FLOAT_EQ(AI().CityValue(city), 12.0f);
    EXPECT_FLOAT_EQ(AI().MaxDefence(), 12.0f);
    EXPECT_FLOAT_EQ(AI().NormalizedCityCover(city), 1.0f);
    // Cover is the city's defence divided by the largest defence of a city: 12 * 4 / 9 = 5.33, and
    // 5.33 / 12 = 0.44.
    EXPECT_FLOAT_EQ(AI().NormalizedCityCover(weaker), 12.0f * 4 / 9 / 12) << "five steps from the garrison";
}

// Moves, unit changes, new and removed armies in random order: the records kept event by event
// hold what a recompute from scratch gives, and each defend point the sum of the dangers of the
// cities near it owned like its own city.
TEST_F(AIMapKnowledgeTest, IncrementalRecordsMatchARecomputeAfterRandomEvents)
{
    MakeMap(14, 9, 3);
    City* capital = AddCity(0, {2, 2});
    AddCity(0, {6, 5});
    AddCity(1, {10, 2});
    AddCity(2, {9, 7});
    const DefendPointList points = {{capital, {4, 3}}, {capital, {8, 4}}};
    std::vector<Army*> armies = {Place(0, {3, 3}, {4, 4}), Place(1, {11, 3}, {9}), Place(2, {8, 8}, {2, 3, 6})};
    Start(points);
    // Relations are fixed before the events and none of the events sets one, so the hostility
    // FromScratch reads at the end is the one in force throughout.
    AI().SetRelation(0, 1, -60.0f);
    AI().SetRelation(0, 2, 20.0f);
    AI().SetRelation(1, 2, -5.0f);
    for (City* city : CitiesManager::Instance()->AllCities())
        city->Garrison()->AddUnit(std::make_unique<UnitLite>(city->Owner(), 3, 0, UnitLite::FullStrength), false);

    // A fixed seed and a plain modulo repeat the same events on each run. Library distributions
    // may differ between implementations. The argument n must not be 0.
    std::mt19937 random(33);
    const auto pick = [&random](size_t n) { return static_cast<size_t>(random() % n); };
    // Retries until a hex exists and holds neither army nor city. At most 8 armies and 4 cities
    // stand on the 14 by 9 map, so free hexes remain.
    const auto freeHex = [&]() {
        for (;;) {
            const HexCoord hex{static_cast<u8>(pick(14)), static_cast<u8>(pick(9))};
            const CampaignNode* node = map_->HexAtCoord(hex);
            if (node && !node->army && !node->city)
                return hex;
        }
    };
    // An event whose condition fails, such as a ninth army, is simply skipped.
    for (int event = 0; event < 400; ++event) {
        const size_t kind = pick(5);
        Army* army = armies.empty() ? nullptr : armies[pick(armies.size())];
        if (kind == 0 && army) {
            Walk(army, freeHex());
        } else if (kind == 1) {
            City* city = CitiesManager::Instance()->AllCities()[pick(4)];
            // Without a field army, the unit goes to the garrison; otherwise a draw decides
            // between the two.
            Army* target = army && pick(2) ? army : city->Garrison();
            if (target->UnitCount() < Army::MaxUnits)
                target->AddUnit(std::make_unique<UnitLite>(target->Owner(), static_cast<UnitTypeId>(1 + pick(9)), 0,
                                                           UnitLite::FullStrength),
                                false);
        } else if (kind == 2 && army && army->UnitCount() > 1) {
            // Only armies with more than one unit lose one, so this event never leaves an empty
            // army behind.
            army->RemoveUnit(army->Units().front(), true, true);
        } else if (kind == 3 && armies.size() < 8) {
            auto added = campaigntest::MakeArmy(Nation(static_cast<u8>(pick(3))), {5});
            // The plain pointer is stored before std::move gives the army to the manager, because
            // added is null afterwards.
            armies.push_back(added.get());
            ArmiesManager::Instance()->AddArmy(std::move(added), freeHex(), true);
            // Reports the army on the hex where it already stands; its share must still be counted
            // once.
            Walk(armies.back(), armies.back()->Position());
        } else if (kind == 4 && army) {
            // Taken off the list first, so no later event can pick a removed army.
            armies.erase(std::find(armies.begin(), armies.end(), army));
            ArmiesManager::Instance()->RemoveArmy(army);
        }
    }
    for (const City* city : CitiesManager::Instance()->AllCities()) {
        const Influence expected = FromScratch(city);
        // The tolerance leaves room for the rounding that hundreds of additions and subtractions
        // pile up.
        EXPECT_NEAR(AI().CityDanger(city), expected.danger, 1e-3f) << city->Hex().column;
        EXPECT_NEAR(AI().CityValue(city), expected.defence, 1e-3f) << city->Hex().column;
    }
    for (const DefendPoint& point : points) {
        f32 expected = 0.0f;
        for (const City* city : CitiesManager::Instance()->AllCities()) {
            const HexCoord hex = city->Hex();
            // Expected values build on the kept city records, so this checks the points' own sums
            // and their rule: within three steps and the same owner as the point's city.
            if (HexDistance(&hex, &point.hex, 1) <= 3 && city->Owner() == point.city->Owner())
                expected += AI().CityDanger(city);
        }
        EXPECT_NEAR(AI().DefendPointValue(point.hex), expected, 1e-3f) << point.hex.column;
    }
}

TEST_F(AIMapKnowledgeTest, ADefendPointFollowsOnlyTheCitiesOwnedLikeItsOwn)
{
    MakeMap(12, 3, 2);
    City* own = AddCity(0, {2, 1});
    City* foreign = AddCity(1, {6, 1});
    Start({{own, {4, 1}}});
    const std::vector<HexCoord> point = {{4, 1}};
    // The list by city id goes by distance alone, so both cities name the point. Ownership matters
    // only when the value is summed.
    ASSERT_EQ(AI().DefendPointsNearCity()[own->Id()], point);
    ASSERT_EQ(AI().DefendPointsNearCity()[foreign->Id()], point) << "both within 3 steps";
    EXPECT_EQ(AI().GetDefendPointIndex({4, 1}), 0);
    EXPECT_EQ(AI().GetDefendPointIndex({5, 1}), 255) << "no defend point";
    EXPECT_EQ(AI().DefendPointHex(0), (HexCoord{4, 1}));
    EXPECT_EQ(AI().DefendPointOwner({4, 1}), 0);
    EXPECT_EQ(AI().DefendPointValue({5, 1}), 0.0f);

    Army* raider = Place(0, {11, 1}, {6});
    Walk(raider, {9, 1}); // three steps from the foreign city, seven from its own
    EXPECT_GT(AI().CityDanger(foreign), 0.0f);
    EXPECT_EQ(AI().DefendPointValue({4, 1}), 0.0f) << "the foreign city's danger does not count";

    Army* attacker = Place(1, {11, 0}, {6});
    // Rating 6 at two steps weighs 6 * 4 / 6 = 4, halved to 2 by the hostility at relation 0. The
    // raider is seven steps from this city and adds nothing.
    Walk(attacker, {0, 1}); // two steps from its own city's defend point's city
    EXPECT_GT(AI().CityDanger(own), 0.0f);
    EXPECT_FLOAT_EQ(AI().DefendPointValue({4, 1}), AI().CityDanger(own));
}

TEST_F(AIMapKnowledgeTest, PlayerDistancesClosenessAndNearestCities)
{
    MakeMap(20, 3, 4);
    City* first = AddCity(0, {0, 1});
    City* second = AddCity(0, {2, 1});
    City* far = AddCity(1, {10, 1});
    City* middle = AddCity(2, {5, 1});
    // Each player gets an army, which keeps player 3 alive although it has no city.
    for (u8 player = 0; player < 4; ++player)
        Place(player, {static_cast<u8>(4 * player + 1), 0}, {3});
    Start();
    PlayersManager* players = PlayersManager::Instance();
    EXPECT_EQ(AI().CityDistance(first->Id(), far->Id()), 10);
    // The distance between players is that of their closest cities: columns 2 and 10 for this
    // pair, columns 2 and 5 for players 0 and 2.
    EXPECT_EQ(AI().PlayerDistance(0, 1), 8);
    EXPECT_EQ(AI().PlayerDistance(2, 0), 3);
    EXPECT_EQ(AI().MaxPlayerDistance(), 8);
    EXPECT_EQ(AI().PlayerDistance(3, 0), 8) << "a player without cities gets the largest known distance";
    // Closeness is 1 - distance / largest distance, here 1 - 3 / 8, so the farthest pair gets 0.
    EXPECT_FLOAT_EQ(AI().Closeness(players->PlayerAt(0), players->PlayerAt(2)), 5.0f / 8);
    EXPECT_FLOAT_EQ(AI().Closeness(players->PlayerAt(0), players->PlayerAt(1)), 0.0f);
    // Recomputing this single pair finds no city for player 3 and leaves 255. Closeness then reads
    // 1 and not a negative number.
    AI().UpdatePlayerDistance(3, 0);
    EXPECT_EQ(AI().PlayerDistance(3, 0), 255) << "unknown until filled";
    EXPECT_FLOAT_EQ(AI().Closeness(players->PlayerAt(0), players->PlayerAt(3)), 1.0f);

    EXPECT_EQ(AI().NearestCityOf(0, first), second);
    EXPECT_EQ(AI().NearestCityOf(1, far), nullptr) << "no other city";
    const HexCoord near{3, 1};
    // Two steps out of a range of 4 leave 1 - 2 / 4. Beyond the range the result stops at 0,
    // whereas DistanceFalloff, 1 - d / 10, goes on below zero.
    EXPECT_FLOAT_EQ(AI().Proximity(middle, &near, 4), 0.5f);
    EXPECT_FLOAT_EQ(AI().Proximity(middle, &near, 1), 0.0f);
    EXPECT_FLOAT_EQ(AIManager::DistanceFalloff(4), 0.6f);
    EXPECT_FLOAT_EQ(AIManager::DistanceFalloff(12), -0.2f);
    EXPECT_EQ(AIManager::StrongerPlayer(players->PlayerAt(1), players->PlayerAt(0)), players->PlayerAt(0));
}

TEST_F(AIMapKnowledgeTest, ClosenessWithoutAnyKnownDistanceIsOne)
{
    MakeMap(8, 3, 2);
    AddCity(0, {1, 1});
    Place(1, {5, 1}, {3});
    Start();
    // Player 1 has no city, so no pair has a distance and the largest stays 0, which would be the
    // divisor in Closeness.
    EXPECT_EQ(AI().MaxPlayerDistance(), 0);
    const PlayersManager* players = PlayersManager::Instance();
    EXPECT_EQ(AI().Closeness(players->PlayerAt(0), players->PlayerAt(1)), 1.0f) << "not 0 / 0";
}

TEST_F(AIMapKnowledgeTest, ACaptureDeclaresWarOnceAndMovesThePlayerDistances)
{
    MakeMap(20, 3, 4);
    AddCity(0, {0, 1});
    City* taken = AddCity(1, {6, 1});
    City* lastOfThree = AddCity(3, {12, 1});
    // Player 3 gets no army on purpose: its city is all that keeps it alive, while player 1
    // outlives the loss of its city.
    Place(0, {1, 0}, {3});
    Place(1, {7, 0}, {3});
    Place(2, {18, 1}, {3});
    Start();
    EXPECT_EQ(AI().PlayerDistance(0, 1), 6);

    CitiesManager::Instance()->TransferCity(Nation(0), taken, true, false, true);
    EXPECT_EQ(AI().GetDiplomaticState(0, 1), 1) << "taken from a living player";
    // -33.76 is where a declaration ends from the best relation, 100, so the bound holds whatever
    // the relation was before.
    EXPECT_LE(AI().GetRelation(0, 1), -33.76f);
    // The captured city in column 6 cuts the distance to the city in column 12 from 12 to 6.
    EXPECT_EQ(AI().PlayerDistance(0, 3), 6) << "the captor's cities now reach nearer";
    EXPECT_EQ(AI().PlayerDistance(1, 0), AI().MaxPlayerDistance()) << "the loser has no city left";

    // A value that a fresh declaration would lower, so that one would show after the city changes
    // hands twice more.
    AI().SetRelation(0, 1, -50.0f);
    CitiesManager::Instance()->TransferCity(Nation(1), taken, true, false, true);
    CitiesManager::Instance()->TransferCity(Nation(0), taken, true, false, true);
    EXPECT_FLOAT_EQ(AI().GetRelation(0, 1), -50.0f) << "already at war: no new declaration";

    // This was player 3's last city and it has no army, so it is dead once the city is gone and no
    // war is declared.
    CitiesManager::Instance()->TransferCity(Nation(2), lastOfThree, true, false, true);
    EXPECT_EQ(AI().GetDiplomaticState(2, 3), 0) << "its owner died with it";
}

TEST_F(AIMapKnowledgeTest, HumanArmiesNearAHexAndTheStrongestArmies)
{
    MakeMap(12, 3, 3);
    PlayersManager* players = PlayersManager::Instance();
    players->MakeHuman(players->PlayerAt(1));
    players->MakeHuman(players->PlayerAt(2));
    Place(0, {2, 1}, {1});
    Army* near = Place(1, {3, 1}, {4});
    Army* hostile = Place(2, {5, 1}, {4});
    Start();
    AI().SetRelation(0, 2, -80.0f);
    const HexCoord from{2, 1};
    // Within reach the more hostile owner wins over the nearer army: three steps at relation -80
    // beat one step at relation 0. The range includes its limit.
    EXPECT_EQ(AI().FindMostHostileHumanArmyNear(&from, players->PlayerAt(0), 3), hostile);
    EXPECT_EQ(AI().FindMostHostileHumanArmyNear(&from, players->PlayerAt(0), 2), near) << "the other is out of reach";
    const HexCoord empty{10, 1};
    EXPECT_EQ(AI().FindMostHostileHumanArmyNear(&empty, players->PlayerAt(0), 2), nullptr);

    // Three units of type 9 rate 27, yet the value stays at 4, because only computer players' new
    // armies update it. Player 0's new army does so with 9 + 9 = 18.
    ArmiesManager::Instance()->AddArmy(campaigntest::MakeArmy(Nation(1), {9, 9, 9}), {8, 0}, true);
    EXPECT_EQ(players->PlayerAt(1)->StrongestArmy(), 4.0f) << "a human's new army changes nothing";
    ArmiesManager::Instance()->AddArmy(campaigntest::MakeArmy(Nation(0), {9, 9}), {8, 2}, true);
    EXPECT_EQ(players->PlayerAt(0)->StrongestArmy(), 18.0f);
}

TEST_F(AIMapKnowledgeTest, ResetDropsTheCampaignButKeepsTheOfferAndTheSetUp)
{
    MakeMap(8, 3, 2);
    City* city = AddCity(0, {1, 1});
    Place(1, {5, 1}, {3});
    Start({{city, {2, 1}}});
    EXPECT_TRUE(TargetRegistriesSized()) << "by the first computer player";
    // From here to the switch below, state is set up that differs from its default, so the checks
    // after Reset can tell cleared from never set.
    CityTargetFor(city, 1);
    AI().ShowPeaceOfferCard(1, 0);
    // Loading the manager's own record is the way to mark the campaign start set-up as done.
    ASSERT_TRUE(AI().DeserializeFrom(AI().SerializeToBytes()));
    AI().SetAIEnabled(true);

    AI().Reset();
    EXPECT_TRUE(AI().CityRecords().empty());
    EXPECT_TRUE(AI().DefendPointHexes().empty());
    EXPECT_EQ(AI().GetDefendPointIndex({2, 1}), 255);
    EXPECT_EQ(AI().PlayerDistance(0, 1), 255);
    EXPECT_FALSE(AI().AIEnabled());
    EXPECT_EQ(AI().GetHexMap(), nullptr);
    EXPECT_FALSE(TargetRegistriesSized());
    EXPECT_EQ(AI().PendingPeaceOffer().from, 1);
    EXPECT_TRUE(AI().CampaignStartSetupDone());
}

} // namespace
