// The lower floors' interfaces to the floors above them, with nothing handed in: the model and the
// interface kit keep working on their own answers, and a program that holds the upper floors
// hands them in again.
#include "ai/AIManager.h"
#include "ai/AIPlayer.h"
#include "campaign/GameModeSettings.h"
#include "campaign/ICampaignAI.h"
#include "campaign/IRankingCounters.h"
#include "campaign/Player.h"
#include "frontend/GRankingManager.h"
#include "screens/IFrontEnd.h"
#include "shell/IGameModeSettings.h"

#include <gtest/gtest.h>

namespace {

class ModelWithoutUpperFloorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ICampaignAI::SetAccessor(nullptr);
        IRankingCounters::SetAccessor(nullptr);
        IGameModeSettings::SetAccessor(nullptr);
    }
    // What the libraries of the upper floors hand in when they are part of the program.
    void TearDown() override
    {
        ICampaignAI::SetAccessor([]() -> ICampaignAI* { return AIManager::Instance(); });
        IRankingCounters::SetAccessor([]() -> IRankingCounters* { return GRankingManager::Instance(); });
        IGameModeSettings::SetAccessor([]() -> IGameModeSettings* { return GameModeSettings::Instance(); });
        AIManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
    }
};

TEST_F(ModelWithoutUpperFloorsTest, WithoutComputerPlayersNobodyIsAtWarAndComputerNationsArePlainPlayers)
{
    ICampaignAI* ai = ICampaignAI::Get();
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(AIManager::Exists());
    EXPECT_EQ(ai->GetDiplomaticState(0, 1), 0);
    EXPECT_EQ(ai->GetDefendPointIndex(HexCoord{3, 4}), 255);
    EXPECT_EQ(ai->Params().KillWeight, AIParams{}.KillWeight);
    const std::unique_ptr<Player> player = ai->CreateComputerPlayer(2, 7);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Index(), 2);
    EXPECT_EQ(player->NationId(), 7);
    EXPECT_EQ(dynamic_cast<AIPlayer*>(player.get()), nullptr);
    EXPECT_EQ(ai->ComputerRecord(player.get()), nullptr);
    EXPECT_TRUE(ai->ManagerRecord().empty());
    EXPECT_TRUE(ai->CheckManagerRecord({}, 4).empty());
    // The notices go nowhere.
    ai->OnCityCaptured(nullptr, 3);
    EXPECT_FALSE(AIManager::Exists());
}

TEST_F(ModelWithoutUpperFloorsTest, WithoutRankingSettingsOrFrontEndNothingIsCountedTimedOrOpened)
{
    EXPECT_FALSE(IRankingCounters::Get()->AddToCounter(0, 5));
    EXPECT_FALSE(GRankingManager::Exists());
    IGameModeSettings* settings = IGameModeSettings::Get();
    EXPECT_FALSE(settings->HasTurnTimeLimit());
    EXPECT_EQ(settings->SlotGameMode(0), 0u);
    EXPECT_FALSE(GameModeSettings::Exists());
    // The main menu's file hands the front end in; this test's process does not need it back.
    IFrontEnd::SetAccessor(nullptr);
    const IFrontEnd* frontEnd = IFrontEnd::Get();
    EXPECT_EQ(frontEnd->MakeCampaignOptionsScreen(), nullptr);
    EXPECT_FALSE(frontEnd->IsMainMenu(nullptr));
}

TEST_F(ModelWithoutUpperFloorsTest, TheComputerPlayersHandedInAnswerForTheModel)
{
    TearDown();
    ICampaignAI* ai = ICampaignAI::Get();
    EXPECT_EQ(ai, static_cast<ICampaignAI*>(AIManager::Instance()));
    const std::unique_ptr<Player> player = ai->CreateComputerPlayer(1, 4);
    EXPECT_NE(dynamic_cast<AIPlayer*>(player.get()), nullptr);
    EXPECT_EQ(ai->ManagerRecord().size(), ICampaignAI::ManagerRecordSize);
    EXPECT_EQ(IGameModeSettings::Get(), static_cast<IGameModeSettings*>(GameModeSettings::Instance()));
}

} // namespace
