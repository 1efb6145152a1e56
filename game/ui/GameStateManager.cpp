/*
 * Runs the screen stack. A switch deactivates the old top, changes the stack and activates the new
 * top, with the bottom menu hidden and a limited turn's timer paused until the stack has changed.
 * Push and Pop share BeginSwitch and EndSwitch for this, while the destructor unwinds the stack
 * without touching the overlays.
 */
#include "ui/GameStateManager.h"

#include "shell/GInputManager.h"
#include "shell/IGameModeSettings.h"
#include "ui/IGameState.h"
#include "ui/BottomMenu.h"
#include "ui/HotAreaRegistry.h"
#include "ui/RUSureDialog.h"

namespace {
// The pointer shape every screen starts with.
constexpr u32 DefaultCursorFrame = 10;

void ResumeTurnTimerUnlessDialog()
{
    IGameModeSettings* settings = IGameModeSettings::Get();
    if (settings->HasTurnTimeLimit() && !RUSureDialog::Instance()->IsShown())
        settings->ResumeTurnTimer();
}

void EndSwitch()
{
    HotAreaRegistry* hotAreas = HotAreaRegistry::Instance();
    hotAreas->switching = 0;
    hotAreas->hoverTime = 0.0f;
}
} // namespace

void GameStateManager::BeginSwitch()
{
    BottomMenu::Instance()->Hide();
    IGameModeSettings* settings = IGameModeSettings::Get();
    if (settings->HasTurnTimeLimit())
        settings->PauseTurnTimer();
    HotAreaRegistry* hotAreas = HotAreaRegistry::Instance();
    hotAreas->hoverTime = 0.0f;
    hotAreas->switching = 1;
    hotAreas->Reset();
}

void GameStateManager::Push(IGameState* screen)
{
    BeginSwitch();
    if (!stack_.empty())
        stack_.back()->Deactivate();
    stack_.push_back(screen);
    screen->Load();
    screen->Activate();
    // With the flag set, the pause made by BeginSwitch outlasts the push. Pop does not look at the
    // flag.
    if (!keepTimerPaused)
        ResumeTurnTimerUnlessDialog();
    EndSwitch();
    BottomMenu::Instance()->Show();
    GInputManager::Instance()->SetCursor(DefaultCursorFrame);
}

void GameStateManager::Pop(u8 count)
{
    BeginSwitch();
    if (!stack_.empty())
        stack_.back()->Deactivate();
    // Covered screens get no second Deactivate, as they had theirs when they were covered. With A,
    // B, C stacked, Pop(2) deactivates C, deletes C and B, then activates A. A count above the
    // stack's size just empties it.
    for (u8 i = 0; i < count && !stack_.empty(); ++i) {
        IGameState* top = stack_.back();
        top->Unload();
        delete top;
        stack_.pop_back();
    }
    // Menu and pointer are restored before Activate, so what the uncovered screen sets there
    // stands. Push restores them after it.
    BottomMenu::Instance()->Show();
    GInputManager::Instance()->SetCursor(DefaultCursorFrame);
    if (!stack_.empty())
        stack_.back()->Activate();
    ResumeTurnTimerUnlessDialog();
    EndSwitch();
}

GameStateManager::~GameStateManager()
{
    if (stack_.empty())
        return;
    stack_.back()->Deactivate();
    while (!stack_.empty()) {
        IGameState* top = stack_.back();
        top->Unload();
        delete top;
        stack_.pop_back();
    }
}
