/*
 * Drives the GameStateManager singleton with screens that write each call they receive into a log,
 * then compares the log, the overlays and the turn timer with what a push or a pop must leave
 * behind. The manager owns the screens handed to Push: it deletes them on Pop, or when it is
 * deleted itself. The tests therefore end with DeleteInstance while their log is still alive,
 * which also leaves an empty stack for the next test.
 */
#include "RecordingScreen.h"

#include "campaign/GameModeSettings.h"
#include "shell/GInputManager.h"
#include "ui/GameStateManager.h"
#include "ui/BasicTextCard.h"
#include "ui/BottomMenu.h"
#include "ui/HotAreaRegistry.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

namespace {
using Log = std::vector<std::string>;

// Records, at Load and Activate, what the overlays look like while the switch is under way.
class SwitchWatchingScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    void Load() override
    {
        RecordingScreen::Load();
        menuVisibleAtLoad = BottomMenu::Instance()->IsVisible();
        switchingAtLoad = HotAreaRegistry::Instance()->switching;
    }
    void Activate() override
    {
        RecordingScreen::Activate();
        menuVisibleAtActivate = BottomMenu::Instance()->IsVisible();
        // Set after the base call so the test can tell who chooses the pointer last: a push
        // overwrites this 3, a pop leaves it.
        GInputManager::Instance()->SetCursor(3);
    }
    // Starts at the opposite of the expected value, so a Load that never ran fails the test;
    // switchingAtLoad does the same.
    bool menuVisibleAtLoad = true;
    bool menuVisibleAtActivate = false;
    u8 switchingAtLoad = 0;
};

TEST(GameStateManager, PushAndPopCallScreensInOrder)
{
    Log log;
    GameStateManager* screens = GameStateManager::Instance();
    screens->Push(new RecordingScreen("a", log));
    screens->Push(new RecordingScreen("b", log));
    screens->Push(new RecordingScreen("c", log));
    screens->Pop(2);
    // Pop(2) deactivates only c, the active screen. b has been inactive since c was pushed, so it
    // goes straight to Unload and delete, and a is activated once, after both are gone.
    EXPECT_EQ(log, (Log{"a.Load", "a.Activate", "a.Deactivate", "b.Load", "b.Activate", "b.Deactivate", "c.Load",
                        "c.Activate", "c.Deactivate", "c.Unload", "c.delete", "b.Unload", "b.delete", "a.Activate"}));
    log.clear();
    GameStateManager::DeleteInstance();
    EXPECT_EQ(log, (Log{"a.Deactivate", "a.Unload", "a.delete"}));
}

TEST(GameStateManager, PopOfNoScreensStillCyclesTheTop)
{
    Log log;
    GameStateManager* screens = GameStateManager::Instance();
    screens->Push(new RecordingScreen("a", log));
    log.clear();
    // A pointer chosen beforehand makes frame 10 after the pop evidence that the switch reset it.
    GInputManager::Instance()->SetCursor(5);
    screens->Pop(0);
    EXPECT_EQ(log, (Log{"a.Deactivate", "a.Activate"}));
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 10u);
    EXPECT_TRUE(BottomMenu::Instance()->IsVisible());
    EXPECT_EQ(HotAreaRegistry::Instance()->switching, 0);
    GameStateManager::DeleteInstance();
}

TEST(GameStateManager, PushShowsOverlaysAfterTheNewScreenButPopBeforeTheUncoveredOne)
{
    Log log;
    GameStateManager* screens = GameStateManager::Instance();
    auto* below = new SwitchWatchingScreen("below", log);
    screens->Push(below);
    EXPECT_FALSE(below->menuVisibleAtLoad);
    EXPECT_EQ(below->switchingAtLoad, 1);
    EXPECT_FALSE(below->menuVisibleAtActivate);
    // After a push the pointer is reset over whatever Activate chose.
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 10u);
    EXPECT_TRUE(BottomMenu::Instance()->IsVisible());

    screens->Push(new RecordingScreen("above", log));
    // Activate of the lower screen runs a second time here and overwrites menuVisibleAtActivate,
    // which the first push had left false.
    screens->Pop(1);
    // After a pop the uncovered screen activates last: its pointer choice stays.
    EXPECT_TRUE(below->menuVisibleAtActivate);
    EXPECT_EQ(GInputManager::Instance()->CursorFrame(), 3u);
    GameStateManager::DeleteInstance();
}

struct TimerCase {
    const char* name;
    u16 limit;
    bool dialogShown;
    bool keepPaused;
    u8 pausedAfterPush;
    u8 pausedAfterPop;
};

class GameStateManagerTimer : public testing::TestWithParam<TimerCase> {};

TEST_P(GameStateManagerTimer, PausesAndResumesTheTurnTimer)
{
    const TimerCase& c = GetParam();
    Log log;
    GameModeSettings* settings = GameModeSettings::Instance();
    settings->SetTurnTimeLimit(c.limit);
    // The settings singleton outlives the test body, so the timer is set running explicitly before
    // the pushes.
    settings->ResumeTurnTimer();
    if (c.dialogShown)
        RUSureDialog::Instance()->Show(new BasicTextCard(u"Sure?", nullptr), 1, {}, {});
    GameStateManager* screens = GameStateManager::Instance();
    screens->Push(new RecordingScreen("a", log));
    // Set between the two pushes, so it is the second push that meets the value under test.
    screens->keepTimerPaused = c.keepPaused ? 1 : 0;
    screens->Push(new RecordingScreen("b", log));
    EXPECT_EQ(settings->TurnTimerPaused(), c.pausedAfterPush);
    screens->Pop(1);
    EXPECT_EQ(settings->TurnTimerPaused(), c.pausedAfterPop);
    GameStateManager::DeleteInstance();
}

// With a limit of 60 the timer keeps running through both switches, while an open dialog holds it
// at 1 after the push and after the pop.
INSTANTIATE_TEST_SUITE_P(Cases, GameStateManagerTimer,
                         testing::Values(TimerCase{"NoLimit", 0, false, false, 0, 0},
                                         TimerCase{"Limit", 60, false, false, 0, 0},
                                         TimerCase{"LimitWithDialog", 60, true, false, 1, 1},
                                         // Battle or options screen below: push keeps the timer
                                         // paused, pop does not look at the flag.
                                         TimerCase{"KeepPaused", 60, false, true, 1, 0}),
                         [](const testing::TestParamInfo<TimerCase>& info) { return info.param.name; });

} // namespace
