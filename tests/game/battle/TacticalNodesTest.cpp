/*
 * Checks the nodes TacticalAI builds from what units can reach and shoot at, on random boards and
 * on one fixed board. BuildNodes divides a 64-bit mask into disjoint nodes whose mover and shooter
 * bits tell which units of a side get there. BuildNodeCellLists must follow it, since it turns the
 * masks into lists of real cells. The random test checks rules that hold on any board, while the
 * fixed one checks exact bits.
 */
#include "battle/BattleGround.h"
#include "battle/TacticalAI.h"
#include "game/battle/BattleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using battletest::BattleBoard;
using battletest::UnitValues;

// The seed appears in the messages, so a failing board can be built again with the same standard
// library; the order std::shuffle produces may differ between libraries.
TEST(TacticalNodesTest, NodesPartitionRandomBoardsAndHoldEachUnitsOwnCell)
{
    for (u32 seed = 1; seed <= 25; ++seed) {
        BattleBoard board(1, seed);
        std::mt19937 random(seed);
        std::vector<BattleCell*> cells;
        board.ground.ForEachCell([&](BattleCell& cell) { cells.push_back(&cell); });
        // Shuffling once gives the units distinct random cells: they simply take the first twelve.
        std::shuffle(cells.begin(), cells.end(), random);
        for (BattleCell* cell : cells)
            if (random() % 6 == 0)
                cell->SetCourse(1);
        for (u8 i = 0; i < 12; ++i) {
            const bool shooter = random() % 3 == 0;
            // A braced list is evaluated from left to right, so the random draws keep their order.
            // Unit 4 has strength 0 and puts a dead unit on side 0.
            UnitValues v{.side = static_cast<u8>(i % 2),
                         .move = static_cast<u8>(1 + random() % 4),
                         .ranged = static_cast<u8>(shooter ? 2 : 0),
                         .range = static_cast<u8>(shooter ? 1 + random() % 4 : 0),
                         .ammunition = static_cast<u8>(shooter ? 3 : 0),
                         .strength = static_cast<u8>(i == 4 ? 0 : 5)};
            // The pass above may have given this cell course 1, so it is set back before the unit
            // stands on it.
            cells[i]->SetCourse(0);
            board.ground.PlaceUnit(battletest::MakeUnit(v), *cells[i]);
        }
        for (u8 side = 0; side < 2; ++side) {
            TacticalAI ai({}, &board.ground, side);
            ai.BuildNodes(side);
            u64 all = 0;
            for (const std::unique_ptr<TacticalNode>& node : ai.Nodes()) {
                // A bit already collected from an earlier node would mean that a cell belongs to
                // two nodes.
                EXPECT_EQ(all & node->cells, 0u) << "seed " << seed << ": nodes overlap";
                all |= node->cells;
            }
            EXPECT_EQ(all, ~u64{0}) << "seed " << seed << ": a bit is lost";
            for (const std::unique_ptr<BattleUnit>& unit : board.ground.GetUnits()) {
                // Dead units and those of the other side have no bits in these nodes.
                if (unit->Side() != side || !unit->IsAlive())
                    continue;
                // A unit reaches its own cell without moving, so the node there must carry its
                // mover bit, and its shooter bit while it has ammunition.
                const TacticalNode* own = ai.FindNode(unit->Cell()->Bit());
                ASSERT_NE(own, nullptr);
                EXPECT_TRUE(own->movers & unit->SideBit()) << "seed " << seed;
                if (unit->Ammunition() > 0) {
                    EXPECT_TRUE(own->shooters & unit->SideBit()) << "seed " << seed;
                }
            }
            ai.BuildNodeCellLists();
            size_t listed = 0;
            for (const std::unique_ptr<TacticalNode>& node : ai.Nodes()) {
                for (const BattleCell* cell : node->cellList) {
                    ASSERT_NE(cell, nullptr) << "only real cells are listed";
                    EXPECT_TRUE(node->cells & cell->Bit());
                }
                listed += node->cellList.size();
            }
            // The board has 45 cells, so 19 of the 64 bits stand for no cell. They stay in the
            // masks but must not be listed, and a cell listed twice would raise the total.
            EXPECT_EQ(listed, 45u) << "seed " << seed;
        }
    }
}

// SideBit follows the order of placing: the walkers are bits 0 and 1, the bowman is bit 2.
TEST(TacticalNodesTest, EqualReachesShareOneNodeAndWalkersMeetShooters)
{
    BattleBoard board;
    board.Put(3, 3, UnitValues{.side = 0, .move = 20});
    board.Put(3, 4, UnitValues{.side = 0, .move = 20});
    // One step of movement and a range of two: this unit can shoot at cells it cannot walk to.
    board.Put(0, 0, UnitValues{.side = 0, .move = 1, .ranged = 2, .range = 2, .ammunition = 1});
    TacticalAI ai({}, &board.ground, 0);
    ai.BuildNodes(0);
    const TacticalNode* centre = ai.FindNode(board.Cell(4, 4).Bit());
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(centre->movers, 0b011) << "the walkers reach the same cells: one node, both bits";
    EXPECT_EQ(centre->shooters, 0);
    const TacticalNode* shot = ai.FindNode(board.Cell(0, 2).Bit());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->movers, 0b011) << "two steps off: the bowman cannot walk there";
    EXPECT_EQ(shot->shooters, 0b100) << "but shoots there";
    const TacticalNode* home = ai.FindNode(board.Cell(0, 0).Bit());
    // The walkers count the bowman's occupied cell as reached, so it carries three mover bits.
    EXPECT_EQ(home->movers, 0b111);
    EXPECT_EQ(ai.FindNode(~u64{0}), ai.Nodes()[0].get()) << "a mask meeting many nodes finds the first";
}

} // namespace
