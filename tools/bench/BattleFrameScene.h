#pragma once
// A seeded hot-seat battle pushed over the running game, for the battle frame's cost: six units
// against six on a generated river map, both deployments confirmed, the first player's unit
// selected with its reach and a path shown, and an arrow that flies between two units over and
// over, the terrain panel sliding out or in with each arrow. Each deployment's hand-over card is
// answered, so that the field itself is measured, not a card hiding it. Declare it before the GameRun, so
// that the armies outlive the screen that fights them.
#include "battle/BattleGroundTemplates.h"
#include "core/Types.h"

#include <functional>
#include <memory>

class Army;
class BattleScreen;
class GameRun;

class BattleFrameScene {
public:
    BattleFrameScene();
    ~BattleFrameScene();
    BattleFrameScene(const BattleFrameScene&) = delete;
    BattleFrameScene& operator=(const BattleFrameScene&) = delete;

    // Pushes the battle over the running game. False when the battle could not be brought to its
    // first turn.
    bool Show(GameRun& run);

private:
    bool SelectAndShoot();

    BattleGroundTemplate template_;
    std::unique_ptr<Army> first_;
    std::unique_ptr<Army> second_;
    BattleScreen* screen_ = nullptr;
    std::function<void()> relaunch_;
};
