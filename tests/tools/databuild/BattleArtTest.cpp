// The battlefield's art: tiles that fill the hex where a click finds the cell and nothing outside
// it, and river pieces that reach the two sides they join.
#include "databuild/AtlasRecipe.h"
#include "databuild/BuildError.h"
#include "tools/databuild/RecipeErrors.h"

#include <gtest/gtest.h>

using namespace databuild;

namespace {

std::string ErrorOf(const std::string& recipe)
{
    return databuildtest::RecipeErrorOf(recipe);
}

Canvas Draw(const std::string& shape)
{
    return DrawAtlasRecipe("frame 0 w=100 h=113\n  " + shape + "\n", "atlas/T.txt").at(0).picture;
}

bool Opaque(const Canvas& c, int x, int y)
{
    return c.Get(x, y)[3] > 200;
}

TEST(BattleArt, EveryTerrainLookFillsTheHexAndLeavesTheCornersClear)
{
    for (const char* look : {"grass", "steppe", "field", "wood", "palms", "hill", "marsh"}) {
        const Canvas tile = Draw(std::string("terrain look=") + look + " seed=3");
        // The hex is 80 wide and 106.67 high at the top left: its middle and the band where a
        // click finds the cell are covered, the picture's corners and the strip right of it not.
        EXPECT_TRUE(Opaque(tile, 40, 53)) << look;
        EXPECT_TRUE(Opaque(tile, 3, 40)) << look;
        EXPECT_TRUE(Opaque(tile, 76, 78)) << look;
        EXPECT_FALSE(Opaque(tile, 2, 2)) << look;
        EXPECT_FALSE(Opaque(tile, 90, 50)) << look;
        EXPECT_FALSE(Opaque(tile, 2, 110)) << look;
    }
    EXPECT_EQ(ErrorOf("frame 0 w=100 h=113\n  terrain look=sand\n"),
              "atlas/T.txt:2: 'terrain' look must be grass, steppe, field, wood, palms, hill or marsh");
}

TEST(BattleArt, RiverPiecesRunBetweenTheMiddlesOfTheirTwoSides)
{
    const auto water = [](const Canvas& c, int x, int y) {
        const Rgba p = c.Get(x, y);
        return p[2] > p[0] + 60 && p[2] > p[1];
    };
    // Piece 0 joins the right and left sides, piece 6 the upper left and lower right ones.
    const Canvas straight = Draw("river piece=0 set=0");
    EXPECT_TRUE(water(straight, 3, 53));
    EXPECT_TRUE(water(straight, 77, 53));
    EXPECT_FALSE(water(straight, 40, 15));
    const Canvas diagonal = Draw("river piece=6 set=1");
    EXPECT_TRUE(water(diagonal, 22, 17));
    EXPECT_TRUE(water(diagonal, 58, 90));
    EXPECT_FALSE(water(diagonal, 3, 53));
    EXPECT_EQ(ErrorOf("frame 0 w=100 h=113\n  river piece=9 set=0\n").find("atlas/T.txt:2:"), 0u);
}

} // namespace
