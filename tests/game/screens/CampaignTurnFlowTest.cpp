// The map screen's action queue and end of turn, without a window: one action starts per frame,
// its first poll comes a frame later, at most one ends per frame; ending a turn queues the
// autosave only for a human with autosave on.
#include "../campaign/CampaignFixtures.h"
#include "ai/AIManager.h"
#include "campaign/CampaignManagers.h"
#include "campaign/GameModeSettings.h"
#include "screens/CampaignAction.h"
#include "screens/CampaignMapScreen.h"

#include <gtest/gtest.h>

namespace {

// Records the frames of its start and polls; done from the poll numbered doneAt on.
class RecordingAction : public CampaignAction {
public:
    RecordingAction(std::vector<std::string>& log, std::string name, u32 doneAt)
        : log_(log), name_(std::move(name)), doneAt_(doneAt)
    {
    }
    bool Start() override
    {
        log_.push_back(name_ + " start");
        return true;
    }
    bool IsDone() override
    {
        log_.push_back(name_ + " poll");
        return ++polls_ >= doneAt_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    u32 doneAt_;
    u32 polls_ = 0;
};

class CampaignTurnFlowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        GameModeSettings::DeleteInstance();
        campaigntest::DeleteCampaignSingletons();
    }
    // The kinds of the queued actions, front first.
    static std::vector<std::string> Queued(const CampaignMapScreen& screen)
    {
        std::vector<std::string> kinds;
        for (const auto& action : screen.QueuedActions())
            kinds.push_back(dynamic_cast<AutoSaveAction*>(action.get()) ? "autosave" : "end turn");
        return kinds;
    }

    CampaignMapScreen screen_;
};

TEST_F(CampaignTurnFlowTest, OneActionStartsOrEndsPerFrameAndNeverBothForOneAction)
{
    std::vector<std::string> log;
    screen_.QueueAction(std::make_unique<RecordingAction>(log, "a", 1));
    screen_.QueueAction(std::make_unique<RecordingAction>(log, "b", 2));
    std::vector<std::vector<std::string>> frames;
    for (int frame = 0; frame < 6 && screen_.HasQueuedActions(); ++frame) {
        log.clear();
        screen_.Update();
        frames.push_back(log);
    }
    const std::vector<std::vector<std::string>> expected = {
        {"a start"}, {"a poll"}, {"b start"}, {"b poll"}, {"b poll"},
    };
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(screen_.HasQueuedActions());
    EXPECT_FALSE(AIManager::Instance()->AIEnabled()) << "the queue emptied, but the view has not rested yet";
}

TEST_F(CampaignTurnFlowTest, AHumanTurnEndsWithTheAutosaveOnlyWhenItIsOn)
{
    const std::vector<Player*> players = campaigntest::AddPlayers({4, 5});
    PlayersManager::Instance()->MakeHuman(players[0]);
    GameModeSettings* settings = GameModeSettings::Instance();
    struct Case {
        u8 player;
        bool autosave;
        std::vector<std::string> queued;
    };
    const Case cases[] = {
        {0, true, {"autosave", "end turn"}},
        {0, false, {"end turn"}},
        {1, true, {"end turn"}},
    };
    for (const Case& c : cases) {
        settings->SetAutosave(c.autosave);
        CampaignMapScreen screen;
        screen.BeginTurn(players[c.player]);
        screen.RequestEndTurn();
        EXPECT_EQ(Queued(screen), c.queued) << int(c.player) << " " << c.autosave;
        EXPECT_TRUE(screen.EndTurnRequested());
    }
    CampaignMapScreen screen;
    screen.BeginTurn(players[1]);
    screen.QueueComputerEndTurn();
    EXPECT_EQ(Queued(screen), std::vector<std::string>{"end turn"}) << "a computer's end: nothing else";
}

} // namespace
