/*
 * Runs the Game object against the real singletons and looks at what reaches the top screen, whose
 * calls end up in a log. The routing cases set up overlays and flags first, run one Update, and
 * then look for HandleInput and Update in the log. The other tests cover drawing, the order in
 * which Shutdown deletes the singletons, and the camera's reaction to window events. The
 * singletons and ComputerTurnFlag are global, so what a test changes can reach the next one unless
 * it is put back.
 */
#include "RecordingScreen.h"

#include "battle/ComputerTurnFlag.h"
#include "campaign/SaveGameManager.h"
#include "core/ScreenAspect.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "ui/BasicTextCard.h"
#include "ui/BusyStateNotifier.h"
#include "ui/ContextMenuManager.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
using Log = std::vector<std::string>;

// Looks for a whole entry, not a part of one: "screen.Update" does not match "screen.UpdateAll".
bool Contains(const Log& log, const std::string& entry)
{
    return std::find(log.begin(), log.end(), entry) != log.end();
}

// One starting situation and its outcome; the last two fields are the expectations, the ones
// before them are inputs.
struct RoutingCase {
    const char* name;
    bool dialogShown;
    u8 busyState;
    u8 computerTurn;
    u8 clickConsumed;
    bool saving;
    bool screenGetsInput;
    bool screenUpdates;
};

// Brings the busy notice into the state through the operations that enter it.
void BringBusyNoticeTo(u8 state)
{
    BusyStateNotifier* busy = BusyStateNotifier::Instance();
    // Init comes first so that the operations below start from the idle state; state 0 matches
    // none of the conditions and stays there.
    busy->Init();
    if (state == BusyShown)
        busy->Show(u"Loading...", nullptr);
    if (state == BusyShownDimmed)
        busy->ShowDimmed(u"Processing AI (1/2)...", nullptr);
    // Both states pass through Suspend. Hide then turns the suspended notice into the hidden one,
    // so it has to follow Suspend.
    if (state == BusyHiddenWhileSuspended || state == BusySuspended)
        busy->Suspend();
    if (state == BusyHiddenWhileSuspended)
        busy->Hide();
    // A failed ASSERT leaves only this helper, not the calling test, which would go on with the
    // wrong state.
    ASSERT_EQ(busy->GetState(), state);
}

class GameRouting : public testing::TestWithParam<RoutingCase> {};

TEST_P(GameRouting, OffersInputAndUpdatesAsTheOverlaysAllow)
{
    const RoutingCase& c = GetParam();
    Log log;
    GameStateManager::Instance()->Push(new RecordingScreen("screen", log));
    // Drops the Load and Activate entries of the push, so the log holds only what Update causes.
    log.clear();
    if (c.dialogShown)
        RUSureDialog::Instance()->Show(new BasicTextCard(u"Sure?", nullptr), 1, {}, {});
    BringBusyNoticeTo(c.busyState);
    ComputerTurnFlag = c.computerTurn;
    ContextMenuManager::Instance()->clickConsumed = c.clickConsumed;
    SaveGameManager::Instance()->busy = c.saving ? 1 : 0;

    Game game;
    game.Update();
    EXPECT_EQ(Contains(log, "screen.HandleInput"), c.screenGetsInput);
    EXPECT_EQ(Contains(log, "screen.Update"), c.screenUpdates);
    // The click-consumed byte is read (and so cleared) only when the search reaches it.
    const bool searchReachedMenus = !c.saving && !c.dialogShown && (c.busyState == 0 || c.busyState == 3) && !c.computerTurn;
    // In ClickClosedAMenu the byte starts at 1 and the search gets as far as the menus, so it ends
    // at 0 and the screen is offered no input, though it still updates.
    EXPECT_EQ(ContextMenuManager::Instance()->clickConsumed, searchReachedMenus ? 0 : c.clickConsumed);
    ComputerTurnFlag = 0;
    GameStateManager::DeleteInstance();
    RUSureDialog::DeleteInstance();
    // Shutdown pairs with the Init in BringBusyNoticeTo and has to run while the instance still
    // exists.
    BusyStateNotifier::Instance()->Shutdown();
    BusyStateNotifier::DeleteInstance();
}

// A dialog or a running save stops both input and updates. The other blocking situations withhold
// input alone, so the screen keeps updating behind them.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameRouting,
    testing::Values(RoutingCase{"Free", false, 0, 0, 0, false, true, true},
                    RoutingCase{"DialogTakesEverything", true, 0, 0, 0, false, false, false},
                    RoutingCase{"Loading", false, 1, 0, 0, false, false, true},
                    RoutingCase{"Dimmed", false, 2, 0, 0, false, false, true},
                    RoutingCase{"FadingLetsInputThrough", false, 3, 0, 0, false, true, true},
                    RoutingCase{"ComputerTurnNotice", false, 4, 0, 0, false, false, true},
                    RoutingCase{"ComputerTurnFlag", false, 0, 1, 0, false, false, true},
                    RoutingCase{"ClickClosedAMenu", false, 0, 0, 1, false, false, true},
                    RoutingCase{"DialogDuringComputerTurn", true, 4, 1, 0, false, false, false},
                    RoutingCase{"Saving", false, 0, 0, 0, true, false, false}),
    [](const testing::TestParamInfo<RoutingCase>& info) { return info.param.name; });

TEST(Game, DrawsTheTopScreen)
{
    Log log;
    GameStateManager::Instance()->Push(new RecordingScreen("screen", log));
    Game game;
    game.Draw();
    EXPECT_TRUE(Contains(log, "screen.Draw"));
    GameStateManager::DeleteInstance();
}

TEST(Game, ShutdownDeletesEverySingletonInOrder)
{
    std::size_t count = 0;
    const char* const* names = SingletonDeletionOrder(count);
    // Copying the names into strings makes the comparison below go by content instead of by
    // pointer.
    const Log order(names, names + count);
    EXPECT_EQ(order, (Log{"AIManager", "ArmiesManager", "BattleGroundTemplates", "GameModeSettings", "PlayersManager",
                          "CitiesManager", "ContextMenuManager", "RUSureDialog", "GameTexts", "BottomMenu", "TutorialHints",
                          "SaveGameManager", "BusyStateNotifier", "GInputManager", "GLayerManager", "GAtlasManager",
                          "GSoundManager", "HotAreaRegistry"}));

    Log log;
    GameStateManager::Instance()->Push(new RecordingScreen("screen", log));
    // Creates the two singletons, so that their absence after Shutdown shows a deletion and not
    // that they never existed. GameStateManager is not in the list above, yet Shutdown must remove
    // it and its screens too.
    RUSureDialog::Instance();
    GameTexts::Instance();
    Game game;
    game.Shutdown();
    EXPECT_TRUE(Contains(log, "screen.delete"));
    EXPECT_FALSE(GameStateManager::Exists());
    EXPECT_FALSE(RUSureDialog::Exists());
    EXPECT_FALSE(GameTexts::Exists());
    EXPECT_FALSE(GLayerManager::Exists() || GSoundManager::Exists());
}

TEST(Game, ResizeRefitsTheCameraOnlyOnceItExists)
{
    Game game;
    // A resize before CreateCamera has to be harmless and must not create a camera itself.
    game.OnEvent(Ostrel::Event(Ostrel::Event::Resized));
    EXPECT_FALSE(GLayerManager::Instance()->Camera());
    GLayerManager::Instance()->CreateCamera();
    // Installed after the camera was made, so the camera keeps its old width until something
    // refits it.
    Ostrel::SetScreenAspectSource([] { return 1024.0f / 600.0f; });
    game.OnEvent(Ostrel::Event(Ostrel::Event::Activated));
    // Activated does not refit: the left edge is still minus half of 1024/768, about -0.667. The
    // Resized event then moves it to minus half of 1024/600, about -0.853.
    EXPECT_NEAR(GLayerManager::Instance()->Camera()->Left(), -1024.0f / 768.0f / 2.0f, 1e-6);
    game.OnEvent(Ostrel::Event(Ostrel::Event::Resized));
    EXPECT_NEAR(GLayerManager::Instance()->Camera()->Left(), -1024.0f / 600.0f / 2.0f, 1e-6);
    // The source is global; an empty one takes the 1024/600 lambda out again for later tests.
    Ostrel::SetScreenAspectSource({});
}

} // namespace
