/*
 * Checks how a battle ground fills its deployment zones and how the player rearranges the units in
 * them. Each test marks zone cells on a fresh board, then places units at random or clicks at
 * points worked out from a cell's position. DeploymentClick does both halves of a move: with
 * nothing held it picks a unit up, and with a unit held it drops it. The clicks therefore come in
 * pairs, and in the drop test each case starts where the one before left the units.
 */
#include "battle/BattleGround.h"
#include "game/battle/BattleTestSupport.h"
#include "shell/GLayerManager.h"

#include <gtest/gtest.h>

namespace {

using battletest::BattleBoard;
using battletest::MakeUnit;

// Zones as the battle screen marks them: side 0 stands in rows 5..7 (zone side 1), side 1 in
// rows 0..2 (zone side 0).
void MarkZones(BattleGround& ground)
{
    ground.ClearDeploymentZones();
    ground.ForEachCell([](BattleCell& cell) {
        if (cell.Row() >= 5)
            cell.SetDeploymentZone(NoNation, 1, 1);
        else if (cell.Row() <= 2)
            cell.SetDeploymentZone(NoNation, 1, 0);
    });
}

// A point inside the cell's hit box only.
std::pair<f32, f32> PointIn(const BattleCell& cell)
{
    // The offsets are 40 pixels along x and 60 along y. Each axis is converted by its own factor,
    // since cell positions and clicks are in world units.
    const f32 unit = GLayerManager::Instance()->PixelsToWorldX(1);
    return {cell.X() + 40.0f * unit, cell.Y() + 60.0f * GLayerManager::Instance()->PixelsToWorldY(1)};
}

// True means a unit was picked up or its drop was accepted; false means nothing was picked up or
// the held unit went back to its old cell.
bool Click(BattleGround& ground, u8 side, const BattleCell& cell)
{
    const auto [x, y] = PointIn(cell);
    return ground.DeploymentClick(side, x, y);
}

TEST(BattleGroundDeploymentTest, RandomPlacementFillsTheSidesRowsAvoidingRiversAndUnits)
{
    for (u32 seed = 1; seed <= 20; ++seed) {
        BattleBoard board(1, seed);
        MarkZones(board.ground);
        board.Cell(2, 6).SetCourse(1);
        board.Cell(3, 5).SetCourse(1);
        board.Put(0, 5, {.side = 0});
        // Side 0's rows hold 15 cells, three in each even column and two in each odd one, which
        // ends at row 6. Two rivers and the unit already there leave 12 for six new units, and
        // side 1 has 18 for its six, so no placement may fail.
        for (u8 i = 0; i < 6; ++i) {
            ASSERT_TRUE(board.ground.PlaceUnitRandomly(MakeUnit({.side = 0}), 0));
            ASSERT_TRUE(board.ground.PlaceUnitRandomly(MakeUnit({.side = 1}), 1));
        }
        for (const auto& unit : board.ground.GetUnits()) {
            const BattleCell* cell = unit->Cell();
            // Two units placed in the same cell would fail here, as the cell can point back to
            // only one of them.
            ASSERT_EQ(cell->unit, unit.get());
            ASSERT_FALSE(cell->HasCourse());
            ASSERT_EQ(unit->GetBattleGround(), &board.ground);
            if (unit->Side() == 1)
                ASSERT_LE(cell->Row(), 2);
            else
                ASSERT_GE(cell->Row(), 5);
        }
        ASSERT_EQ(board.ground.GetUnits().size(), 13u);
    }
}

TEST(BattleGroundDeploymentTest, AFullZoneEndsOnTheFirstFreeZoneCellOrOffTheField)
{
    BattleBoard board;
    board.ground.ClearDeploymentZones();
    // Side 0's rows hold a single zone cell; a second zone cell of side 0 lies outside its rows.
    board.Cell(4, 7).SetDeploymentZone(NoNation, 1, 1);
    board.Cell(1, 3).SetDeploymentZone(NoNation, 1, 1);
    EXPECT_TRUE(board.ground.PlaceUnitRandomly(MakeUnit({.side = 0}), 0));
    EXPECT_NE(board.Cell(4, 7).unit, nullptr);
    EXPECT_TRUE(board.ground.PlaceUnitRandomly(MakeUnit({.side = 0}), 0));
    EXPECT_NE(board.Cell(1, 3).unit, nullptr) << "the first free cell of the side's zone";
    // No free zone cell is left. The call reports failure, yet the ground keeps the unit, without
    // a cell; its strength of 7 shows that it is the third one.
    EXPECT_FALSE(board.ground.PlaceUnitRandomly(MakeUnit({.side = 0, .strength = 7}), 0));
    ASSERT_EQ(board.ground.OffFieldUnits().size(), 1u);
    EXPECT_EQ(board.ground.OffFieldUnits()[0]->Strength(), 7);
    EXPECT_EQ(board.ground.OffFieldUnits()[0]->Cell(), nullptr);
    EXPECT_EQ(board.ground.GetUnits().size(), 2u);
}

TEST(BattleGroundDeploymentTest, DropsMoveSwapOrPutTheUnitBack)
{
    BattleBoard board;
    MarkZones(board.ground);
    BattleGround& g = board.ground;
    BattleUnit& a = board.Put(0, 5, {.side = 0});
    BattleUnit& b = board.Put(2, 6, {.side = 0});

    // Onto a free zone cell.
    EXPECT_TRUE(Click(g, 0, board.Cell(0, 5)));
    EXPECT_EQ(g.DraggedUnit(), &a);
    g.DragHeldUnit(0.1f, 0.1f);
    EXPECT_TRUE(Click(g, 0, board.Cell(4, 7)));
    EXPECT_EQ(a.Cell(), &board.Cell(4, 7));
    EXPECT_EQ(board.Cell(0, 5).unit, nullptr);
    EXPECT_EQ(g.HoveredCell(), &board.Cell(4, 7));
    EXPECT_EQ(g.DraggedUnit(), nullptr);

    // Onto another unit: they swap.
    EXPECT_TRUE(Click(g, 0, board.Cell(4, 7)));
    EXPECT_TRUE(Click(g, 0, board.Cell(2, 6)));
    EXPECT_EQ(a.Cell(), &board.Cell(2, 6));
    EXPECT_EQ(b.Cell(), &board.Cell(4, 7));
    EXPECT_EQ(board.Cell(4, 7).unit, &b);

    // Onto its own cell: it stays.
    EXPECT_TRUE(Click(g, 0, board.Cell(2, 6)));
    EXPECT_TRUE(Click(g, 0, board.Cell(2, 6)));
    EXPECT_EQ(a.Cell(), &board.Cell(2, 6));
    EXPECT_EQ(board.Cell(2, 6).unit, &a);

    // Outside the zone, or into the other side's zone: back where it stood.
    for (const BattleCell* outside : {&board.Cell(0, 3), &board.Cell(0, 1)}) {
        // The second round can pick the unit up here only because the first one put it back.
        EXPECT_TRUE(Click(g, 0, board.Cell(2, 6)));
        // Dragged first, so that the checks below cover the restored position as well as the cell.
        g.DragHeldUnit(0.2f, 0.2f);
        EXPECT_FALSE(Click(g, 0, *outside));
        EXPECT_EQ(a.Cell(), &board.Cell(2, 6));
        EXPECT_EQ(a.PositionX(), board.Cell(2, 6).X());
        EXPECT_EQ(g.DraggedUnit(), nullptr);
    }
    EXPECT_FALSE(g.DeploymentClick(0, -1000.0f, -1000.0f)) << "no cell, nothing held";
}

TEST(BattleGroundDeploymentTest, OnlyTheDeployingSidesUnitsArePickedUp)
{
    BattleBoard board(1);
    MarkZones(board.ground);
    // In a hot-seat battle the first side's units stand hidden in their zone while the second
    // side deploys.
    BattleUnit& hidden = board.Put(0, 6, {.side = 0});
    hidden.SetHidden(1);
    board.Put(0, 1, {.side = 1});
    EXPECT_FALSE(Click(board.ground, 1, board.Cell(0, 6)));
    // A unit still held here would turn the next click into a drop.
    EXPECT_EQ(board.ground.DraggedUnit(), nullptr);
    EXPECT_FALSE(Click(board.ground, 1, board.Cell(1, 1))) << "an empty cell";
    EXPECT_TRUE(Click(board.ground, 1, board.Cell(0, 1)));
    EXPECT_TRUE(Click(board.ground, 1, board.Cell(3, 2)));
    EXPECT_NE(board.Cell(3, 2).unit, nullptr);
    EXPECT_EQ(hidden.Cell(), &board.Cell(0, 6));
}

} // namespace
