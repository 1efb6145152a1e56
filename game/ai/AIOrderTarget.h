#pragma once
// What a computer player's army is sent against this turn, as the order phase sees it: asked
// once per army to turn the assignment into an order through the army command layer.
#include "core/Types.h"

class AIPlayer;
class Army;
class ArmyCommands;
class HexMap;

class AIOrderTarget {
public:
    virtual ~AIOrderTarget() = default;
    // Gives the army's order (or none); false when the target cannot be reached.
    virtual bool Plan(AIPlayer& player, ArmyCommands& commands, HexMap& map, Army& army) = 0;
    // The army no longer goes for this target.
    virtual void UnassignArmy(Army& army) = 0;
    // A stable identity that orders targets of one kind (never an address).
    virtual u32 Key() const = 0;
};
