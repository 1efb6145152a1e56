/*
 * Runs the game in separate steps: start, single turns of the loop, and shutdown. The game pointer
 * ties them together: Start sets it, Turn uses it unchecked and so must come after Start, and Stop
 * clears it. Key presses go into SDL's event queue and need further turns to be handled.
 */
#include "GameRun.h"

#include "FrameStats.h"

#include "core/Engine.h"
#include "core/IGame.h"
#include "frontend/MainMenuScreen.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "ui/RUSureDialog.h"

#include <SDL.h>

#include <cstdio>

namespace {
void PushKey(SDL_Scancode scancode, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    SDL_PushEvent(&event);
}
} // namespace

GameRun::~GameRun()
{
    Stop();
}

bool GameRun::Start()
{
    const f64 begin = ClockMs(CLOCK_MONOTONIC);
    Ostrel::StartEngine(Ostrel::FirstPictureFiles());
    const f64 engineReady = ClockMs(CLOCK_MONOTONIC);
    // Stored before the checks below, so a refused start is still shut down by the destructor.
    game_ = Ostrel::StartGame(&Ostrel::CreateGame);
    gameInitMs_ = ClockMs(CLOCK_MONOTONIC) - engineReady;
    engineStartupMs_ = engineReady - begin;
    const auto* game = dynamic_cast<const Game*>(game_);
    if (!game_->IsRunning() || (game && game->StartupFailed())) {
        std::fprintf(stderr, "The game did not start (is LAUNCHER.INI in the save folder, and the data folder current?)\n");
        return false;
    }
    return true;
}

bool GameRun::Turn()
{
    if (!Ostrel::PumpMessage() || !game_->IsRunning())
        return false;
    // An inactive window skips the frame but still returns true, as the loop itself goes on.
    if (Ostrel::Window().active)
        Ostrel::RunFrame(*game_);
    return true;
}

void GameRun::ShowMainMenu()
{
    auto* menu = new MainMenuScreen();
    menu->game = game_;
    GameStateManager::Instance()->Push(menu);
}

bool GameRun::CloseDialog(DialogKey key)
{
    const SDL_Scancode scancode = key == DialogKey::Enter ? SDL_SCANCODE_RETURN : SDL_SCANCODE_ESCAPE;
    constexpr int Presses = 10;
    constexpr int TurnsPerEvent = 3;
    RUSureDialog* dialog = RUSureDialog::Instance();
    // The limit ends the wait for a dialog that ignores the key: 10 presses of two events with 3
    // turns each make at most 60 turns.
    for (int press = 0; press < Presses && dialog->IsShown(); ++press) {
        for (const bool down : {true, false}) {
            PushKey(scancode, down);
            for (int turn = 0; turn < TurnsPerEvent; ++turn) {
                if (!Turn())
                    return false;
            }
        }
    }
    return !dialog->IsShown();
}

void GameRun::Stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit Stop.
    if (!game_)
        return;
    Ostrel::EndGame(game_);
    game_ = nullptr;
    Ostrel::Engine::Shutdown();
}
