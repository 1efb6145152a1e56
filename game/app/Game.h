#pragma once
#include "core/IGame.h"
#include "core/Types.h"

#include <string>

class IGameState;

// The application object the engine's frame loop drives: start-up, per-frame input routing,
// update and draw of the overlays and the top screen, and shutdown in a fixed order.
class Game : public Ostrel::IGame {
public:
    void Init() override;
    void Shutdown() override;
    void Draw() override;
    void Update() override;
    void OnEvent(const Ostrel::Event& event) override;

    bool StartupFailed() const { return startupFailed_ != 0; }

    // The exit code of a start-up stopped by missing or damaged rules files.
    static constexpr i32 RulesFailureExitCode = 1;

    // Where LAUNCHER.INI is looked for (the save folder); tests point it elsewhere.
    static std::string LauncherFolder();

private:
    static bool RouteInput();
    // The turn time left shrinks by the frame time while the timer runs and no card is shown.
    static void CountDownTurnTime();
    // Loads the rules from the engine's file system; on failure shows the box, releases what
    // start-up made and ends the game.
    bool LoadRules();
    // Clears the screen stack, shuts the services down and deletes the singletons in order.
    static void ReleaseAll();

    u8 startupFailed_ = 0;
};

// The singletons Game::Shutdown deletes, by name, in the order it deletes them.
const char* const* SingletonDeletionOrder(std::size_t& count);
