/*
 * Checks that a click which dismisses an open context menu is used up by the menu from press to
 * release. A recording screen below the menu logs its HandleInput calls, while each simulated
 * frame sends pointer events straight to the game's input manager and then runs Game::Update. The
 * managers are singletons, so the test deletes them at its end.
 */
#include "RecordingScreen.h"

#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "ui/BusyStateNotifier.h"
#include "ui/ContextMenuManager.h"
#include "ui/RUSureDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

u32 Count(const Log& log, const std::string& entry) { return static_cast<u32>(std::count(log.begin(), log.end(), entry)); }

// One frame of the game with the primary button event at (x, y), as the engine's input manager
// hands it to the game's input manager.
void FrameWith(Game& game, void (GInputManager::*event)(u8, Ostrel::PointerState*), f32 x, f32 y)
{
    // The caller gives world units, while a pointer event carries pixels.
    GLayerManager* layers = GLayerManager::Instance();
    Ostrel::PointerState state{1, static_cast<f32>(layers->WorldToPixelsX(x)),
                               static_cast<f32>(layers->WorldToPixelsY(y))};
    GInputManager* input = GInputManager::Instance();
    // The move goes first, so the pointer already stands at (x, y) when the button event arrives.
    input->OnPointerMoved(&state);
    (input->*event)(InputCode::Primary, &state);
    game.Update();
}

TEST(ContextMenuRouting, TheClickThatClosesAMenuDoesNotReachTheScreen)
{
    Log log;
    GameStateManager::Instance()->Push(new RecordingScreen("screen", log));
    BusyStateNotifier::Instance()->Init();
    ContextMenuManager* menus = ContextMenuManager::Instance();
    menus->SetUp(nullptr);
    menus->Open(0.0f, 0.0f, true);
    menus->Top()->AddOption(menus->CreateOption(u"Move", {}, nullptr, 0));
    u32 cancels = 0;
    menus->ShowMenu([&] { ++cancels; }, {});
    // Drops whatever the set-up logged, so the counts below cover only the simulated frames.
    log.clear();

    Game game;
    // A point away from the menu opened at the origin. The press alone leaves the menu open; the
    // release closes it and runs the cancel callback.
    FrameWith(game, &GInputManager::OnKeyPressed, 0.45f, 0.45f);
    EXPECT_TRUE(menus->IsOpen());
    FrameWith(game, &GInputManager::OnKeyReleased, 0.45f, 0.45f);
    EXPECT_FALSE(menus->IsOpen());
    EXPECT_EQ(cancels, 1u);
    EXPECT_EQ(Count(log, "screen.HandleInput"), 0u) << "neither the press nor the closing release";
    game.Update();
    EXPECT_EQ(Count(log, "screen.HandleInput"), 1u) << "the next frame's input reaches the screen again";

    // The screen writes into the local log, so it goes while the log still exists.
    GameStateManager::DeleteInstance();
    ContextMenuManager::DeleteInstance();
    RUSureDialog::DeleteInstance();
    BusyStateNotifier::Instance()->Shutdown();
    BusyStateNotifier::DeleteInstance();
    GInputManager::DeleteInstance();
    GSoundManager::DeleteInstance();
    GLayerManager::DeleteInstance();
}

} // namespace
