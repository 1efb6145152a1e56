/*
 * Checks the money and ownership rules of the cities manager: treasuries and their caps, computer
 * prices, upkeep, captures, numbering, scores and borders between owners. A test builds cities
 * from short lists of buildings, writes the treasury straight into the nation's record, then calls
 * OnTurn or a single operation and compares the result with numbers reckoned by hand. Those
 * numbers rest on the costs in EconomySchema, such as 100 for a level-0 town hall, 200 for a vault
 * and 20 for a unit of type 1, so a change there shifts the results here.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "campaign/CampaignNode.h"
#include "campaign/HexMap.h"

#include <gtest/gtest.h>

namespace {
namespace B = BuildingTypes;
using citytest::EconomyTest;

class CitiesEconomyTest : public EconomyTest {};

TEST_F(CitiesEconomyTest, GoldStaysWithinTheCapAndNeverBelowZero)
{
    // A level-0 town hall alone gives a cap of 120, so the second 100 brings the treasury to 120
    // and not to 200.
    AddCity(Human, {{B::TownHall, 0}});
    EXPECT_EQ(Cities().TreasuryCapOf(Human), 120);
    Cities().AddGold(Human, 100, false);
    Cities().AddGold(Human, 100, false);
    EXPECT_EQ(Treasury(Human), 120);
    Cities().AddGold(Human, -150, false);
    EXPECT_EQ(Treasury(Human), 0) << "a payment above the treasury leaves 0, not a wrapped 16-bit sum";
    Cities().AddGold(Human, 500, true);
    EXPECT_EQ(Treasury(Human), 500) << "starting gold ignores the cap";
    // Gold let in above the cap stays only until the cap is next worked out, which cuts the 500 to
    // 120.
    Cities().RecomputeTreasuryCap(Human);
    EXPECT_EQ(Treasury(Human), 120);

    // Switched on last, because from here on AddGold changes nothing: 120 - 50 would otherwise
    // leave 70.
    GameModeSettings::Instance()->SetSpecialRules(true);
    Cities().AddGold(Human, -50, false);
    EXPECT_EQ(Treasury(Human), 120) << "special rules leave treasuries alone";
}

TEST_F(CitiesEconomyTest, CapsFollowTheVaultsOfEveryCity)
{
    // Each town hall gives 120 and the vault 180, so the two cities hold 120 + 180 + 120 = 420
    // together.
    City* first = AddCity(Human, {{B::TownHall, 0}, {B::Vault, 0}});
    AddCity(Human, {{B::TownHall, 0}}, 1);
    EXPECT_EQ(Cities().TreasuryCapOf(Human), 420);
    SetTreasury(Human, 400);
    // Slot 1 is the vault, the second building in the list. Without it the cap is 2 x 120 = 240,
    // and the refund on top of the 400 cannot stay.
    first->DemolishSlot(1);
    EXPECT_EQ(Cities().TreasuryCapOf(Human), 240);
    EXPECT_EQ(Treasury(Human), 240) << "the treasury is lowered to the new cap after the refund";
}

TEST_F(CitiesEconomyTest, ComputerPricesScaleWithDifficultyAndTurnsPlayed)
{
    GameModeSettings* settings = GameModeSettings::Instance();
    struct Case {
        u32 difficulty;
        bool haveTurns;
        i16 turns;
        u16 result;
    };
    // Difficulty sets the base price of 125, 100 or 75, and turns played lower it: at difficulty 1
    // a price of 100 is still 100 after 10 turns, 75 after 70 and 50 after 130. Difficulty 5,
    // which has no scale, keeps the full price even after 200 turns.
    const Case cases[] = {
        {0, false, 0, 125}, {1, false, 0, 100}, {2, false, 0, 75}, {5, false, 0, 100},
        {1, true, 70, 75},  {0, true, 5, 125},  {2, true, 200, 18}, {1, true, 10, 100},
        {1, true, 130, 50}, {5, true, 200, 100},
    };
    for (const Case& c : cases) {
        settings->SetDifficulty(c.difficulty);
        EXPECT_EQ(Cities().ScaleComputerCostAt(100, c.haveTurns, c.turns), c.result)
            << "difficulty " << c.difficulty << " turns " << c.turns;
    }
    // The call without turns must agree with the rows above that have none.
    settings->SetDifficulty(0);
    EXPECT_EQ(Cities().ScaleComputerCost(100), 125);
    settings->SetDifficulty(1);
    EXPECT_EQ(Cities().ScaleComputerCost(100), 100);
}

// Income 50; field armies worth 100, garrisons 60, buildings 300: upkeep 20 + 4 + 15 = 39.
TEST_F(CitiesEconomyTest, HumanEconomyStepChargesUpkeepAndAddsTheBalance)
{
    // The two buildings cost 100 + 200 = 300, the base of the building upkeep. The three recruits
    // below cost 3 x 20 = 60 and the five field units 5 x 20 = 100.
    City* city = AddCity(Human, {{B::TownHall, 0}, {B::Vault, 0}});
    Recruit(*city, 1, 3);
    city->SetIncomeValues(45, 0.0f, 0, 1.0f, 5, 1.0f);
    ASSERT_EQ(city->Income(), 50);
    ASSERT_EQ(city->BuildingUpkeepBase(), 300);
    Army* army = campaigntest::AddArmy(Human, {7, 7}, {});
    for (int i = 0; i < 5; ++i)
        army->AddUnit(std::make_unique<UnitLite>(Human, 1, 0, 10), true);
    SetTreasury(Human, 100);
    // The balance is 50 - 39 = 11, so 100 becomes 111, well under the cap of 300.
    Cities().OnTurn(Human);
    EXPECT_EQ(Treasury(Human), 111);
}

// Upkeep of 16 + 1 + 5 = 22 against an income of 8 leaves 14 unpaid. Each field unit then loses
// one point of strength but never its last: 1, 2, 10, 10 become 1, 1, 9, 9.
TEST_F(CitiesEconomyTest, AnUnpaidStepEmptiesTheTreasuryAndWearsDownFieldArmiesOnly)
{
    City* city = AddCity(Human, {{B::TownHall, 0}});
    Recruit(*city, 1, 1);
    // Below full strength, so that a rest in the city shows as a rise and could not be mistaken
    // for a unit left alone.
    city->Garrison()->Units()[0]->strength = 5;
    // Income 8 against the field army's upkeep 80 x 0.2 = 16, the garrison's 1, the town hall's 5.
    city->SetIncomeValues(3, 0.0f, 0, 1.0f, 5, 1.0f);
    ASSERT_EQ(city->Income(), 8);
    Army* army = campaigntest::AddArmy(Human, {7, 7}, {});
    for (u8 strength : {1, 2, 10})
        army->AddUnit(std::make_unique<UnitLite>(Human, 1, 0, strength), true);
    army->AddUnit(std::make_unique<UnitLite>(Human, 1, 0, 10), true);
    SetTreasury(Human, 0);
    Cities().OnTurn(Human);
    EXPECT_EQ(Treasury(Human), 0);
    std::vector<u8> strengths;
    for (const UnitLite* unit : army->Units())
        strengths.push_back(unit->strength);
    EXPECT_EQ(strengths, (std::vector<u8>{1, 1, 9, 9}));
    EXPECT_EQ(city->Garrison()->Units()[0]->strength, 10) << "the garrison rested in its city";
}

// The edge of being able to pay: a balance of 0 with no gold in hand still counts as unpaid and
// costs the army a point, while the same balance with 100 in the treasury does not.
TEST_F(CitiesEconomyTest, ABalanceOfZeroOnAnEmptyTreasuryCannotPay)
{
    City* city = AddCity(Human, {{B::TownHall, 0}});
    // Income 5 against the town hall's upkeep 100 x 0.05 = 5; a unit of a type without rules
    // costs 1, whose upkeep truncates to 0.
    city->SetIncomeValues(0, 0.0f, 0, 1.0f, 5, 1.0f);
    Army* army = campaigntest::AddArmy(Human, {7, 7}, {});
    army->AddUnit(std::make_unique<UnitLite>(Human, 2, 0, 4), true);
    SetTreasury(Human, 0);
    Cities().OnTurn(Human);
    EXPECT_EQ(Treasury(Human), 0);
    EXPECT_EQ(army->Units()[0]->strength, 3);

    // The income is set again so that the second step also weighs 5 against 5 and differs from the
    // first only in its treasury.
    city->SetIncomeValues(0, 0.0f, 0, 1.0f, 5, 1.0f);
    SetTreasury(Human, 100);
    Cities().OnTurn(Human);
    EXPECT_EQ(Treasury(Human), 100);
    EXPECT_EQ(army->Units()[0]->strength, 3) << "a treasury that covers the balance";
}

TEST_F(CitiesEconomyTest, ComputerCitiesEarnInTheirOwnStepAndPayNoUpkeep)
{
    City* city = AddCity(Computer, {{B::TownHall, 0}, {B::Vault, 0}});
    SetTreasury(Computer, 10);
    Cities().OnTurn(Computer);
    // The whole income of 25 arrives: 10 + 25 = 35. Upkeep on buildings worth 300 would have taken
    // 15 of it.
    EXPECT_EQ(Treasury(Computer), 35);
    EXPECT_EQ(city->Population(), 21);
    GameModeSettings::Instance()->SetDifficulty(0);
    EXPECT_FLOAT_EQ(CitiesManager::UpkeepDifficultyFactor(), 0.5f) << "difficulty 0 halves the upkeep";
    GameModeSettings::Instance()->SetDifficulty(2);
    EXPECT_FLOAT_EQ(CitiesManager::UpkeepDifficultyFactor(), 1.0f);
}

TEST_F(CitiesEconomyTest, HumanCityIncomeCountsForTheRankingOutsideHotSeat)
{
    AddCity(Human, {{B::TownHall, 0}});
    AddCity(Computer, {{B::TownHall, 0}});
    Cities().OnTurn(Human);
    Cities().OnTurn(Computer);
    // One town hall city earns 25, so a count of 25 after both turns means that the computer's
    // income was left out. The multiplayer turn below must not raise it to 50.
    EXPECT_EQ(GRankingManager::Instance()->Counter(6), 25u);
    GameModeSettings::Instance()->SetMultiplayer();
    Cities().OnTurn(Human);
    EXPECT_EQ(GRankingManager::Instance()->Counter(6), 25u);
}

TEST_F(CitiesEconomyTest, TransferMovesTheUniqueFlagLocksAndEmptiesTheGarrison)
{
    City* castle = AddCity(Human, {{B::TownHall, 0}, {B::Castle, 0}});
    // Added after the castle on purpose: this city has no unique building, so it clears the flag
    // that the castle had set, and only UpdateUniqueBuildingFlags brings it back.
    AddCity(Human, {{B::TownHall, 0}}, 1);
    Recruit(*castle, 1, 2);
    EXPECT_FALSE(Cities().UniqueBuilt(Human)) << "each added city overwrites the flag";
    Cities().RecomputeTreasuryCaps();
    Cities().UpdateUniqueBuildingFlags();
    EXPECT_TRUE(Cities().UniqueBuilt(Human));
    Cities().TransferCity(Computer, castle, false, false, false);
    EXPECT_FALSE(Cities().UniqueBuilt(Human));
    EXPECT_TRUE(Cities().UniqueBuilt(Computer));
    EXPECT_EQ(castle->Owner(), Computer);
    EXPECT_TRUE(castle->IsLockedAfterCapture());
    EXPECT_FALSE(castle->IsVisitable());
    EXPECT_TRUE(castle->IsGarrisonEmpty());
    EXPECT_EQ(Cities().CitiesOf(Human).size(), 1u);
    EXPECT_EQ(Cities().CitiesOf(Computer), (std::vector<City*>{castle}));
    // Both caps are worked out again by the transfer itself: each side now has one level-0 town
    // hall, and the castle adds nothing.
    EXPECT_EQ(Cities().TreasuryCapOf(Human), 120);
    EXPECT_EQ(Cities().TreasuryCapOf(Computer), 120);
    Cities().OnTurn(Computer);
    EXPECT_FALSE(castle->IsLockedAfterCapture()) << "the new owner's turn step unlocks it";
}

TEST_F(CitiesEconomyTest, CitiesAreNumberedByHexAndCycledWithinTheirNation)
{
    City* c = AddCity(Human, {}, 5);
    City* a = AddCity(Human, {}, 1);
    City* other = AddCity(Computer, {}, 3);
    City* b = AddCity(Human, {}, 2);
    // Numbers follow the columns 1, 2, 3, 5 across all nations, not the order of adding, so the
    // city added first gets the last number.
    Cities().IndexCities();
    EXPECT_EQ(a->Id(), 0);
    EXPECT_EQ(b->Id(), 1);
    EXPECT_EQ(other->Id(), 2);
    EXPECT_EQ(c->Id(), 3);
    EXPECT_EQ(Cities().CityById(3), c);
    EXPECT_EQ(Cities().CityById(4), nullptr);
    // The nation's own order is the order it acquired them: c, a, b.
    EXPECT_EQ(Cities().NextCity(b), c);
    EXPECT_EQ(Cities().PreviousCity(c), b);
    EXPECT_EQ(Cities().NextCity(c), a);
    EXPECT_EQ(Cities().NextCity(other), other);
    // NoNation matches a city of any owner; a given nation must also own the city on that hex.
    EXPECT_EQ(Cities().FindCity(HexCoord{3, 0}.Packed(), NoNation), other);
    EXPECT_EQ(Cities().FindCity(HexCoord{3, 0}.Packed(), Human), nullptr);
    Player* human = PlayersManager::Instance()->PlayerByNation(Human);
    // The player's place in the cycle is remembered between calls. The first step forward lands on
    // the first city, not the second, and a step back from a returns to c.
    EXPECT_EQ(Cities().CycleCity(human, true), c);
    EXPECT_EQ(Cities().CycleCity(human, true), a);
    EXPECT_EQ(Cities().CycleCity(human, false), c);
    EXPECT_EQ(Cities().FirstCityOf(PlayersManager::Instance()->PlayerByNation(OtherComputer)), nullptr);
}

TEST_F(CitiesEconomyTest, ScoreAndRank)
{
    AddCity(Human, {{B::TownHall, 0}, {B::Vault, 2}});
    AddCity(Computer, {{B::TownHall, 0}});
    SetTreasury(Human, 250);
    // A level-2 vault counts all three levels paid for, 3 x 200 = 600, and the division drops the
    // rest of 9.5.
    EXPECT_EQ(Cities().Score(Human), 9) << "(250 + 100 + 600) / 100";
    EXPECT_EQ(Cities().Score(Computer), 1);
    Player* human = PlayersManager::Instance()->PlayerByNation(Human);
    EXPECT_EQ(Cities().PlayerRank(human), 0);
    EXPECT_EQ(Cities().PlayerRank(PlayersManager::Instance()->PlayerByNation(OtherComputer)), 2);
    // Never added to the players manager, so it has no place among the ranks 0 to 2 and gets 99.
    Player stranger(9, 30);
    EXPECT_EQ(Cities().PlayerRank(&stranger), 99);
}

} // namespace

namespace {
using citytest::EconomyTest;

class OwnersDifferTest : public EconomyTest {};

TEST_F(OwnersDifferTest, OnlyBetweenClaimedHexesOfTwoOwners)
{
    HexMap map(6, 4);
    // Unlike the fixture's AddCity, this gives a city its territory and the map, which is what
    // OwnersDiffer reads; buildings play no part.
    const auto city = [&map](NationId owner, HexCoord at, std::vector<HexCoord> territory) {
        City* c = new City("C", owner, citytest::Spec({}), std::move(territory), &map);
        CitiesManager::Instance()->AddCity(owner, c, at);
    };
    city(Human, {0, 0}, {{0, 0}, {1, 0}});
    city(Human, {0, 2}, {{0, 2}, {0, 1}});
    city(Computer, {3, 0}, {{2, 0}, {3, 0}, {5, 0}});
    Cities().IndexCities();
    EXPECT_FALSE(Cities().OwnersDiffer({1, 0}, {2, 0})) << "no map bound yet";
    Cities().SetHexMap(&map);
    struct Case {
        const char* name;
        HexCoord a;
        HexCoord b;
        bool differ;
    };
    // Only two claimed hexes with different owners give true. In a map 6 wide the odd rows hold
    // just columns 0 to 4, so (5, 1) is off the map while (5, 0) is a real hex of the computer's.
    const Case cases[] = {
        {"two owners", {1, 0}, {2, 0}, true},
        {"one owner's two cities", {1, 0}, {0, 1}, false},
        {"an unclaimed hex", {1, 0}, {1, 1}, false},
        {"off the map", {1, 0}, {6, 0}, false},
        {"the short odd row's end", {0, 1}, {5, 1}, false},
        {"the last column of an even row", {5, 0}, {1, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cities().OwnersDiffer(c.a, c.b), c.differ) << c.name;
    // The map is a local that ends with this body, while the manager lives on into TearDown and
    // must not keep its address.
    Cities().SetHexMap(nullptr);
}

} // namespace
