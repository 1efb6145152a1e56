#include "databuild/SideMarks.h"

#include "databuild/AtlasRecipe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using namespace databuild;

// The pairs of player indices whose colours a player may take one for the other.
std::vector<std::pair<u8, u8>> LookAlikeColours()
{
    std::vector<std::pair<u8, u8>> pairs;
    for (u8 a = 0; a < SideCount; ++a)
        for (u8 b = a + 1; b < SideCount; ++b)
            if (SideColoursLookAlike(SideColour(a), SideColour(b)))
                pairs.emplace_back(a, b);
    return pairs;
}

TEST(SideMarksTest, PlayersWhoseColoursLookAlikeCarryDifferentMarks)
{
    const std::vector<std::pair<u8, u8>> pairs = LookAlikeColours();
    ASSERT_FALSE(pairs.empty());
    std::array<SideMark, SideCount> plain{};
    plain.fill(SideMark::Disc);
    const SideMarks unmarked(plain);
    for (const auto& [a, b] : pairs) {
        EXPECT_TRUE(unmarked.LookAlike(a, b)) << int(a) << " and " << int(b);
        EXPECT_FALSE(SideMarks::Drawn().LookAlike(a, b)) << int(a) << " and " << int(b);
    }
    // Distinct colours never look alike, whatever their marks.
    EXPECT_FALSE(unmarked.LookAlike(0, 1));
}

// Which pixels of a token are covered, with the picture shrunk to the factor by averaging.
std::vector<bool> Covered(const Canvas& token, f64 factor)
{
    const int size = static_cast<int>(std::lround(token.Width() * factor));
    std::vector<bool> covered(static_cast<size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            f64 sum = 0;
            int count = 0;
            for (int sy = static_cast<int>(y / factor); sy < static_cast<int>((y + 1) / factor); ++sy)
                for (int sx = static_cast<int>(x / factor); sx < static_cast<int>((x + 1) / factor); ++sx, ++count)
                    sum += token.Get(sx, sy)[3];
            covered[static_cast<size_t>(y * size + x)] = count > 0 && sum / count >= 128;
        }
    return covered;
}

TEST(SideMarksTest, TokensOfLookAlikeColoursDifferInOutlineAtBothHeights)
{
    // The map at 768 shows a token at its size; at 600 it is shrunk to 600 / 768.
    for (const f64 factor : {1.0, 600.0 / 768.0})
        for (const auto& [a, b] : LookAlikeColours()) {
            const std::vector<bool> first = Covered(DrawSideToken(a), factor);
            const std::vector<bool> second = Covered(DrawSideToken(b), factor);
            int differing = 0;
            for (size_t k = 0; k < first.size(); ++k)
                differing += first[k] != second[k];
            EXPECT_GE(differing, 20) << int(a) << " and " << int(b) << " at " << factor;
        }
}

TEST(SideMarksTest, UnitPicturesCarryTheirPlayersMarkInTheirCorner)
{
    // One colour, two players whose colours look alike: only the badges in the corner differ.
    const auto pictures = [](const std::string& player) {
        return DrawAtlasRecipe("unitpictures colour=86,253,77" + player + "\n", "atlas/T.txt");
    };
    const std::vector<AtlasPicture> lime = pictures(" player=3");
    const std::vector<AtlasPicture> green = pictures(" player=4");
    const std::vector<AtlasPicture> bare = pictures("");
    ASSERT_EQ(lime.size(), green.size());
    for (size_t frame = 0; frame < lime.size(); ++frame) {
        int corner = 0;
        int elsewhere = 0;
        const Canvas& a = lime[frame].picture;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const bool differs = a.Get(x, y) != green[frame].picture.Get(x, y);
                (x < 22 && y < 22 ? corner : elsewhere) += differs;
            }
        EXPECT_GE(corner, 20) << "frame " << frame;
        EXPECT_EQ(elsewhere, 0) << "frame " << frame;
        EXPECT_NE(a.Pixels(), bare[frame].picture.Pixels()) << "frame " << frame;
    }
}

} // namespace
