#pragma once
// A hex to attack or to join on: an enemy army or city, or an own army or city to join. The army
// walks as far as its movement takes it toward the hex; when it arrives next to it, the computer
// player follows the walk up with the attack or the join.
#include "ai/AIOrderTarget.h"
#include "campaign/HexCoord.h"

class AIHexTarget : public AIOrderTarget {
public:
    explicit AIHexTarget(HexCoord hex) : hex_(hex) {}
    bool Plan(AIPlayer& player, ArmyCommands& commands, HexMap& map, Army& army) override;
    void UnassignArmy(Army& army) override;
    u32 Key() const override { return hex_.Packed(); }
    HexCoord Hex() const { return hex_; }

private:
    HexCoord hex_;
};
