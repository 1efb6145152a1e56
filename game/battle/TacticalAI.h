#pragma once
// The computer side's battle player. In this form it gives no orders: its first step ends its
// turn. It numbers the living units of each side (side index and side bit) as the full player
// does, so that code reading them finds them set.
#include "core/Types.h"

#include <functional>

class BattleGround;

// Fills the tactical AI's static tables once.
void InitTacticalAIStageNames();
bool TacticalAITablesReady();

class TacticalAI {
public:
    using EndTurn = std::function<void()>;

    // endTurn hands the turn back to the battle (the battle screen's end of the computer turn).
    TacticalAI(EndTurn endTurn, BattleGround* ground, u8 side);

    // Once per frame while the computer acts; nothing while not running.
    void Step();
    // An order has played out, or the computer's next turn begins.
    void Resume();

    u8 Side() const { return side_; }
    u8 Running() const { return running_; }
    u8 TurnFinished() const { return turnFinished_; }
    u8 Stage() const { return stage_; }

private:
    EndTurn endTurn_;
    BattleGround* ground_;
    u8 side_;
    u8 stage_ = 1;
    u8 running_ = 1;
    u8 turnFinished_ = 0;
};
