// The campaign's calendar, the judging of every objective kind for the player who opens a round,
// the end of a campaign by a battle, and computer prices over the calendar.
#include "CityFixtures.h"
#include "campaign/CampaignObjectives.h"
#include "screens/CampaignMapScreen.h"

#include <gtest/gtest.h>

namespace {

using citytest::EconomyTest;

// Fixture for judging objectives on a calendar from 100 to 110, with the human player as the one
// being judged. The tests put cities on the map through the managers and then ask the fixture's
// own CampaignObjectives for a verdict, so no campaign map has to be loaded.
class ObjectivesTest : public EconomyTest {
protected:
    void SetUp() override
    {
        EconomyTest::SetUp();
        human = PlayersManager::Instance()->PlayerByNation(Human);
        objectives.SetYears(100, 110);
        // Needed for any verdict: with no current player, Evaluate answers CampaignOpen whatever
        // the objectives say.
        objectives.SetCurrentPlayer(human);
    }
    // One objective alone, judged now.
    u32 Judge(std::unique_ptr<CampaignObjective> objective)
    {
        ObjectiveList list;
        // A null pointer is pushed like any other, so Judge(nullptr) judges a list with one empty
        // entry.
        list.push_back(std::move(objective));
        // The new list replaces the one from the previous call. The judged objective lives on in
        // it, which lets a test read the objective's fields through a raw pointer until the next
        // Judge.
        objectives.SetObjectives(std::move(list));
        return objectives.Evaluate();
    }
    // Year 106 becomes 6 elapsed turns. The year must not lie before the start year, or the
    // unsigned result wraps, so this serves calendars that count up only.
    void GoToYear(u16 year) { objectives.SetElapsedTurns(static_cast<u16>(year - objectives.StartYear())); }

    CampaignObjectives objectives;
    Player* human = nullptr;
};

TEST_F(ObjectivesTest, CalendarCountsDownAndEndsAfterTheRoundOfTheEndYear)
{
    // A start year above the end year makes the calendar run backwards.
    objectives.SetYears(1500, 1490);
    EXPECT_FALSE(objectives.CountingUp());
    // A city objective on an empty hex stays open.
    ObjectiveList list;
    list.push_back(std::make_unique<CityTakenObjective>(HexCoord{9, 9}));
    objectives.SetObjectives(std::move(list));
    u32 rounds = 0;
    u32 result = CampaignOpen;
    // The limit of 20 ends the loop even if EndRound never reaches a verdict.
    while (result == CampaignOpen && rounds < 20) {
        result = objectives.EndRound();
        ++rounds;
    }
    // Both 1500 and 1490 are played, which makes 11 rounds: ten that stay open and the one of the
    // end year.
    EXPECT_EQ(rounds, 11u);
    EXPECT_EQ(result, CampaignTimeUp);
    EXPECT_EQ(objectives.ElapsedTurns(), 11);
    // EndRound keeps the turn count in the game settings in step with its own.
    EXPECT_EQ(GameModeSettings::Instance()->ElapsedTurns(), 11);

    // In endless play the year after the end stays open.
    objectives.SetElapsedTurns(10);
    GameModeSettings::Instance()->SetEndlessPlay(true);
    // Ten elapsed turns stand in 1490, the same round that ended with CampaignTimeUp above.
    EXPECT_EQ(objectives.EndRound(), CampaignOpen);
}

TEST_F(ObjectivesTest, EvaluationNeedsEveryObjectiveAndStopsAtALoss)
{
    // No objective at all is won.
    EXPECT_EQ(Judge(nullptr), CampaignWon);
    // The last argument is the city's column in row 0, so this city stands on hex {1, 0}.
    AddCity(Human, {}, 1);
    ObjectiveList list;
    list.push_back(std::make_unique<CityTakenObjective>(HexCoord{1, 0})); // won
    list.push_back(std::make_unique<CityTakenObjective>(HexCoord{9, 9})); // open
    objectives.SetObjectives(std::move(list));
    EXPECT_EQ(objectives.Evaluate(), CampaignOpen);
    GoToYear(110);
    // Year 110 is the end year, and one objective is still open, so the won one beside it does not
    // help.
    EXPECT_EQ(objectives.Evaluate(), CampaignTimeUp);
    GameModeSettings::Instance()->SetEndlessPlay(true);
    EXPECT_EQ(objectives.Evaluate(), CampaignOpen);
    // Without a judged player nothing is decided.
    CampaignObjectives unjudged;
    EXPECT_EQ(unjudged.Evaluate(), CampaignOpen);
}

TEST_F(ObjectivesTest, ControlTerritoryComparesTheTruncatedShare)
{
    AddCity(Human, {}, 1);
    AddCity(Human, {}, 2);
    AddCity(Computer, {}, 3);
    const std::vector<HexCoord> cities = {{1, 0}, {2, 0}, {3, 0}};
    struct Case {
        u16 percentage;
        u16 year;
        u32 expected;
    };
    // Two of three cities are 66.67 percent, cut to 66: enough for 66 but not for 67. Falling
    // short is open in year 100 and a loss in the end year 110.
    for (const Case& c : {Case{66, 100, CampaignWon}, Case{67, 100, CampaignOpen}, Case{67, 110, CampaignLost}}) {
        GoToYear(c.year);
        EXPECT_EQ(Judge(std::make_unique<ControlTerritoryObjective>(c.percentage, cities)), c.expected)
            << c.percentage << "% in " << c.year;
    }
}

TEST_F(ObjectivesTest, ContinuousControlIsLostWhenTooFewRoundsAreLeft)
{
    AddCity(Human, {}, 1);
    auto objective = std::make_unique<ContinuouslyControlCitiesObjective>(5, std::vector<HexCoord>{{1, 0}});
    // Taken before the move, since Judge becomes the owner of the objective.
    ContinuouslyControlCitiesObjective* held = objective.get();
    held->streak = 2;
    GoToYear(106); // 4 rounds left
    EXPECT_EQ(Judge(std::move(objective)), CampaignLost);
    // Judging is what advances the streak, here from 2 to 3, so each call to Evaluate counts as a
    // round held.
    EXPECT_EQ(held->streak, 3);

    auto early = std::make_unique<ContinuouslyControlCitiesObjective>(5, std::vector<HexCoord>{{1, 0}, {2, 0}});
    ContinuouslyControlCitiesObjective* partial = early.get();
    partial->streak = 4;
    GoToYear(100);
    EXPECT_EQ(Judge(std::move(early)), CampaignOpen); // the second city is nobody's: the streak breaks
    // One city missing from the set throws away the whole streak of 4.
    EXPECT_EQ(partial->streak, 0);

    auto last = std::make_unique<ContinuouslyControlCitiesObjective>(5, std::vector<HexCoord>{{1, 0}});
    last->streak = 4;
    // The streak goes from 4 to the required 5 within this call, so the win comes in the same
    // round.
    EXPECT_EQ(Judge(std::move(last)), CampaignWon);
}

TEST_F(ObjectivesTest, MostCitiesGoesToTheLowerNationOnATieAndIsJudgedByTheYear)
{
    AddCity(Human, {}, 1);
    AddCity(Computer, {}, 2);
    // Nations 4 and 5 tie with one city each: 4, the human, leads.
    EXPECT_EQ(Judge(std::make_unique<MostControlledHexObjective>(105)), CampaignWon);
    AddCity(Computer, {}, 3);
    struct Case {
        u16 year;
        u32 expected;
    };
    // The computer now leads with two cities to one. That is a loss in 105 exactly; before it the
    // objective is open, and after it the objective counts as won.
    for (const Case& c : {Case{104, CampaignOpen}, Case{105, CampaignLost}, Case{106, CampaignWon}}) {
        GoToYear(c.year);
        EXPECT_EQ(Judge(std::make_unique<MostControlledHexObjective>(105)), c.expected) << c.year;
    }
}

TEST_F(ObjectivesTest, SurviveAndDefeatTribeAreDecidedInTheirYear)
{
    City* city = AddCity(Human, {}, 1);
    AddCity(Computer, {}, 2);
    struct Case {
        u16 year;
        u32 survive;
        u32 defeat;
    };
    // The same city of the computer player leaves both objectives open in 104. In 105 the human
    // has survived, but the tribe has not been defeated in time.
    for (const Case& c : {Case{104, CampaignOpen, CampaignOpen}, Case{105, CampaignWon, CampaignLost}}) {
        GoToYear(c.year);
        EXPECT_EQ(Judge(std::make_unique<SurviveObjective>(105)), c.survive) << c.year;
        EXPECT_EQ(Judge(std::make_unique<DefeatTribeObjective>(105, Computer)), c.defeat) << c.year;
    }
    // A tribe without cities and armies is defeated at once.
    EXPECT_EQ(Judge(std::make_unique<DefeatTribeObjective>(105, 30)), CampaignWon);
    // This was the human's only city, and no army is left to keep the player alive. The year is
    // still 105 from the loop.
    Cities().TransferCity(Computer, city, false, false, true);
    EXPECT_EQ(Judge(std::make_unique<SurviveObjective>(105)), CampaignLost);
}

TEST_F(ObjectivesTest, ConquerAllWaitsForTheLastComputerPlayer)
{
    City* computerCity = AddCity(Computer, {}, 2);
    AddCity(Human, {}, 1);
    EXPECT_EQ(Judge(std::make_unique<ConquerAllCitiesAndArmiesObjective>(NationSet{Human}, false)), CampaignOpen);
    // The computer's only city changes hands, which leaves no computer player with a city or an
    // army.
    Cities().TransferCity(Human, computerCity, false, false, true);
    EXPECT_EQ(Judge(std::make_unique<ConquerAllCitiesAndArmiesObjective>(NationSet{Human}, false)), CampaignWon);
}

TEST_F(ObjectivesTest, AlliedOrNotTwoLivingHumansWinOnlyTogether)
{
    // The third nation becomes a second human, so no living computer player stands in the way and
    // only the alliance setting decides the two verdicts below.
    PlayersManager::Instance()->MakeHuman(PlayersManager::Instance()->PlayerByNation(OtherComputer));
    AddCity(Human, {}, 1);
    AddCity(OtherComputer, {}, 2);
    EXPECT_EQ(Judge(std::make_unique<ConquerAllCitiesAndArmiesObjective>(NationSet{}, false)), CampaignOpen);
    GameModeSettings::Instance()->SetHumanAlliance(true);
    EXPECT_EQ(Judge(std::make_unique<ConquerAllCitiesAndArmiesObjective>(NationSet{}, false)), CampaignWon);
}

// Hot seat: humans 4 and 10, computer 5, each holding one city.
class EliminationTest : public ObjectivesTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the players must exist before one of them can be
        // made human.
        ObjectivesTest::SetUp();
        GameModeSettings::Instance()->SetMultiplayer();
        PlayersManager::Instance()->MakeHuman(PlayersManager::Instance()->PlayerByNation(OtherComputer));
        cities[Human] = AddCity(Human, {}, 1);
        cities[Computer] = AddCity(Computer, {}, 2);
        cities[OtherComputer] = AddCity(OtherComputer, {}, 3);
    }
    // A nation falls by losing its single starting city. The nation must have an entry in the map,
    // and cities it has gained from others are not taken from it.
    void Kill(NationId nation, NationId by) { Cities().TransferCity(by, cities[nation], false, false, true); }

    // Keyed by the first owner; the entries do not follow a city that changes hands.
    std::map<NationId, City*> cities;
    CampaignMapScreen screen;
};

TEST_F(EliminationTest, TheLastComputerFallingLeavesBothHumansPlaying)
{
    CheckEliminationAfterBattle(Human, Computer, &screen);
    EXPECT_FALSE(screen.Ended()); // everybody lives
    Kill(Computer, Human);
    CheckEliminationAfterBattle(Human, Computer, &screen);
    EXPECT_FALSE(screen.Ended()); // two humans live
    Kill(OtherComputer, Human);
    // The fallen nation is named first here and second in the call before: the check copes with
    // either order.
    CheckEliminationAfterBattle(OtherComputer, Human, &screen);
    ASSERT_TRUE(screen.Ended());
    EXPECT_EQ(*screen.Ended(), (CampaignMapScreen::CampaignEnd{true, Human, false}));
}

TEST_F(EliminationTest, AHumanFallingWhileComputersLiveLoses)
{
    Kill(OtherComputer, Computer);
    CheckEliminationAfterBattle(Computer, OtherComputer, &screen);
    ASSERT_TRUE(screen.Ended());
    // The fall of one human ends the campaign as a loss in that human's name, although the other
    // human still lives.
    EXPECT_EQ(*screen.Ended(), (CampaignMapScreen::CampaignEnd{false, OtherComputer, false}));
}

TEST_F(EliminationTest, WithTheAllianceTheSurvivorsWinWhenTheComputersAreGone)
{
    GameModeSettings::Instance()->SetHumanAlliance(true);
    Kill(Computer, OtherComputer);
    CheckEliminationAfterBattle(Computer, OtherComputer, &screen);
    ASSERT_TRUE(screen.Ended());
    // Two living humans kept the campaign open without the alliance. With it they win, and the end
    // names the human who fought the battle.
    EXPECT_EQ(*screen.Ended(), (CampaignMapScreen::CampaignEnd{true, OtherComputer, false}));
}

TEST_F(ObjectivesTest, ComputerPricesFallOverTheCalendar)
{
    struct Case {
        u32 difficulty;
        u16 turns;
        u16 price;
    };
    // The manager gets the address of a fixture member, so it has to be cleared again before the
    // test ends.
    Cities().SetObjectives(&objectives);
    objectives.SetYears(0, 400);
    // At difficulty 1 the price of 100 drops by 25 for every 60 turns between these samples, from
    // 100 to 75 to 50.
    for (const Case& c : {Case{1, 10, 100}, Case{1, 70, 75}, Case{1, 130, 50}, Case{2, 200, 18}, Case{0, 0, 125}}) {
        GameModeSettings::Instance()->SetDifficulty(c.difficulty);
        objectives.SetElapsedTurns(c.turns);
        EXPECT_EQ(Cities().ScaleComputerCost(100), c.price) << "difficulty " << c.difficulty << ", " << c.turns << " turns";
    }
    Cities().SetObjectives(nullptr);
    // Difficulty 0 is still set from the last case, hence 125 again.
    EXPECT_EQ(Cities().ScaleComputerCost(100), 125); // no calendar: only the difficulty
}

} // namespace
