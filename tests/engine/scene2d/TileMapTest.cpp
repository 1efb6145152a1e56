/*
 * Checks which cells a TileMap accepts, when it deletes the tiles it owns, how large a grid may be
 * and where a cell lies. Ownership is followed with tiles that add to a counter in their
 * destructor. AllocateGrid takes columns before rows, while TileAt, SetTile and CellCorners take
 * the row first, so the grids are mostly not square to expose a mix-up.
 */
#include "scene2d/TileMap.h"

#include <gtest/gtest.h>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;

namespace {

// A tile that counts its deletions.
class CountedTile : public Tile {
public:
    // The tile keeps a reference to the counter, so the counter has to outlive it. The tests
    // declare the counter before the map for that reason.
    explicit CountedTile(int& deleted) : deleted_(deleted) {}
    ~CountedTile() override { ++deleted_; }

private:
    int& deleted_;
};

} // namespace

TEST(TileMapTest, ANewGridIsRowsOfEmptyCells)
{
    TileMap map;
    EXPECT_FALSE(map.IsAllocated());
    // Asking for a tile before there is a grid is allowed and gives null.
    EXPECT_EQ(map.TileAt(0, 0), nullptr);
    EXPECT_TRUE(map.IsVisible());
    EXPECT_EQ(map.LocalVolume(), nullptr);

    ASSERT_TRUE(map.AllocateGrid(3, 2, 32, 16));
    EXPECT_TRUE(map.IsAllocated());
    EXPECT_EQ(map.Columns(), 3u);
    EXPECT_EQ(map.Rows(), 2u);
    EXPECT_EQ(map.TileWidth(), 32u);
    EXPECT_EQ(map.TileHeight(), 16u);
    for (u32 row = 0; row < 2; ++row)
        for (u32 column = 0; column < 3; ++column)
            EXPECT_EQ(map.TileAt(row, column), nullptr) << row << ", " << column;
}

TEST(TileMapTest, EveryCellOfANonSquareGridTakesATileAndCellsOutsideRefuse)
{
    int deleted = 0;
    {
        // The map lives in an inner block so that its destructor has run before the final count.
        TileMap map;
        ASSERT_TRUE(map.AllocateGrid(3, 2, 32, 16));
        for (u32 row = 0; row < 2; ++row)
            for (u32 column = 0; column < 3; ++column)
                EXPECT_TRUE(map.SetTile(row, column, std::make_unique<CountedTile>(deleted)));
        EXPECT_FALSE(map.SetTile(2, 0, std::make_unique<CountedTile>(deleted)));
        // Column 3 does not exist, yet counted through row by row 0 * 3 + 3 would be the first
        // cell of row 1. Row and column therefore have to be checked separately.
        EXPECT_FALSE(map.SetTile(0, 3, std::make_unique<CountedTile>(deleted)));
        EXPECT_EQ(deleted, 2) << "refused tiles are dropped";
        // Row 1, column 2 exists and row 2, column 1 does not, so swapped indices would fail here.
        EXPECT_NE(map.TileAt(1, 2), nullptr);
        EXPECT_EQ(map.TileAt(2, 1), nullptr);

        // A new tile in a full cell deletes the old one.
        map.SetTile(1, 1, std::make_unique<CountedTile>(deleted));
        EXPECT_EQ(deleted, 3);
    }
    // Two refused tiles and one replaced tile make 3, and the six cells were still full when the
    // map went.
    EXPECT_EQ(deleted, 3 + 6) << "the map deletes its tiles";
}

TEST(TileMapTest, ReallocatingDeletesTheOldTiles)
{
    int deleted = 0;
    TileMap map;
    ASSERT_TRUE(map.AllocateGrid(2, 2, 8, 8));
    map.SetTile(0, 0, std::make_unique<CountedTile>(deleted));
    map.SetTile(1, 1, std::make_unique<CountedTile>(deleted));
    // The new grid also has four cells, but the old tiles are deleted and not carried over: cell
    // 0, 0 held one before and is empty now.
    ASSERT_TRUE(map.AllocateGrid(4, 1, 8, 8));
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(map.TileAt(0, 0), nullptr);
    map.FreeGrid();
    EXPECT_FALSE(map.IsAllocated());
}

TEST(TileMapTest, GridsTooLargeToAllocateLeaveNoGrid)
{
    TileMap map;
    ASSERT_TRUE(map.AllocateGrid(2, 2, 8, 8));
    // The product of these sizes wraps to 1 in 32 bits and would pass for a tiny grid. The refusal
    // also takes away the 2 x 2 grid made before.
    EXPECT_FALSE(map.AllocateGrid(0xFFFFFFFFu, 0xFFFFFFFFu, 8, 8));
    EXPECT_FALSE(map.IsAllocated());
    // With no columns the cell count is 0 and under any limit, so the number of rows needs a limit
    // of its own.
    EXPECT_FALSE(map.AllocateGrid(0, 0xFFFFFFFFu, 8, 8)) << "a row table of four billion rows";
    EXPECT_FALSE(map.SetTile(0, 0, std::make_unique<Tile>()));
}

// Grids at the ends of what a file can ask for: up to MaxCells cells a grid is made, and only the
// cells given a tile take memory, so the largest grid costs nothing until it is filled.
TEST(TileMapTest, GridSizesAtTheLimitsAreTakenOrRefused)
{
    // 2048 x 2048 is 4,194,304 cells and is taken, while one more row is refused. The last case
    // wraps to 0 in 32 bits, so it tests that the product is formed in a wider type.
    const struct {
        u32 columns;
        u32 rows;
        bool made;
    } cases[] = {
        {1, 1, true},
        {static_cast<u32>(TileMap::MaxCells), 1, true},
        {1, static_cast<u32>(TileMap::MaxCells), true},
        {2048, 2048, true},
        {2048, 2049, false},
        {static_cast<u32>(TileMap::MaxCells) + 1, 1, false},
        {0, static_cast<u32>(TileMap::MaxCells), true},
        {0, static_cast<u32>(TileMap::MaxCells) + 1, false},
        {0x7FFFFFFFu, 0x7FFFFFFFu, false},
        {0xFFFFFFFFu, 1, false},
        {0x80000000u, 0x80000000u, false},
    };
    for (const auto& c : cases) {
        TileMap map;
        EXPECT_EQ(map.AllocateGrid(c.columns, c.rows, 8, 8), c.made) << c.columns << " x " << c.rows;
        // A refused grid has no cells, and with zero columns the far corner would be column 0 - 1,
        // which wraps to 0xFFFFFFFF.
        if (!c.made || c.columns == 0)
            continue;
        // The far corner holds a tile like any other cell.
        ASSERT_TRUE(map.SetTile(c.rows - 1, c.columns - 1, std::make_unique<Tile>()));
        EXPECT_NE(map.TileAt(c.rows - 1, c.columns - 1), nullptr);
        // Only in the 1 x 1 grid is the far corner also the first cell; elsewhere the first cell
        // has to stay empty.
        EXPECT_EQ(map.TileAt(0, 0) != nullptr, c.rows == 1 && c.columns == 1);
        EXPECT_FALSE(map.SetTile(c.rows, 0, std::make_unique<Tile>()));
    }
}

TEST(TileMapTest, CellsCoverTheirTileSizedSquareInRowAndColumnOrder)
{
    TileMap map;
    ASSERT_TRUE(map.AllocateGrid(3, 2, 32, 16));
    f32 corners[8];
    // Row 1, column 2 starts at x = 2 * 32 = 64 and y = 1 * 16 = 16. The four x, y pairs run round
    // the cell from that corner, first along x, and fill eight floats.
    map.CellCorners(1, 2, corners);
    const f32 expected[8] = {64, 16, 96, 16, 96, 32, 64, 32};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(corners[i], expected[i]) << i;
}
