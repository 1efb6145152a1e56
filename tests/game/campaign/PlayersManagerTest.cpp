/*
 * Checks turn order, round starts, player lookups, the end-turn offer and the upkeep sums of
 * PlayersManager. The base fixture adds four players, and two derived fixtures build on its SetUp:
 * one gives the human player an army, a city and a screen that counts offers, the other known
 * prices and incomes. Managers are singletons shared within a test, so each test sets the state it
 * needs through them and TearDown deletes them. Players are named by index in the tests, while
 * armies and cities are made by nation id.
 */
#include "CampaignFixtures.h"
#include "CityFixtures.h"
#include "RulesFixtures.h"
#include "files/CompressedFilesystemManager.h"
#include "screens/CampaignMapScreen.h"
#include "support/TempFolder.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

namespace {

// Four players (nations 10, 11, 12, 13 at indexes 0..3); who is alive is set per test by giving
// cities and field armies.
class PlayersManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        players = campaigntest::AddPlayers({10, 11, 12, 13});
        campaigntest::InstallRatedUnitTable();
    }
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }
    static PlayersManager& Players() { return *PlayersManager::Instance(); }
    // Alive players get a field army each; the others have nothing.
    void SetAlive(std::initializer_list<bool> alive)
    {
        // Clearing first makes each call replace the last pattern instead of adding to it. Cities
        // are left alone, so a player with a city stays alive whatever the list says.
        ArmiesManager::Instance()->Clear();
        u8 i = 0;
        for (bool on : alive) {
            if (on)
                campaigntest::AddArmy(players[i]->NationId(), {i, 0}, {0});
            // The index moves on for dead players too, so the list always lines up with the player
            // indexes.
            ++i;
        }
    }
    std::vector<Player*> players;
};

TEST_F(PlayersManagerTest, TurnsGoInIndexOrderAndSkipTheDead)
{
    struct Case {
        std::initializer_list<bool> alive;
        u8 from;
        u8 next;
    };
    // The search starts after the given player and wraps, so 3 is followed by 0. It comes back to
    // the same player when that one alone is alive, and also when nobody is: after player 2 among
    // four dead players comes player 2.
    const Case cases[] = {
        {{true, true, false, true}, 1, 3}, {{true, true, false, true}, 3, 0}, {{true, true, false, true}, 0, 1},
        {{false, true, false, false}, 1, 1}, {{false, false, false, false}, 2, 2}, {{true, false, false, false}, 3, 0},
    };
    for (const Case& c : cases) {
        SetAlive(c.alive);
        EXPECT_EQ(Players().NextLivingPlayer(players[c.from]), players[c.next]) << "after " << int(c.from);
    }
    // No current player means the first in the list. With the list emptied there is none to give,
    // and the result is null.
    EXPECT_EQ(Players().NextLivingPlayer(nullptr), players[0]);
    Players().Clear();
    EXPECT_EQ(Players().NextLivingPlayer(nullptr), nullptr);
}

TEST_F(PlayersManagerTest, RoundsOpenWithTheirOpenerOrTheNextLivingPlayer)
{
    Players().MakeHuman(players[2]);
    Players().SetRoundStart(players[0]);
    struct Case {
        std::initializer_list<bool> alive;
        u8 player;
        bool roundStart;
        u32 computerTurnsLeft;
    };
    // The count starts at the given player, itself included if it is a living computer, and runs
    // to the end of the round. The player who opens the round gets 0, even when living computers
    // follow, as in the first row.
    const Case cases[] = {
        {{true, true, true, true}, 0, true, 0},
        {{true, true, true, true}, 1, false, 2},   // 1 and 3; 2 is human
        {{true, true, true, true}, 3, false, 1},
        {{false, true, true, true}, 1, true, 0},   // the opener is dead: the next living player opens
        {{false, true, true, true}, 2, false, 1},  // 2 is human, 3 is not
        {{false, false, true, false}, 2, true, 0},
        {{true, false, true, true}, 2, false, 1},
    };
    for (const Case& c : cases) {
        SetAlive(c.alive);
        EXPECT_EQ(Players().IsRoundStart(players[c.player]), c.roundStart) << int(c.player);
        EXPECT_EQ(Players().ComputerTurnsLeftInRound(players[c.player]), c.computerTurnsLeft) << int(c.player);
    }
}

TEST_F(PlayersManagerTest, LookupsOfHumansComputersAndTheMissing)
{
    // Nation 11 already has a player, so a second one is refused.
    Players().AddComputerPlayer(11, false);
    EXPECT_EQ(Players().PlayerCount(), 4) << "one player a nation";
    // Human slots follow the order in which players were made human, not their index. Making
    // player 3 human again neither adds a slot nor moves the first one, so player 1 stays in slot
    // 1.
    Players().MakeHuman(players[3]);
    Players().MakeHuman(players[1]);
    Players().MakeHuman(players[3]);
    EXPECT_EQ(Players().HumanPlayers(), (std::vector<Player*>{players[3], players[1]}));
    EXPECT_EQ(Players().ComputerPlayers(), (std::vector<Player*>{players[0], players[2]}));
    EXPECT_EQ(Players().HumanSlotOf(players[1]), 1);
    EXPECT_EQ(Players().HumanSlot(0), -1);
    EXPECT_EQ(Players().HumanAt(1), players[1]);
    EXPECT_EQ(Players().HumanAt(2), nullptr);
    EXPECT_EQ(Players().HumanAt(255), nullptr);
    EXPECT_TRUE(Players().IsHumanNation(13));
    EXPECT_FALSE(Players().IsComputerIndex(3));
    EXPECT_TRUE(Players().IsComputerIndex(2));
    EXPECT_FALSE(Players().IsComputerIndex(4));
    // The argument is the player index, not a place in the list of computers: player 2 is found at
    // 2, though it is second in that list. Index 3 belongs to a human and gives null.
    EXPECT_EQ(Players().ComputerPlayerAt(3), nullptr);
    EXPECT_EQ(Players().ComputerPlayerAt(2), players[2]);
    EXPECT_EQ(Players().FindComputerPlayer(players[1]), nullptr);
    EXPECT_EQ(Players().IndexOfNation(12), 2);
    EXPECT_EQ(Players().IndexOfNation(40), -1);
    EXPECT_EQ(Players().PlayerByNation(40), nullptr);

    SetAlive({true, false, false, false});
    // Player 2 now has a city and no army, player 0 an army and no city. Both count as living
    // computers, and only player 2 as a city-only player. The humans, 1 and 3, have nothing left.
    citytest::AddCity(12, {0, 0});
    EXPECT_TRUE(Players().IsAliveAt(0));
    EXPECT_TRUE(Players().IsAliveAt(2)) << "a city is enough";
    EXPECT_FALSE(Players().IsAliveAt(1));
    EXPECT_FALSE(Players().IsAliveAt(4)) << "no player";
    EXPECT_FALSE(Players().IsNationAlive(40));
    EXPECT_EQ(Players().CountCityOnlyPlayers(), 1u);
    EXPECT_EQ(Players().CountLivingComputers(), 2u);
    EXPECT_EQ(Players().CountLivingHumans(), 0u);
}

TEST_F(PlayersManagerTest, ColoursAndHexOrder)
{
    EXPECT_EQ(PlayerColour(0), (Ostrel::Colour{56, 101, 182, 127}));
    EXPECT_EQ(PlayerColour(15), (Ostrel::Colour{77, 114, 70, 127}));
    // An index past the last colour gets opaque white instead of reading beyond the table.
    EXPECT_EQ(PlayerColour(16), (Ostrel::Colour{255, 255, 255, 255}));
    // The column decides and the row breaks ties, so (1,9) comes before (2,0). Equal hexes are not
    // less than each other, which a strict ordering for sorting or map keys requires.
    EXPECT_TRUE(HexCoordLess({1, 9}, {2, 0}));
    EXPECT_TRUE(HexCoordLess({2, 0}, {2, 1}));
    EXPECT_FALSE(HexCoordLess({2, 1}, {2, 1}));
}

// Player 1 is human with one field army and one city.
class EndTurnOfferTest : public PlayersManagerTest {
protected:
    void SetUp() override
    {
        PlayersManagerTest::SetUp();
        Players().MakeHuman(players[1]);
        army = campaigntest::AddArmy(11, {0, 0}, {0});
        // Gives the army its full movement, the state in which it still counts as not moved.
        army->StartTurn();
        city = citytest::AddCity(11, {1, 1});
        // The treasury cap is brought up to date before the gold goes in, and the gold is there
        // before SetBusy starts a paid recruitment.
        CitiesManager::Instance()->RecomputeTreasuryCap(11);
        CitiesManager::Instance()->AddGold(11, 100, false);
        SetBusy(true);
    }
    // A recruitment of a unit type without rules (it costs 1) keeps the city busy.
    void SetBusy(bool busy)
    {
        if (busy)
            city->StartRecruitment(1, false, true);
        else
            city->CancelTask();
    }
    // The players manager keeps a pointer to this screen once a test sets it. As a member the
    // screen lives until after TearDown, so it outlasts the manager.
    CampaignMapScreen screen;
    Army* army = nullptr;
    City* city = nullptr;
};

TEST_F(EndTurnOfferTest, OfferedOnceATurnWhenEveryArmyHasMoved)
{
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 0u) << "no campaign screen yet";
    Players().SetCampaignScreen(&screen);
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 0u) << "the army has all its movement";
    // Spending part of the movement is enough to count as moved; it need not reach 0. The cast is
    // there because the subtraction is done in int.
    army->movementLeft = static_cast<u8>(army->movementLeft - 2);
    Players().CheckAllMovesDone(players[1]);
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 1u);

    SetBusy(false); // an idle city clears the mark, so the offer comes again once it is busy
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 1u);
    SetBusy(true);
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 2u);
    // Clearing the mark by hand also allows a new offer, although neither the army nor the city
    // has changed.
    Players().ResetMovesDonePrompt();
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 3u);
}

TEST_F(EndTurnOfferTest, IdleCitiesHoldTheOfferBackUnlessSpecialRulesOrLocked)
{
    Players().SetCampaignScreen(&screen);
    army->movementLeft = 0;
    SetBusy(false);
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 0u);
    // No reset is needed before this check, because the one before it made no offer. A city locked
    // after its capture does not count as idle, so the offer now comes.
    city->SetLockedAfterCapture(true);
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 1u);
    // Unlocked, the city is idle again and would hold the offer back, so the next offer can only
    // come from the special rules.
    city->SetLockedAfterCapture(false);
    GameModeSettings::Instance()->SetSpecialRules(true);
    Players().ResetMovesDonePrompt();
    Players().CheckAllMovesDone(players[1]);
    EXPECT_EQ(screen.EndTurnOffers(), 2u);

    Players().ResetMovesDonePrompt();
    Players().CheckAllMovesDone(players[3]);
    EXPECT_EQ(screen.EndTurnOffers(), 3u) << "no armies and no idle cities: offered at once";
}

// Unit type t costs 10 t gold: field armies of 100 and 60 gold, garrisons of 50 and 30, buildings
// of 170 and 33; incomes 120 and 80.
class UpkeepTest : public PlayersManagerTest {
protected:
    void SetUp() override
    {
        PlayersManagerTest::SetUp();
        UnitCostMap costs;
        // The unit prices are passed in as a table, and the costs file given below is empty, so
        // these round numbers are the ones the upkeep is worked out from.
        for (u32 type = 0; type < 28; ++type)
            costs[type] = {static_cast<u16>(10 * type), 1, 1};
        std::string error;
        testsupport::MemoryFilesystem files;
        files.AddFile("schema.cfg", rulestest::EmptyCostsFile);
        BuildingMap buildings;
        for (const auto& [type, cost] : {std::pair{BuildingTypes::Houses, 170}, std::pair{BuildingTypes::Well, 33}}) {
            buildings[type].levelCount = 1;
            buildings[type].cost[0] = static_cast<u16>(cost);
        }
        ASSERT_TRUE(CitiesManager::Instance()->LoadRules({}, buildings, costs, files, error)) << error;
        Players().MakeHuman(players[1]);
        // Units 4 and 6 cost 40 + 60 = 100, and units 1, 3 and 2 cost 10 + 30 + 20 = 60, which
        // makes the 160 gold of field armies.
        ArmiesManager::Instance()->AddArmy(campaigntest::MakeArmy(11, {4, 6}), {0, 0}, false);
        ArmiesManager::Instance()->AddArmy(campaigntest::MakeArmy(11, {1, 3, 2}), {1, 0}, false);
        const std::pair<UnitTypeId, BuildingType> cities[] = {{5, BuildingTypes::Houses}, {3, BuildingTypes::Well}};
        u8 population = 115;
        u8 column = 0;
        for (const auto& [garrisonType, building] : cities) {
            City* city = citytest::AddCity(11, {column++, 0}, {{building, 0}});
            city->Garrison()->AddUnit(std::make_unique<UnitLite>(11, garrisonType, 0, 10), true);
            // The incomes come out as 115 + 5 = 120 for the first city and 75 + 5 = 80 for the
            // second, 200 in all.
            city->SetIncomeValues(population, 0.0f, 0, 1.0f, 5, 1.0f);
            population = 75;
        }
    }
};

TEST_F(UpkeepTest, UpkeepIsHalvedOnEasyAndTruncatedPerShare)
{
    struct Case {
        u32 difficulty;
        u16 upkeep;
        TurnFinances recorded;
    };
    // Normal: 0.2 x 160 = 32, 0.07 x 80 = 5.6, 0.05 x 203 = 10.15. Easy halves each share of the
    // same plain prices: 0.1 x 160 = 16, 0.035 x 80 = 2.8, 0.025 x 203 = 5.075.
    const Case cases[] = {{1, 32 + 5 + 10, {200, 10, 5, 32}}, {0, 16 + 2 + 5, {200, 5, 2, 16}}};
    for (const Case& c : cases) {
        GameModeSettings::Instance()->SetDifficulty(c.difficulty);
        EXPECT_EQ(Players().TurnUpkeep(players[1]), c.upkeep) << c.difficulty;
        // The second round records over the first, so the comparison also shows that an old record
        // is replaced and not added to.
        Players().RecordTurnFinances(players[1]);
        ASSERT_NE(Players().FinancesOf(players[1]), nullptr);
        EXPECT_EQ(*Players().FinancesOf(players[1]), c.recorded) << c.difficulty;
    }
    EXPECT_EQ(Players().TurnUpkeep(players[0]), 0) << "a computer player";
    EXPECT_EQ(Players().FinancesOf(players[0]), nullptr);
}

TEST_F(UpkeepTest, TurnFinancesAreShownInOneMessage)
{
    {
        // The folder change and the file system last only for this block; the texts stay loaded in
        // GameTexts after it.
        testsupport::ScopedCurrentFolder inData(VELTRUM_DATA_DIR);
        Ostrel::CompressedFilesystemManager fileSystem;
        GameTexts::Instance()->LoadGroups(fileSystem);
    }
    Players().ShowTurnFinances(players[1], 0);
    EXPECT_EQ(RUSureDialog::Instance()->QueuedCount(), 0u) << "nothing recorded yet";
    GameModeSettings::Instance()->SetDifficulty(1);
    Players().RecordTurnFinances(players[1]);
    Players().ShowTurnFinances(players[1], 0);
    EXPECT_EQ(RUSureDialog::Instance()->QueuedCount(), 1u);
    ASSERT_NE(GameTexts::Instance()->NationName(11), nullptr);
    const std::u16string nation = GameTexts::Instance()->NationName(11);
    // Garrisons and field armies are shown as one sum, 5 + 32 = 37. The last number is what is
    // left of the income: 200 - 10 - 37 = 153.
    const std::u16string expected = GameTexts::Instance()->MessageText(49, nation.c_str()) + u"\n" +
                                    GameTexts::Instance()->MessageText(69, 200, 10, 37, 153);
    // Makes sure that the nation's name really went into the text, since the comparison below
    // would also hold if both sides had lost it.
    EXPECT_NE(expected.find(nation), std::u16string::npos);
    const auto* card = dynamic_cast<BasicTextCard*>(RUSureDialog::Instance()->OpenCard());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(std::u16string(card->Text()->GetText()), expected);
    // The test deletes the dialog and the texts itself, so no queued card or loaded text is
    // carried into the next test.
    RUSureDialog::DeleteInstance();
    GameTexts::DeleteInstance();
}

} // namespace
