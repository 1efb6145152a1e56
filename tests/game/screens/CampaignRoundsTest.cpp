// The map screen's campaign without a window: what closing a round does, what a continued game's
// first turn sets again, and that unloading leaves nothing behind and may be repeated.
#include "../campaign/SaveFixtures.h"
#include "ai/AIManager.h"
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignObjectives.h"
#include "campaign/HexMap.h"
#include "campaign/SaveGameManager.h"
#include "screens/CampaignAction.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using savetest::HumanNation;
using savetest::OneCity;
using savetest::TwoCities;

class CampaignRoundsTest : public maptest::MapTest {
protected:
    void TearDown() override
    {
        screen.reset();
        SaveGameManager::DeleteInstance();
        Settings()->SetHumanAlliance(false);
        Settings()->SetSpecialRules(false);
        MapTest::TearDown();
    }
    static GameModeSettings* Settings() { return GameModeSettings::Instance(); }
    static Player* PlayerOf(NationId nation) { return PlayersManager::Instance()->PlayerByNation(nation); }
    static bool IsHuman(const Player* player)
    {
        return player && PlayersManager::Instance()->IsHumanIndex(player->Index());
    }
    // Frames until the current player is a computer (from true) or a human (from false) again.
    void PlayUntil(bool computer)
    {
        for (int frame = 0; frame < 1000 && IsHuman(screen->CurrentPlayer()) == computer; ++frame)
            screen->Update();
        ASSERT_NE(IsHuman(screen->CurrentPlayer()), computer);
    }
};

TEST_F(CampaignRoundsTest, UnloadingLeavesNoCampaignAndASecondUnloadFreesNothingTwice)
{
    ASSERT_TRUE(Load()) << screen->Error();
    screen->SetHumanPlayers(PlayerOf(4), nullptr, false, true);
    screen->RequestEndTurn(); // queued actions are the screen's to delete
    ASSERT_TRUE(screen->HasQueuedActions());
    ASSERT_NE(screen->Corners(), nullptr);
    EXPECT_EQ(BattleGroundTemplates::Instance()->GetHexMap(), screen->GetHexMap()) << "battles take the hex's ground";
    for (int unload = 0; unload < 2; ++unload) {
        screen->Unload();
        EXPECT_TRUE(ManagersEmpty()) << unload;
        EXPECT_EQ(screen->GetHexMap(), nullptr);
        EXPECT_EQ(screen->Background(), nullptr);
        EXPECT_EQ(screen->Scroller(), nullptr);
        EXPECT_EQ(screen->Objectives(), nullptr);
        EXPECT_EQ(screen->Commands(), nullptr);
        EXPECT_EQ(screen->Controller(), nullptr);
        EXPECT_EQ(screen->Interactions(), nullptr);
        EXPECT_EQ(screen->Corners(), nullptr);
        EXPECT_EQ(screen->CurrentPlayer(), nullptr);
        EXPECT_EQ(screen->SelectedHex(), nullptr);
        EXPECT_FALSE(screen->HasQueuedActions());
        EXPECT_TRUE(AIManager::Instance()->DefendPoints().empty());
        EXPECT_EQ(BattleGroundTemplates::Instance()->GetHexMap(), nullptr);
    }
    screen.reset(); // and the destructor after both
}

TEST_F(CampaignRoundsTest, SelectingAPlaceOffTheMapKeepsTheSelection)
{
    ASSERT_TRUE(Load()) << screen->Error();
    HexMap& map = *screen->GetHexMap();
    CampaignNode* hex = map.HexAt(1, 0);
    screen->SelectHex(hex);
    screen->SelectHex(map.HexAt(static_cast<u8>(map.Width() - 1), 1)); // odd rows are a hex shorter
    screen->SelectHex(map.HexAt(0, map.Height()));
    EXPECT_EQ(screen->SelectedHex(), hex);
    EXPECT_TRUE(hex->HasFlag(CampaignNodeFlag::Selected));
}

TEST_F(CampaignRoundsTest, ThePlayersStrengthsAreSummedWhenTheRoundClosesNotAtEachTurn)
{
    ASSERT_TRUE(Load()) << screen->Error();
    screen->SetHumanPlayers(PlayerOf(4), nullptr, false, true);
    // Nation 12's army: summed once by the campaign start, then only when a round closes.
    Player* computer = PlayerOf(12);
    const f32 atStart = computer->MilitaryStrength();
    ASSERT_GT(atStart, 0.0f);
    screen->RequestEndTurn();
    ASSERT_NO_FATAL_FAILURE(PlayUntil(true));
    EXPECT_EQ(computer->MilitaryStrength(), atStart) << "a turn ended, the round goes on";
    ASSERT_NO_FATAL_FAILURE(PlayUntil(false));
    EXPECT_EQ(screen->RoundsClosed(), 1u);
    const f32 summed = computer->MilitaryStrength();
    EXPECT_GT(summed, 0.0f) << "the round closed";

    // A unit fewer in the army: counted at the next round's close, not before.
    Army* army = ArmiesManager::Instance()->ArmiesOf(12).front();
    army->RemoveUnit(army->Units().back(), true, false);
    army->ComputeStrengthRatings();
    screen->RequestEndTurn();
    ASSERT_NO_FATAL_FAILURE(PlayUntil(true));
    EXPECT_EQ(computer->MilitaryStrength(), summed);
    ASSERT_NO_FATAL_FAILURE(PlayUntil(false));
    EXPECT_EQ(screen->RoundsClosed(), 2u);
    EXPECT_LT(computer->MilitaryStrength(), summed);
}

// The save map: nation 5 with the cities Ashur and Bel, 10 with one, 12 with armies only.
class SaveMapRoundsTest : public CampaignRoundsTest {
protected:
    void SetUp() override
    {
        CampaignRoundsTest::SetUp();
        Install(savetest::SaveMap(), 3, 0);
        SaveGameManager::Instance()->SetSaveFolder(folder_.Path() + "/");
    }
    bool Continue(u8 slot)
    {
        Settings()->SetLoadingSavedGame(true);
        Settings()->SetCurrentSlot(slot);
        const bool loaded = Load();
        Settings()->SetLoadingSavedGame(false);
        return loaded;
    }
    static AIManager& AI() { return *AIManager::Instance(); }

    testsupport::TempFolder folder_;
};

TEST_F(SaveMapRoundsTest, AContinuedGamesFirstTurnSetsTheWarAgainstTheComputersUnderAlliedHumansOrSpecialRules)
{
    struct Case {
        bool alliance;
        bool specialRules;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        Settings()->SetHumanAlliance(c.alliance);
        Settings()->SetSpecialRules(c.specialRules);
        const bool againstComputers = c.alliance || c.specialRules;
        ASSERT_TRUE(Load()) << screen->Error();
        screen->SetHumanPlayers(PlayerOf(HumanNation), nullptr, false, true);
        const PlayerIndex human = PlayerOf(HumanNation)->Index();
        const PlayerIndex computer = PlayerOf(TwoCities)->Index();
        const PlayerIndex other = PlayerOf(OneCity)->Index();
        EXPECT_EQ(AI().GetDiplomaticState(human, computer), againstComputers ? 1 : 0);
        // The game saved after a peace with one computer and a friendship between the computers.
        AI().SetDiplomaticState(human, computer, 0);
        AI().SetRelation(human, computer, 12.5f);
        AI().SetRelation(computer, other, 60.0f);
        const std::size_t armies = ArmiesManager::Instance()->AllArmies().size();
        ASSERT_TRUE(SaveGameManager::Instance()->SaveGame(1, human)) << SaveGameManager::Instance()->LastError();

        ASSERT_TRUE(Continue(1)) << screen->Error();
        EXPECT_TRUE(screen->FirstTurnPending());
        EXPECT_EQ(AI().GetRelation(human, computer), 12.5f) << "the slot's relations until the first turn";
        screen->ChooseHumanPlayers(); // the end of the first graphics rebuild
        ASSERT_FALSE(screen->FirstTurnPending());
        ASSERT_EQ(screen->CurrentPlayer(), PlayerOf(HumanNation));
        if (againstComputers) {
            EXPECT_EQ(AI().GetDiplomaticState(human, computer), 1) << c.alliance << c.specialRules;
            EXPECT_EQ(AI().GetRelation(human, computer), -100.0f);
            EXPECT_EQ(AI().GetRelation(computer, other), 0.0f) << "every relation is set again";
        } else {
            EXPECT_EQ(AI().GetDiplomaticState(human, computer), 0);
            EXPECT_EQ(AI().GetRelation(human, computer), 12.5f) << "as saved";
            EXPECT_EQ(AI().GetRelation(computer, other), 60.0f);
        }
        EXPECT_EQ(ArmiesManager::Instance()->AllArmies().size(), armies) << "no start set-up a second time";
        screen.reset();
    }
}

// The difficulty in play is the option's (a slot only records the one it was last saved at). One
// saved game, continued at each difficulty, shows the upkeep its economy step then charges: half
// on easy, and the same on hard as on normal (the computers' price scaling, lower on hard and
// falling with the turns played, is not the human's upkeep).
TEST_F(SaveMapRoundsTest, OneSavedGameShowsTheUpkeepItIsChargedAndHardIsNeverCheaperThanNormal)
{
    ASSERT_TRUE(Load()) << screen->Error();
    screen->SetHumanPlayers(PlayerOf(TwoCities), nullptr, false, true);
    Army* army = ArmiesManager::Instance()->ArmyAt(HexCoord{1, 2});
    ASSERT_NE(army, nullptr);
    for (int i = 0; i < 4; ++i)
        army->AddUnit(std::make_unique<UnitLite>(TwoCities, 1, 0, 10), true);
    City* ashur = CitiesManager::Instance()->FindCity(HexCoord{1, 0}, TwoCities);
    Recruit(*ashur, 1, 3);
    constexpr u16 TurnsPlayed = 140;
    screen->Objectives()->SetElapsedTurns(TurnsPlayed);
    Settings()->SetElapsedTurns(TurnsPlayed);
    Settings()->SetDifficulty(1);
    ASSERT_TRUE(SaveGameManager::Instance()->SaveGame(1, PlayerOf(TwoCities)->Index()))
        << SaveGameManager::Instance()->LastError();

    i32 upkeep[3] = {};
    for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
        Settings()->SetDifficulty(difficulty);
        ASSERT_TRUE(Continue(1)) << screen->Error();
        Player* human = PlayerOf(TwoCities);
        ASSERT_TRUE(IsHuman(human));
        CitiesManager* cities = CitiesManager::Instance();
        upkeep[difficulty] = PlayersManager::Instance()->TurnUpkeep(human);
        const i32 shownBalance = cities->TotalIncome(TwoCities) - upkeep[difficulty];
        cities->NationRecord(TwoCities)->treasury = 60;
        cities->OnTurn(TwoCities);
        EXPECT_EQ(cities->Treasury(TwoCities), 60 + shownBalance) << "difficulty " << difficulty;
        screen.reset();
    }
    EXPECT_GT(upkeep[1], 0);
    EXPECT_LT(upkeep[0], upkeep[1]) << "easy halves the upkeep, shown and charged";
    EXPECT_GE(upkeep[2], upkeep[1]);
}

TEST_F(SaveMapRoundsTest, EveryTurnCyclesTheCitiesFromTheFirst)
{
    ASSERT_TRUE(Load()) << screen->Error();
    screen->SetHumanPlayers(PlayerOf(TwoCities), nullptr, false, true);
    const auto cycledTo = [this] {
        screen->CycleCity(true);
        return screen->SelectedHex() && screen->SelectedHex()->city ? screen->SelectedHex()->city->Name() : "";
    };
    EXPECT_EQ(cycledTo(), "Ashur");
    screen->RequestEndTurn();
    ASSERT_NO_FATAL_FAILURE(PlayUntil(true));
    ASSERT_NO_FATAL_FAILURE(PlayUntil(false));
    EXPECT_EQ(cycledTo(), "Ashur") << "a new turn starts the cycle again";
}

} // namespace
