#pragma once
#include "shell/IGameState.h"

namespace Ostrel {
class IGame;
}

// The first screen of the game.
class LogoScreen : public IGameState {
public:
    explicit LogoScreen(Ostrel::IGame* game) : game_(game) {}
    void Load() override {}
    void Unload() override {}
    void Activate() override {}
    void Deactivate() override {}
    bool HandleInput() override { return false; }
    void Draw() override;
    void Update() override {}

private:
    Ostrel::IGame* game_;
};
