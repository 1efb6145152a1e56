#pragma once
// What the tactical AI knows of the battle it plays in: the owner that hands it the turn (the
// battle screen, or a battle fought without a window) and takes it back.
struct TacticalAction;

class ComputerTurnOwner {
public:
    virtual ~ComputerTurnOwner() = default;
    // The computer side has given its turn's orders (or has none to give): the turn passes on.
    virtual void EndComputerTurn() = 0;
    // The AI is about to give the order; owners that keep a record of the battle note it here.
    virtual void ComputerOrderGiven(const TacticalAction& /*order*/) {}
};
