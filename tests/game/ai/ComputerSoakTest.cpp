// Campaigns of computer nations alone, played round after round on the built test campaign
// without a window, with city management on: the same seed plays the same game, every computer
// turn ends, and the model keeps its limits.
#include "ModelHash.h"
#include "game/campaign/BuiltCampaignFixture.h"
#include "ai/AIPlayer.h"
#include "battle/ShuffleRandom.h"
#include "campaign/CampaignRules.h"
#include "campaign/GameModeSettings.h"
#include "campaign/HexMap.h"
#include "screens/CampaignMapScreen.h"
#include "screens/MapScroller.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The smallest built campaign with four or more nations.
constexpr u32 TestCampaign = 11;
// A computer turn that takes longer is stuck.
constexpr u32 TurnFrameLimit = 20000;

// Rounds from VELTRUM_SOAK_ROUNDS (the longer soak), else the given number.
u32 Rounds(u32 fallback)
{
    const char* text = std::getenv("VELTRUM_SOAK_ROUNDS");
    return text && std::atoi(text) > 0 ? static_cast<u32>(std::atoi(text)) : fallback;
}

class ComputerSoakTest : public BuiltCampaignFixture {
protected:
    struct Run {
        std::vector<u64> hashes; // one per closed round
        std::string failure;
    };

    // Plays the campaign with every nation a computer until the rounds close or it is decided.
    Run Play(u32 campaign, u32 difficulty, u32 rounds, u32 seed)
    {
        Run run;
        testsupport::DeleteCampaignSingletons();
        // The rules draw their key when made: a run makes them afresh after its seed.
        CampaignRules::DeleteInstance();
        GameModeSettings* settings = GameModeSettings::Instance();
        settings->SetCampaignId(campaign);
        settings->SetDifficulty(difficulty);
        settings->SetCityManagement(true);
        settings->SetComputerMovesDisplay(1);
        GameRandom::Seed(seed);
        ShuffleRandom::Seed(seed);
        std::string error;
        if (!LoadRulesSchema(built_, error)) {
            run.failure = error;
            return run;
        }
        auto screen = std::make_unique<CampaignMapScreen>(GameModeSettings::CampaignDataName(campaign));
        if (!screen->LoadCampaign(built_)) {
            run.failure = screen->Error();
            return run;
        }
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
            turnFrames = current == turnOf ? turnFrames + 1 : 0;
            turnOf = current;
            if (turnFrames > TurnFrameLimit) {
                const auto* computer = dynamic_cast<const AIPlayer*>(current);
                run.failure = "player " + std::to_string(current->Index()) + " stuck in state " +
                              std::to_string(computer ? computer->State() : 0u) + " with resume mask " +
                              std::to_string(AIManager::Instance()->MapActionFlags());
                break;
            }
            screen->Update();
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
};

TEST_F(ComputerSoakTest, TheTestCampaignReplaysExactlyAtEveryDifficulty)
{
    const u32 rounds = Rounds(12);
    for (u32 difficulty = 0; difficulty < 3; ++difficulty) {
        const Run first = Play(TestCampaign, difficulty, rounds, 7 + difficulty);
        ASSERT_EQ(first.failure, "") << "difficulty " << difficulty;
        ASSERT_FALSE(first.hashes.empty());
        const Run second = Play(TestCampaign, difficulty, rounds, 7 + difficulty);
        EXPECT_EQ(first.hashes, second.hashes) << "difficulty " << difficulty;
    }
}

} // namespace
