#pragma once
// The real game, started, run and stopped with the same calls the engine's main makes, so that
// each step can be timed on its own.
#include "core/Types.h"

namespace Ostrel {
class IGame;
}

class GameRun {
public:
    GameRun() = default;
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Pins the thread, keeps the display on, starts the engine, makes the game and starts it.
    // False (with a message) when the game refused to start.
    bool Start();
    // One turn of the frame loop: one window message, then a frame while the window is active.
    // False once the loop would stop.
    bool Turn();
    // Puts the main menu on top of the logo screen, as the logo screen does after its last logo.
    void ShowMainMenu();
    // Closes the open confirmation dialogs (the tutorial hint the menu shows on a first start) with
    // Escape, or answers them with Enter (cards whose lists take Escape), through the event queue,
    // as a player would; false when one stays open.
    enum class DialogKey { Escape, Enter };
    bool CloseDialog(DialogKey key = DialogKey::Escape);
    // Shuts the game, then the engine down; Start may not be called again.
    void Stop();

    f64 EngineStartupMs() const { return engineStartupMs_; }
    f64 GameInitMs() const { return gameInitMs_; }

private:
    Ostrel::IGame* game_ = nullptr;
    f64 engineStartupMs_ = 0.0;
    f64 gameInitMs_ = 0.0;
};
