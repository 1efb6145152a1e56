// Campaigns of computer nations alone, played round after round on the built test campaign with
// city management on, the map screen on an offscreen window with 50 ms of test clock a frame and
// every 100th frame drawn: the same seed plays the same game, every computer turn ends, and the
// model keeps its limits.
#include "ModelHash.h"
#include "game/campaign/BuiltCampaignFixture.h"
#include "ai/AIPlayer.h"
#include "ai/AITargetRegistry.h"
#include "battle/ShuffleRandom.h"
#include "ai/CampaignRules.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"
#include "campaign/SaveGameManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// The smallest built campaign with four or more nations.
constexpr u32 TestCampaign = 11;
// A computer turn that takes longer is stuck.
constexpr u32 TurnFrameLimit = 20000;
// The built campaign with the most nations and cities.
constexpr u32 LargestCampaign = 5;
// Rounds each run plays in the suite.
constexpr u32 CiRounds = 100;
// Test clock a frame, and how often a frame is drawn.
constexpr u32 SoakFrameMs = 50;
constexpr u32 DrawEvery = 100;

// A number from the environment (scripts/soak sets them), else the fallback.
u32 FromEnvironment(const char* name, u32 fallback)
{
    const char* text = std::getenv(name);
    return text && std::atoi(text) >= 0 && *text ? static_cast<u32>(std::atoi(text)) : fallback;
}
// Rounds of each run: VELTRUM_SOAK_ROUNDS for the longer soak.
u32 Rounds(u32 fallback) { return std::max(FromEnvironment("VELTRUM_SOAK_ROUNDS", fallback), 1u); }
// How computer moves are shown: VELTRUM_SOAK_DISPLAY, else 1 (jumps).
u32 DisplayOption() { return FromEnvironment("VELTRUM_SOAK_DISPLAY", 1); }

class ComputerSoakTest : public BuiltCampaignFixture {
protected:
    struct Run {
        std::vector<u64> hashes; // one per closed round
        std::string failure;
    };

    // A fresh campaign on the built data with city management on and computer moves as jumps; null
    // (with the reason in failure) when it does not load.
    std::unique_ptr<CampaignMapScreen> Open(u32 campaign, u32 difficulty, u32 seed, std::string& failure)
    {
        testsupport::DeleteCampaignSingletons();
        // The rules draw their key when made: a run makes them afresh after its seed.
        CampaignRules::DeleteInstance();
        GameModeSettings* settings = GameModeSettings::Instance();
        settings->SetCampaignId(campaign);
        settings->SetDifficulty(difficulty);
        settings->SetCityManagement(true);
        settings->SetComputerMovesDisplay(DisplayOption());
        settings->SetAutosave(false);
        GameRandom::Seed(seed);
        ShuffleRandom::Seed(seed);
        if (!LoadRulesSchema(built_, failure))
            return nullptr;
        return Load(campaign, failure);
    }
    std::unique_ptr<CampaignMapScreen> Load(u32 campaign, std::string& failure)
    {
        auto screen = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(campaign));
        if (screen->LoadCampaign(built_))
            return screen;
        failure = screen->Error();
        return nullptr;
    }
    // One frame of the map screen: the test clock moves on, the screen updates, and every
    // DrawEvery-th frame it is drawn.
    void Frame(CampaignMapScreen& map)
    {
        clock_.Advance(SoakFrameMs);
        timer_.Update();
        map.Update();
        if (++frames_ % DrawEvery == 0) {
            map.Draw();
            screen->Renderer().EndFrame();
        }
    }
    // What stops a turn: the player, its state and the resume mask.
    static std::string Stuck(const Player* current)
    {
        const auto* computer = dynamic_cast<const AIPlayer*>(current);
        return "player " + std::to_string(current->Index()) + " stuck in state " +
               std::to_string(computer ? computer->State() : 0u) + " with resume mask " +
               std::to_string(AIManager::Instance()->MapActionFlags());
    }

    // Plays the campaign with every nation a computer until the rounds close or it is decided.
    Run Play(u32 campaign, u32 difficulty, u32 rounds, u32 seed)
    {
        Run run;
        auto screen = Open(campaign, difficulty, seed, run.failure);
        if (!screen)
            return run;
        screen->StartComputerCampaign();
        const Player* turnOf = nullptr;
        u32 turnFrames = 0;
        u32 closed = 0;
        while (closed < rounds && !screen->Ended()) {
            Player* current = screen->CurrentPlayer();
            if (!current) {
                run.failure = "no current player";
                break;
            }
            if (current != turnOf && AnyTargetLeft()) {
                run.failure = "targets outlived the turn of player " + std::to_string(turnOf->Index());
                break;
            }
            turnFrames = current == turnOf ? turnFrames + 1 : 0;
            turnOf = current;
            if (turnFrames > TurnFrameLimit) {
                run.failure = Stuck(current);
                break;
            }
            Frame(*screen);
            if (screen->RoundsClosed() != closed) {
                closed = screen->RoundsClosed();
                run.hashes.push_back(soaktest::HashCampaign());
                if (std::string broken = BrokenLimit(); !broken.empty()) {
                    run.failure = "round " + std::to_string(closed) + ": " + broken;
                    break;
                }
            }
        }
        screen.reset();
        return run;
    }

    // Whether some player still holds targets (a computer's end of turn deletes them all).
    static bool AnyTargetLeft()
    {
        const auto& all = PlayersManager::Instance()->AllPlayers();
        return std::any_of(all.begin(), all.end(), [](const Player* p) { return CountTargets(p->Index()) > 0; });
    }

    // The first limit the campaign breaks; empty when it keeps them all.
    static std::string BrokenLimit()
    {
        ArmiesManager* armies = ArmiesManager::Instance();
        u32 fieldArmies = 0;
        for (const Army* army : armies->AllArmies()) {
            if (army->UnitCount() > Army::MaxUnits)
                return "an army of " + std::to_string(army->UnitCount()) + " units";
            fieldArmies += army->IsGarrison() ? 0 : 1;
        }
        if (fieldArmies > ArmiesManager::MaxArmiesOnMap)
            return std::to_string(fieldArmies) + " armies on the map";
        PlayersManager* players = PlayersManager::Instance();
        for (const Player* p : players->AllPlayers())
            for (const Player* q : players->AllPlayers()) {
                const f32 r = AIManager::Instance()->GetRelation(p->Index(), q->Index());
                if (r < -100.0f || r > 100.0f)
                    return "relation " + std::to_string(r);
            }
        return {};
    }

    u64 frames_ = 0;
};

TEST_F(ComputerSoakTest, TheTestCampaignReplaysExactlyAtEveryDifficulty)
{
    const u32 rounds = Rounds(CiRounds);
    for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
        const Run first = Play(TestCampaign, difficulty, rounds, 7 + difficulty);
        ASSERT_EQ(first.failure, "") << "difficulty " << difficulty;
        ASSERT_FALSE(first.hashes.empty());
        const Run second = Play(TestCampaign, difficulty, rounds, 7 + difficulty);
        EXPECT_EQ(first.hashes, second.hashes) << "difficulty " << difficulty;
    }
}

TEST_F(ComputerSoakTest, TheLargestCampaignReplaysExactly)
{
    const u32 rounds = Rounds(CiRounds);
    const Run first = Play(LargestCampaign, 1, rounds, 3);
    ASSERT_EQ(first.failure, "");
    ASSERT_FALSE(first.hashes.empty());
    EXPECT_EQ(first.hashes, Play(LargestCampaign, 1, rounds, 3).hashes);
}

// One human nation whose turns end at once, autosave on: each autosave (made as the human ends a
// turn) is loaded into a fresh map screen, whose model must be the one saved, and play goes on
// from it until that nation falls or the campaign ends.
TEST_F(ComputerSoakTest, EveryAutosaveContinuesFromTheSameModel)
{
    testsupport::TempFolder folder;
    std::string failure;
    auto screen = Open(TestCampaign, 1, 11, failure);
    ASSERT_TRUE(screen) << failure;
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetAutosave(true);
    settings->SetCurrentSlot(0);
    SaveGameManager::Instance()->SetSaveFolder(folder.Path() + "/");
    PlayersManager* players = PlayersManager::Instance();
    screen->SetHumanPlayers(players->PlayerAt(0), nullptr, false, true);
    const PlayerIndex humanIndex = players->PlayerAt(0)->Index();
    const u32 rounds = Rounds(CiRounds);
    u32 loads = 0;
    u32 turnFrames = 0;
    const Player* turnOf = nullptr;
    // One autosave and load a round: the loads count the rounds (a continued screen counts afresh).
    while (loads < rounds && !screen->Ended() && players->IsAliveAt(humanIndex)) {
        Player* current = screen->CurrentPlayer();
        ASSERT_NE(current, nullptr);
        turnFrames = current == turnOf ? turnFrames + 1 : 0;
        turnOf = current;
        ASSERT_LE(turnFrames, TurnFrameLimit) << Stuck(current);
        if (current->Index() == humanIndex && !screen->HasQueuedActions() && !screen->EndTurnRequested())
            screen->RequestEndTurn();
        const u64 before = soaktest::HashCampaign();
        const u32 saves = screen->AutoSaves();
        Frame(*screen);
        if (screen->AutoSaves() == saves)
            continue;
        ASSERT_EQ(screen->SaveFailure(), "") << "autosave " << loads;
        screen.reset();
        settings->SetLoadingSavedGame(true);
        screen = Load(TestCampaign, failure);
        settings->SetLoadingSavedGame(false);
        ASSERT_TRUE(screen) << failure;
        ASSERT_EQ(soaktest::HashCampaign(), before) << "load " << loads;
        screen->ChooseHumanPlayers();
        ++loads;
        turnOf = screen->CurrentPlayer();
        // The loaded turn ends at once; its own autosave would only save the same game again.
        settings->SetAutosave(false);
        screen->RequestEndTurn();
        settings->SetAutosave(true);
    }
    EXPECT_GT(loads, 1u);
}

} // namespace
