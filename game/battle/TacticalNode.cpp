/*
 * Keeps the cell and unit masks of the tactical nodes, and cuts overlapping nodes apart so that no
 * cell belongs to two of them.
 */
#include "battle/TacticalNode.h"

#include "battle/BattleGround.h"
#include "battle/BattleUnit.h"

namespace {
constexpr u32 GridCells = 45;
}

void TacticalNode::AddMover(const BattleUnit& unit)
{
    movers = static_cast<u8>(movers | unit.SideBit());
}

void TacticalNode::AddShooter(const BattleUnit& unit)
{
    shooters = static_cast<u8>(shooters | unit.SideBit());
}

void TacticalNode::BuildCellList(const BattleGround& ground)
{
    cellList.clear();
    for (u32 bit = 0; bit < GridCells; ++bit)
        if (cells & (u64{1} << bit))
            cellList.push_back(ground.CellFromBit(u64{1} << bit));
}

std::unique_ptr<TacticalNode> SplitTacticalNode(TacticalNode& e, TacticalNode& n)
{
    const u64 common = e.cells & n.cells;
    if (common == 0)
        return nullptr;
    std::unique_ptr<TacticalNode> split;
    // With e on bits 0 to 2 and n on bits 2 to 4, the new node gets bit 2, e keeps 0 and 1, and n
    // keeps 3 and 4.
    if (common != e.cells) {
        split = std::make_unique<TacticalNode>();
        split->cells = common;
        split->shooters = static_cast<u8>(e.shooters | n.shooters);
        split->movers = static_cast<u8>(e.movers | n.movers);
        e.cells &= ~common;
    } else {
        e.shooters = static_cast<u8>(e.shooters | n.shooters);
        e.movers = static_cast<u8>(e.movers | n.movers);
    }
    // What is left in n can then be split against further nodes.
    n.cells &= ~common;
    return split;
}
