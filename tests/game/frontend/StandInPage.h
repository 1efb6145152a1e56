#pragma once
// A page that does nothing, standing on the screen stack where a page the test does not drive
// would sit (a set-up page, the save slots).
#include "ui/IGameState.h"

class StandInPage : public IGameState {
public:
    void Load() override {}
    void Unload() override {}
    void Activate() override {}
    void Deactivate() override {}
    bool HandleInput() override { return false; }
    void Draw() override {}
    void Update() override {}
};
