#include "scene2d/TileMap.h"

#include <gtest/gtest.h>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;

namespace {

// A tile that counts its deletions.
class CountedTile : public Tile {
public:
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
        TileMap map;
        ASSERT_TRUE(map.AllocateGrid(3, 2, 32, 16));
        for (u32 row = 0; row < 2; ++row)
            for (u32 column = 0; column < 3; ++column)
                EXPECT_TRUE(map.SetTile(row, column, std::make_unique<CountedTile>(deleted)));
        EXPECT_FALSE(map.SetTile(2, 0, std::make_unique<CountedTile>(deleted)));
        EXPECT_FALSE(map.SetTile(0, 3, std::make_unique<CountedTile>(deleted)));
        EXPECT_EQ(deleted, 2) << "refused tiles are dropped";
        EXPECT_NE(map.TileAt(1, 2), nullptr);
        EXPECT_EQ(map.TileAt(2, 1), nullptr);

        // A new tile in a full cell deletes the old one.
        map.SetTile(1, 1, std::make_unique<CountedTile>(deleted));
        EXPECT_EQ(deleted, 3);
    }
    EXPECT_EQ(deleted, 3 + 6) << "the map deletes its tiles";
}

TEST(TileMapTest, ReallocatingDeletesTheOldTiles)
{
    int deleted = 0;
    TileMap map;
    ASSERT_TRUE(map.AllocateGrid(2, 2, 8, 8));
    map.SetTile(0, 0, std::make_unique<CountedTile>(deleted));
    map.SetTile(1, 1, std::make_unique<CountedTile>(deleted));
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
    EXPECT_FALSE(map.AllocateGrid(0xFFFFFFFFu, 0xFFFFFFFFu, 8, 8));
    EXPECT_FALSE(map.IsAllocated());
    EXPECT_FALSE(map.AllocateGrid(0, 0xFFFFFFFFu, 8, 8)) << "a row table of four billion rows";
    EXPECT_FALSE(map.SetTile(0, 0, std::make_unique<Tile>()));
}

TEST(TileMapTest, CellsCoverTheirTileSizedSquareInRowAndColumnOrder)
{
    TileMap map;
    ASSERT_TRUE(map.AllocateGrid(3, 2, 32, 16));
    f32 corners[8];
    map.CellCorners(1, 2, corners);
    const f32 expected[8] = {64, 16, 96, 16, 96, 32, 64, 32};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(corners[i], expected[i]) << i;
}
