#include "campaign/Player.h"
#include "databuild/AtlasRecipe.h"
#include "databuild/BuildError.h"
#include "tools/databuild/RecipeErrors.h"
#include "databuild/ParallelWork.h"
#include "databuild/SoundRecipe.h"
#include "databuild/TextPainter.h"
#include "scene2d/AtlasFileReader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>

using namespace databuild;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

std::string ErrorOf(const std::string& recipe)
{
    return databuildtest::RecipeErrorOf(recipe);
}

int OpaquePixels(const Canvas& picture)
{
    int count = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            count += picture.Get(x, y)[3] > 128 ? 1 : 0;
    return count;
}

TEST(AtlasArt, RoundedShapesLeaveTheirCornersOpen)
{
    const std::vector<AtlasPicture> pictures = DrawAtlasRecipe("frame 0 w=40 h=20\n"
                                                               "  roundrect x=0 y=0 w=40 h=20 r=8 colour=10,20,30\n"
                                                               "frame 1 w=40 h=20\n"
                                                               "  roundborder x=0 y=0 w=40 h=20 r=8 width=2 colour=255,0,0\n"
                                                               "frame 2 w=40 h=20\n"
                                                               "  roundgradient x=0 y=0 w=40 h=20 r=0 top=0,0,0 bottom=200,200,200\n",
                                                               "atlas/T.txt");
    ASSERT_EQ(pictures.size(), 3u);
    EXPECT_EQ(pictures[0].picture.Get(0, 0)[3], 0);
    EXPECT_EQ(pictures[0].picture.Get(20, 10), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(pictures[0].picture.Get(20, 0)[3], 255);
    EXPECT_EQ(pictures[1].picture.Get(20, 10)[3], 0);
    EXPECT_EQ(pictures[1].picture.Get(20, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pictures[1].picture.Get(0, 0)[3], 0);
    EXPECT_LT(pictures[2].picture.Get(20, 1)[0], pictures[2].picture.Get(20, 18)[0]);
    EXPECT_EQ(pictures[2].picture.Get(0, 0)[3], 255);
}

TEST(AtlasArt, TextsOutlinesAndArcsDrawWhereTheRecipeSays)
{
    const std::vector<AtlasPicture> pictures =
        DrawAtlasRecipe("frame 0 w=100 h=30\n"
                        "  text x=50 y=4 size=16 colour=255,255,255 bold=1 align=centre Hello there\n"
                        "frame 1 w=20 h=20\n"
                        "  outline points=2,2,18,2,18,18,2,18 width=2 colour=0,255,0\n"
                        "frame 2 w=40 h=40\n"
                        "  arc centre=20,20 r=15 from=-60 to=60 width=3 colour=255,0,0\n"
                        "frame 3 w=40 h=40\n"
                        "  arc centre=20,20 r=15 from=150 to=210 width=3 colour=255,0,0\n",
                        "atlas/T.txt");
    const Canvas& text = pictures[0].picture;
    int left = text.Width(), right = 0;
    for (int y = 0; y < text.Height(); ++y)
        for (int x = 0; x < text.Width(); ++x)
            if (text.Get(x, y)[3] > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 50.0, 3.0); // centred on x
    EXPECT_EQ(pictures[1].picture.Get(10, 2), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(pictures[1].picture.Get(10, 10)[3], 0);
    // Angles run clockwise from the right; a span across the left (where the angle wraps) works too.
    const auto red = [&pictures](std::size_t frame, int x, int y) { return pictures[frame].picture.Get(x, y)[3] > 200; };
    EXPECT_TRUE(red(2, 35, 20));
    EXPECT_TRUE(red(2, 30, 30)); // 45 degrees: right of and below the centre
    EXPECT_FALSE(red(2, 27, 7));
    EXPECT_FALSE(red(2, 4, 20));
    EXPECT_FALSE(red(2, 20, 20));
    EXPECT_TRUE(red(3, 4, 20));
    EXPECT_FALSE(red(3, 35, 20));
}

TEST(AtlasArt, PlaceholdersAreLabelledFramesInIndexOrder)
{
    const AtlasRecipeContents recipe = ReadAtlasRecipe("frame 0 w=8 h=8\n"
                                                       "placeholders from=1 to=3 w=64 h=48 colour=90,90,110 spare\n"
                                                       "frame 4 w=8 h=8\n",
                                                       "atlas/Spares.txt");
    ASSERT_EQ(recipe.pictures.size(), 5u);
    for (u32 i = 1; i <= 3; ++i) {
        const Canvas& tile = recipe.pictures[i].picture;
        EXPECT_EQ(tile.Width(), 64);
        EXPECT_EQ(tile.Height(), 48);
        EXPECT_EQ(OpaquePixels(tile), 64 * 48);
        // The labels are light on the tile: some pixels are much brighter than the tile colour.
        int bright = 0;
        for (int y = 0; y < tile.Height(); ++y)
            for (int x = 2; x < tile.Width() - 2; ++x)
                bright += tile.Get(x, y)[0] > 200 && y > 2 && y < tile.Height() - 3 ? 1 : 0;
        EXPECT_GT(bright, 20) << i;
    }
    EXPECT_NE(recipe.pictures[1].picture.Pixels(), recipe.pictures[2].picture.Pixels());
}

TEST(AtlasArt, SparesArePlainTilesAlikeAtEveryIndex)
{
    const AtlasRecipeContents recipe = ReadAtlasRecipe("spares from=0 to=2 w=64 h=48 colour=90,90,110\n", "atlas/S.txt");
    ASSERT_EQ(recipe.pictures.size(), 3u);
    const Canvas& tile = recipe.pictures[0].picture;
    EXPECT_EQ(tile.Width(), 64);
    EXPECT_EQ(tile.Height(), 48);
    EXPECT_EQ(tile.Get(0, 0)[3], 0) << "rounded corners";
    EXPECT_EQ(tile.Get(32, 24)[3], 255);
    // No label: the tiles carry no number, so every index looks the same.
    EXPECT_EQ(recipe.pictures[1].picture.Pixels(), tile.Pixels());
    EXPECT_EQ(recipe.pictures[2].picture.Pixels(), tile.Pixels());
}

TEST(AtlasArt, AFixedPageIsUsedAsItIsOrRejected)
{
    const AtlasRecipeContents recipe = ReadAtlasRecipe("texture w=256 h=128\nframe 0 w=10 h=10\n", "atlas/T.txt");
    EXPECT_EQ(recipe.pageWidth, 256);
    const PackedAtlas packed = PackAtlas(recipe.pictures, 2, "T", recipe.pageWidth, recipe.pageHeight);
    EXPECT_EQ(packed.texture.Width(), 256);
    EXPECT_EQ(packed.texture.Height(), 128);
    EXPECT_FLOAT_EQ(packed.regions[0].u1 - packed.regions[0].u0, 10.0f / 256.0f);
    try {
        PackAtlas(ReadAtlasRecipe("frame 0 w=100 h=100\n", "atlas/T.txt").pictures, 2, "Small", 64, 64);
        FAIL() << "a picture larger than the page was packed";
    } catch (const BuildError& error) {
        EXPECT_EQ(std::string(error.what()), "Small: the pictures do not fit on the 64x64 page");
    }
}

TEST(AtlasArt, AFrameShownLargerThanItIsDrawnTakesThePictureOnThePageAndTheShownSizeInItsFrame)
{
    const AtlasRecipeContents recipe = ReadAtlasRecipe("texture w=64 h=64\nframe 0 w=20 h=10 shownw=40 shownh=30\n"
                                                       "frame 1 w=8 h=8\n",
                                                       "atlas/T.txt");
    const PackedAtlas packed = PackAtlas(recipe.pictures, 2, "T", recipe.pageWidth, recipe.pageHeight);
    EXPECT_FLOAT_EQ(packed.regions[0].u1 - packed.regions[0].u0, 20.0f / 64.0f) << "the page holds the picture";
    EXPECT_EQ(packed.frames[0].width, 40u);
    EXPECT_EQ(packed.frames[0].height, 30u);
    EXPECT_EQ(packed.frames[1].width, 8u) << "without a shown size, the picture's own";
}

TEST(AtlasArt, RecipeMistakesNameTheLine)
{
    EXPECT_EQ(ErrorOf("frame 0 w=10 h=10\n  text x=1 y=1 size=10 colour=1,2,3\n"),
              "atlas/T.txt:2: 'text' needs the words to write");
    EXPECT_EQ(ErrorOf("frame 0 w=10 h=10\n  text x=1 y=1 size=10 colour=1,2,3 align=middle A\n"),
              "atlas/T.txt:2: 'text' align must be left, centre or right");
    EXPECT_EQ(ErrorOf("frame 0 w=10 h=10\n  outline points=1,1,2,2 width=1 colour=1,2,3\n"),
              "atlas/T.txt:2: 'outline' needs points=x,y,x,y,x,y...");
    EXPECT_EQ(ErrorOf("placeholders from=3 to=1 w=8 h=8 colour=1,2,3\n").find("atlas/T.txt:1:"), 0u);
    EXPECT_EQ(ErrorOf("placeholders from=1 to=2 w=8 h=8 colour=1,2,3\n"),
              "atlas/T.txt: frame indices must be 0 .. 1, each once (frame 0 is missing or repeated)");
    EXPECT_EQ(ErrorOf("spares from=0 to=1 w=8 h=8 colour=1,2,3 spare\n"), "atlas/T.txt:1: 'spares' takes no caption");
}

TEST(AtlasArt, TheInterfaceAndCursorAtlasesFromTheDataSources)
{
    OutputSet output;
    BuildAtlases(BuildContext(Sources), output);
    Ostrel::AtlasFileContents atlas;
    std::string error;
    const std::vector<u8>* file = output.Find("atlas/Interface.atl");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(Ostrel::ReadAtlasFile(file->data(), file->size(), atlas, error)) << error;
    ASSERT_EQ(atlas.frames.size(), 61u);
    // The interface texture is 1024 pixels square: a region's size times 1024 is its frame's size,
    // but for the dialog panel, shown larger than it is drawn.
    constexpr std::size_t DialogPanel = 52;
    for (std::size_t i = 0; i < atlas.frames.size(); ++i) {
        if (i != DialogPanel) {
            EXPECT_NEAR((atlas.regions[i].u1 - atlas.regions[i].u0) * 1024.0f, atlas.frames[i].width, 1e-3) << i;
        }
    }
    EXPECT_EQ(atlas.frames[DialogPanel], (Ostrel::AtlasFrame{760, 430}));
    EXPECT_NEAR((atlas.regions[DialogPanel].u1 - atlas.regions[DialogPanel].u0) * 1024.0f, 640.0f, 1e-3);
    EXPECT_EQ(atlas.frames[29], (Ostrel::AtlasFrame{200, 46}));

    file = output.Find("atlas/Cursors.atl");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(Ostrel::ReadAtlasFile(file->data(), file->size(), atlas, error)) << error;
    EXPECT_EQ(atlas.frames.size(), 12u);
    file = output.Find("atlas/CamIcons.atl");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(Ostrel::ReadAtlasFile(file->data(), file->size(), atlas, error)) << error;
    EXPECT_NEAR((atlas.regions[0].u1 - atlas.regions[0].u0) * 512.0f, atlas.frames[0].width, 1e-3);
}

TEST(AtlasArt, NoAtlasOfTheGameCarriesStandIns)
{
    // A labelled stand-in must never reach a player: every recipe draws its frames or, for frames
    // no screen shows, plain spare tiles.
    const BuildContext sources(Sources);
    const std::vector<std::string> recipes = sources.ListSources("atlas");
    EXPECT_GT(recipes.size(), 40u);
    for (const std::string& path : recipes)
        for (const RecipeLine& line : ParseRecipe(sources.ReadSourceText(path), path))
            EXPECT_NE(line.keyword, "placeholders") << path << ":" << line.number;
}

// The frames of a recipe of the data sources, by frame index.
std::vector<Canvas> DataFrames(const std::string& atlas)
{
    const BuildContext sources(Sources);
    const std::string path = "atlas/" + atlas + ".txt";
    std::vector<AtlasPicture> pictures = DrawAtlasRecipe(sources.ReadSourceText(path), path);
    std::vector<Canvas> frames(pictures.size());
    for (AtlasPicture& picture : pictures)
        frames.at(picture.index) = std::move(picture.picture);
    return frames;
}

bool NearRgb(Rgba pixel, Ostrel::Colour colour)
{
    return std::abs(pixel[0] - colour.r) + std::abs(pixel[1] - colour.g) + std::abs(pixel[2] - colour.b) < 12 && pixel[3] > 200;
}

TEST(AtlasArt, AMinimapMarkAndABorderStrokeHaveTheirPlayersColour)
{
    // Minimap frames: army of player i is frame i, its city frame 17 + i. Border frames: a row of
    // sixteen player colours for each way an edge runs; a stroke may be dashed or beaded, so its
    // colour is looked for along the whole stroke.
    const std::vector<Canvas> marks = DataFrames("Minimap");
    const std::vector<Canvas> borders = DataFrames("CamBorders");
    ASSERT_EQ(marks.size(), 34u);
    ASSERT_EQ(borders.size(), 48u);
    for (u8 player = 0; player < 16; ++player) {
        const Ostrel::Colour colour = PlayerColour(player);
        EXPECT_TRUE(NearRgb(marks[player].Get(4, 4), colour)) << "army mark " << +player;
        EXPECT_TRUE(NearRgb(marks[17 + player].Get(4, 5), colour)) << "city mark " << +player;
        for (u8 way = 0; way < 3; ++way) {
            const Canvas& stroke = borders[way * 16 + player];
            bool coloured = false;
            for (int x = 0; x < stroke.Width(); ++x)
                for (int y = 0; y < stroke.Height(); ++y)
                    coloured = coloured || NearRgb(stroke.Get(x, y), colour);
            EXPECT_TRUE(coloured) << "border " << +way << " " << +player;
        }
    }
}

TEST(AtlasArt, TheSideMenusArrowFacePointsLeftAndTheCityPlaquesRecessIsPlain)
{
    // The arrow face: the side menu shows it as drawn on the left of a well and mirrored on the
    // right, so that both point outwards. Its triangle is tall at its right and thin at its point.
    const std::vector<Canvas> interface = DataFrames("Interface");
    const auto gold = [&interface](int x) {
        int count = 0;
        for (int y = 0; y < interface[1].Height(); ++y)
            count += NearRgb(interface[1].Get(x, y), Ostrel::Colour{240, 214, 140, 255}) ? 1 : 0;
        return count;
    };
    EXPECT_LT(2 * gold(14), gold(25));
    // The plaque under the hint line: inside its recess (38..554 across, 14..92 down, its rounded
    // corners and border aside) each row is one colour: no frame of a task picture drawn over it.
    const std::vector<Canvas> buildings = DataFrames("CityBuildings");
    const Canvas& plaque = buildings.at(2);
    for (int y = 17; y < 90; ++y)
        for (int x = 48; x < 545; ++x)
            ASSERT_EQ(plaque.Get(x, y), plaque.Get(300, y)) << x << "," << y;
}

TEST(AtlasArt, AFreePlotOfTheCityScreenNeverPaintsOverTheBuildingBehindIt)
{
    // The city screen stands a building's 150 x 150 picture on the middle of its plot's foot
    // (pixels from the view's left and bottom edges); the boxes of neighbouring plots share
    // corners, the plot with the higher number standing in front. A free plot in front (frame 4)
    // paints no pixel that the building behind it paints, whatever that building is.
    constexpr int Feet[8][2] = {{147, 410}, {360, 385}, {560, 390}, {760, 380}, {230, 530}, {470, 535}, {680, 520}, {905, 435}};
    constexpr int Size = 150;
    constexpr std::size_t FreePlot = 4;
    const std::vector<Canvas> frames = DataFrames("CityBuildings");
    const auto painted = [&frames](std::size_t frame, int x, int y) {
        return x >= 0 && y >= 0 && x < Size && y < Size && frames.at(frame).Get(x, y)[3] > 128;
    };
    int pairs = 0;
    for (int behind = 0; behind < 8; ++behind) {
        for (int front = behind + 1; front < 8; ++front) {
            // The front picture's corner from the one behind.
            const int dx = Feet[front][0] - Feet[behind][0];
            const int dy = Feet[front][1] - Feet[behind][1];
            if (std::abs(dx) >= Size || std::abs(dy) >= Size)
                continue;
            ++pairs;
            for (std::size_t building = 0; building <= 25; ++building) {
                if (building == 2 || building == 15) // the city screen's corner and header panels
                    continue;
                int shared = 0;
                for (int y = std::max(0, dy); y < std::min(Size, Size + dy); ++y)
                    for (int x = std::max(0, dx); x < std::min(Size, Size + dx); ++x)
                        shared += painted(building, x, y) && painted(FreePlot, x - dx, y - dy) ? 1 : 0;
                EXPECT_EQ(shared, 0) << "frame " << building << " on plot " << behind << ", a free plot on " << front;
            }
        }
    }
    EXPECT_EQ(pairs, 6) << "plots whose boxes share a corner";
}

TEST(AtlasArt, DialogAndTributePanelsAreOpaqueSoNothingBehindShowsThrough)
{
    // Cards, hint cards and confirmation dialogs stand on frame 52, the tribute dialog on 51:
    // inside their rounded corners no pixel lets a button or a text behind them through.
    const std::vector<Canvas> interface = DataFrames("Interface");
    for (const std::size_t frame : {std::size_t{51}, std::size_t{52}}) {
        const Canvas& panel = interface.at(frame);
        const int corner = 20;
        for (int y = corner; y < panel.Height() - corner; ++y)
            for (int x = 2; x < panel.Width() - 2; ++x)
                ASSERT_EQ(panel.Get(x, y)[3], 255) << "frame " << frame << " at " << x << "," << y;
        for (int x = corner; x < panel.Width() - corner; ++x)
            ASSERT_EQ(panel.Get(x, 2)[3], 255) << "frame " << frame << " top row at " << x;
    }
}

TEST(TextPainter, WidthGrowsWithTheTextAndDrawingUsesTheColour)
{
    TextStyle style;
    style.size = 14;
    EXPECT_GT(TextWidth("WWW", style), TextWidth("W", style));
    style.face = TextFace::Bold;
    EXPECT_GE(TextWidth("Wide", style), TextWidth("Wide", TextStyle{14}));
    Canvas canvas(60, 20);
    style.colour = {0, 200, 0, 255};
    DrawText(canvas, "Ab", 2, 2, style);
    EXPECT_GT(OpaquePixels(canvas), 10);
    bool green = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            green = green || canvas.Get(x, y) == Rgba{0, 200, 0, 255};
    EXPECT_TRUE(green);
}

TEST(ParallelWork, EveryPieceRunsOnceAndTheFirstFailureIsRethrown)
{
    std::vector<std::atomic<int>> runs(40);
    ParallelFor(runs.size(), [&runs](std::size_t i) { ++runs[i]; });
    for (const std::atomic<int>& count : runs)
        EXPECT_EQ(count.load(), 1);
    try {
        ParallelFor(40, [](std::size_t i) {
            if (i == 7 || i == 31)
                throw BuildError("piece " + std::to_string(i));
        });
        FAIL() << "no error";
    } catch (const BuildError& error) {
        EXPECT_EQ(std::string(error.what()), "piece 7");
    }
}

} // namespace
