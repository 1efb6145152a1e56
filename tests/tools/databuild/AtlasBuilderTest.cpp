/*
 * Checks the way from recipe text to atlas file in stages: a recipe is drawn to pictures, pictures
 * are packed into one texture with region and frame records, and records are written as bytes that
 * the scene2d reader must take back. Most cases feed one stage with small inputs made in place, so
 * a failure points at that stage. The last one runs the whole build over the real data sources and
 * reads one result back. The cases share only the source path and can run in any order.
 */
#include "databuild/AtlasFileWriter.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/BuildError.h"
#include "scene2d/AtlasFileReader.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace databuild;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// Only a BuildError is turned into text; any other exception escapes and fails the test. A recipe
// that is wrongly accepted gives "(no error)", which matches none of the expected messages.
std::string ErrorOf(const std::string& recipe)
{
    try {
        DrawAtlasRecipe(recipe, "atlas/T.txt");
    } catch (const BuildError& error) {
        return error.what();
    }
    return "(no error)";
}

} // namespace

TEST(AtlasBuilderTest, WrittenFilesReadBackRecordForRecord)
{
    // The record with index 1 comes first on purpose: the reader must place regions by their
    // index, not by their order in the file, so the first record here is expected back as
    // regions[1].
    const std::vector<AtlasRegionRecord> regions = {{1, 0.5f, 0.0f, 1.0f, 0.5f}, {0, 0.0f, 0.25f, 0.5f, 1.0f}};
    const std::vector<AtlasFrameRecord> frames = {{0, 32, 16}, {1, 8, 8}};
    const std::vector<u8> bytes = WriteAtlasFile("atlas/X.png", regions, frames);
    Ostrel::AtlasFileContents atlas;
    std::string error;
    ASSERT_TRUE(Ostrel::ReadAtlasFile(bytes.data(), bytes.size(), atlas, error)) << error;
    EXPECT_EQ(atlas.textureName, "atlas/X.png");
    EXPECT_EQ(atlas.regions[1], (Ostrel::AtlasRegion{0.5f, 0.0f, 1.0f, 0.5f}));
    EXPECT_EQ(atlas.regions[0], (Ostrel::AtlasRegion{0.0f, 0.25f, 0.5f, 1.0f}));
    EXPECT_EQ(atlas.frames[0], (Ostrel::AtlasFrame{32, 16}));
    // The name takes 11 bytes, a region 20 (index and four floats) and a frame 12 (three 32-bit
    // numbers); with the fixed parts of 9 and 8 bytes that makes 92.
    EXPECT_EQ(bytes.size(), 9u + 11 + 2 * 20 + 8 + 2 * 12);

    // Without frames their whole block goes, its 8 fixed bytes included, which leaves 9 + 1 + 40 =
    // 50 bytes.
    const std::vector<u8> noFrames = WriteAtlasFile("t", regions, {});
    EXPECT_EQ(noFrames.size(), 9u + 1 + 2 * 20);
    // A name of 256 characters must be refused with an error rather than cut short.
    EXPECT_THROW(WriteAtlasFile(std::string(256, 'n'), regions, frames), BuildError);
}

TEST(AtlasBuilderTest, RegionsCutEachPictureBackOutOfTheTexture)
{
    std::vector<AtlasPicture> pictures;
    for (u32 i = 0; i < 9; ++i) {
        // No two pictures have the same size: widths run from 5 to 61 while heights fall from 40
        // to 16, so the packer gets both wide and tall pieces.
        AtlasPicture picture{i, Canvas(5 + static_cast<int>(i) * 7, 40 - static_cast<int>(i) * 3)};
        // Each pixel holds its picture's number times 20, its x and its y. The largest values are
        // 160, 60 and 39, so nothing wraps in a byte and a pixel copied from a wrong place or
        // picture can't pass as the right one.
        for (int y = 0; y < picture.picture.Height(); ++y)
            for (int x = 0; x < picture.picture.Width(); ++x)
                picture.picture.Set(x, y, {static_cast<u8>(i * 20), static_cast<u8>(x), static_cast<u8>(y), 255});
        pictures.push_back(std::move(picture));
    }
    const PackedAtlas atlas = PackAtlas(pictures, 2, "test");
    const Canvas& texture = atlas.texture;
    ASSERT_EQ(atlas.regions.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Canvas& picture = pictures[i].picture;
        const AtlasRegionRecord& region = atlas.regions[i];
        EXPECT_EQ(region.index, i);
        EXPECT_EQ(atlas.frames[i].width, static_cast<u32>(picture.Width()));
        EXPECT_EQ(atlas.frames[i].height, static_cast<u32>(picture.Height()));
        // v counts from the top row of the image.
        const int left = static_cast<int>(std::lround(region.u0 * texture.Width()));
        // Region edges are fractions of the texture's size. Rounding, not truncating, gives the
        // pixel back even if the float product lands just below the whole number.
        const int top = static_cast<int>(std::lround(region.v0 * texture.Height()));
        EXPECT_EQ(std::lround(region.u1 * texture.Width()) - left, picture.Width()) << i;
        EXPECT_EQ(std::lround(region.v1 * texture.Height()) - top, picture.Height()) << i;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x)
                ASSERT_EQ(texture.Get(left + x, top + y), picture.Get(x, y)) << i << " at " << x << "," << y;
        // The edge is repeated one pixel outwards, so filtering at the border stays in the picture.
        EXPECT_EQ(texture.Get(left - 1, top), picture.Get(0, 0)) << i;
        // The same on the lower side: the row just below the picture repeats its last row.
        EXPECT_EQ(texture.Get(left, top + picture.Height()), picture.Get(0, picture.Height() - 1)) << i;
    }
}

TEST(AtlasBuilderTest, RecipeMistakesNameTheLine)
{
    // Each message is only the start of what is expected. The range in the index errors follows
    // from the number of frames: two frames both numbered 0 ask for 0 .. 1, a single frame
    // numbered 1 asks for 0 .. 0.
    const struct {
        const char* recipe;
        const char* message;
    } cases[] = {
        {"rect x=0 y=0 w=1 h=1 colour=1,2,3", "atlas/T.txt:1: 'rect' comes before the first 'frame'"},
        {"frame 0 w=4 h=4\n  blob x=1", "atlas/T.txt:2: unknown keyword 'blob'"},
        {"frame 0 w=4 h=4\n  rect x=0 y=0 w=1 h=1 colour=1,2", "atlas/T.txt:2: 'rect' needs colour=r,g,b or r,g,b,a"},
        {"frame 0 w=4 h=4\n  disc centre=1,1 r=1 color=1,2,3", "atlas/T.txt:2: 'disc' has no setting 'color'"},
        {"frame w=4 h=4", "atlas/T.txt:1: 'frame' needs its index"},
        {"frame 0 w=0 h=4", "atlas/T.txt:1: w=0 is outside"},
        {"frame 0 w=4 h=4\nframe 0 w=4 h=4", "atlas/T.txt: frame indices must be 0 .. 1"},
        {"frame 1 w=4 h=4", "atlas/T.txt: frame indices must be 0 .. 0"},
        {"# nothing\n", "atlas/T.txt: no frame"},
    };
    // rfind with position 0 can match only at the very start, so this is a prefix test; text after
    // the prefix may change freely.
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(c.recipe).rfind(c.message, 0), 0u) << c.recipe << "\n -> " << ErrorOf(c.recipe);
}

TEST(AtlasBuilderTest, ShapesAreDrawnWhereTheRecipeSays)
{
    const std::vector<AtlasPicture> pictures = DrawAtlasRecipe("frame 0 w=20 h=20\n"
                                                               "  rect x=0 y=0 w=10 h=20 colour=255,0,0\n"
                                                               "  disc centre=15,5 r=4 colour=0,0,255,128\n"
                                                               "frame 1 w=3 h=3\n",
                                                               "atlas/T.txt");
    ASSERT_EQ(pictures.size(), 2u);
    const Canvas& picture = pictures[0].picture;
    EXPECT_EQ(picture.Get(5, 10), (Rgba{255, 0, 0, 255}));
    // The disc covers about x 11 to 19 and so misses the red rectangle. Drawn on an empty ground
    // it must keep its full blue and its own alpha of 128, neither darkened by the alpha nor mixed
    // with the ground.
    EXPECT_EQ(picture.Get(15, 5), (Rgba{0, 0, 255, 128}));
    EXPECT_EQ(picture.Get(15, 15)[3], 0);
    // A frame without shapes is allowed and stays fully transparent.
    EXPECT_EQ(pictures[1].picture.Get(1, 1)[3], 0);
}

TEST(AtlasBuilderTest, BuildsTheTestAtlasFromTheDataSources)
{
    OutputSet output;
    BuildAtlases(BuildContext(Sources), output);
    const std::vector<u8>* file = output.Find("atlas/TestAtlas.atl");
    ASSERT_NE(file, nullptr);
    Ostrel::AtlasFileContents atlas;
    std::string error;
    ASSERT_TRUE(Ostrel::ReadAtlasFile(file->data(), file->size(), atlas, error)) << error;
    EXPECT_EQ(atlas.textureName, "atlas/TestAtlas.png");
    // The atlas file refers to its texture by name only, so the same build must have put out a
    // file of exactly that name.
    EXPECT_TRUE(output.Contains(atlas.textureName));
    EXPECT_EQ(atlas.regions.size(), 7u);
    ASSERT_EQ(atlas.frames.size(), 7u);
    EXPECT_EQ(atlas.frames[2], (Ostrel::AtlasFrame{64, 24}));
}
