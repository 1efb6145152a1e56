// The unit pictures of an army: one per type in the army's colour, and every type told apart from
// every other by its drawing alone, since one side of a battle sees the pictures mirrored and
// could not read writing on them.
#include "databuild/AtlasRecipe.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace databuild;

namespace {

std::vector<AtlasPicture> Army(const std::string& colour)
{
    return DrawAtlasRecipe("unitpictures colour=" + colour + "\n", "atlas/T.txt");
}

// Pixels where one picture shows something the other does not, or shows it in a clearly
// different colour.
int DifferentPixels(const Canvas& a, const Canvas& b)
{
    int count = 0;
    for (int y = 0; y < a.Height(); ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const Rgba p = a.Get(x, y);
            const Rgba q = b.Get(x, y);
            const bool shownA = p[3] > 128;
            const bool shownB = q[3] > 128;
            int distance = 0;
            for (int k = 0; k < 3; ++k)
                distance += std::abs(p[k] - q[k]);
            count += shownA != shownB || (shownA && distance > 90) ? 1 : 0;
        }
    }
    return count;
}

TEST(UnitPictures, AnArmyHasTwentyEightUnitPicturesInItsColour)
{
    const std::vector<AtlasPicture> pictures = Army("200,20,20");
    ASSERT_EQ(pictures.size(), 28u);
    for (const AtlasPicture& picture : pictures) {
        EXPECT_EQ(picture.picture.Width(), 80);
        EXPECT_EQ(picture.picture.Height(), 100);
        int coloured = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 80; ++x) {
                const Rgba p = picture.picture.Get(x, y);
                coloured += p[3] > 200 && p[0] > 180 && p[1] < 60 ? 1 : 0;
            }
        EXPECT_GT(coloured, 150) << "frame " << picture.index << " shows the army's colour";
    }
}

TEST(UnitPictures, EveryTypeIsToldApartByItsDrawing)
{
    // A red army and the near-white neutral one, whose colour is the hardest to tell from the
    // pictures' own light colours.
    for (const char* colour : {"200,20,20", "235,235,235"}) {
        const std::vector<AtlasPicture> pictures = Army(colour);
        for (std::size_t a = 0; a < pictures.size(); ++a)
            for (std::size_t b = a + 1; b < pictures.size(); ++b) {
                const int different = DifferentPixels(pictures[a].picture, pictures[b].picture);
                EXPECT_GT(different, 400) << "frames " << a << " and " << b << " in " << colour;
            }
    }
}

} // namespace
