// The perceptual colour difference behind the check that sides which meet are told apart.
#include "campaign/Player.h"
#include "databuild/ColourDifference.h"

#include <gtest/gtest.h>

namespace {

using namespace databuild;

Rgb Side(u8 index)
{
    const Ostrel::Colour c = PlayerColour(index);
    return {c.r, c.g, c.b};
}

TEST(ColourDifferenceTest, MeasuresAsTheFormulaDoes)
{
    EXPECT_NEAR(Ciede2000({0, 0, 0}, {255, 255, 255}), 100.0, 0.01);
    EXPECT_DOUBLE_EQ(Ciede2000({45, 132, 49}, {45, 132, 49}), 0.0);
    EXPECT_DOUBLE_EQ(Ciede2000({86, 253, 77}, {45, 132, 49}), Ciede2000({45, 132, 49}, {86, 253, 77}));
    // Greys differ in lightness alone: halving its weight halves the difference.
    EXPECT_NEAR(Ciede2000({97, 97, 97}, {61, 61, 61}, 2.0), Ciede2000({97, 97, 97}, {61, 61, 61}) / 2.0, 1e-9);
}

TEST(ColourDifferenceTest, TellsLookAlikeSidesFromDistinctOnes)
{
    struct Pair {
        u8 first;
        u8 second;
        bool alike;
    };
    const Pair pairs[] = {
        {3, 4, true},   // lime and dark green
        {8, 14, true},  // the two teals
        {9, 10, true},  // the two greys
        {4, 15, true},  // the two dark greens
        {0, 1, false},  // blue and red
        {2, 3, false},  // yellow and lime
        {0, 4, false},  // blue and dark green
    };
    for (const Pair& pair : pairs)
        EXPECT_EQ(SideColoursLookAlike(Side(pair.first), Side(pair.second)), pair.alike)
            << int(pair.first) << " and " << int(pair.second);
}

} // namespace
