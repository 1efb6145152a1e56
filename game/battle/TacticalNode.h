#pragma once
// A set of battle cells that the same units can reach: the computer player's partition of the
// field. Masks use the cells' bits.
#include "core/Types.h"

#include <memory>
#include <vector>

class BattleCell;
class BattleGround;
class BattleUnit;

struct TacticalNode {
    void AddMover(const BattleUnit& unit);
    void AddShooter(const BattleUnit& unit);
    // The node's real cells (bits 0 to 44) in bit order.
    void BuildCellList(const BattleGround& ground);

    u64 cells = 0;
    // Side bits of the units that can shoot into, and move into, every cell of the node.
    u8 shooters = 0;
    u8 movers = 0;
    std::vector<BattleCell*> cellList;
};

// Splits the cells e and n share off both. When e lies inside n, e takes n's unit bits and
// nothing is made; otherwise the answer is a new node of the shared cells with the bits of both.
// Null when nothing was made.
std::unique_ptr<TacticalNode> SplitTacticalNode(TacticalNode& e, TacticalNode& n);
