/*
 * Builds the screen backgrounds from a recipe and checks the resulting textures, mostly by
 * decoding them and probing pixels. A screen gets an upper and a lower picture for each of two
 * window heights, 768 and 600. The fixture builds the real data sources twice, without and with
 * the debug label, and its tests only read these two shared outputs. The other tests write a short
 * recipe into a temporary folder, build that and look at single pixels or at the text of the
 * error.
 */
#include "databuild/BackgroundStep.h"
#include "databuild/BuildError.h"
#include "support/ImageDecoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace databuild;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";
// The number of names counts: the test of the real sources expects exactly four files for each, so
// a screen added to the recipe must be added here too.
const char* const Screens[] = {"main", "campaign", "options", "selection", "single_battle", "tutorial",
                               "splash", "battle", "city", "diplomacy", "army_management", "army_spy",
                               "city0", "city1", "city2", "city3"};

// Screens whose content sits lower on a 768-high window (84 rows; the single-battle slots 61):
// their art follows it (the city screens' ground, walls and towers lie under buildings that stand
// higher on a short window).
bool MovesWithTheHeight(const std::string& screen)
{
    // The prefix takes in "city" and city0 to city3. Nine of the sixteen screens are exempt here,
    // which leaves seven whose upper pictures must be equal at both heights.
    return screen == "army_management" || screen == "army_spy" || screen == "diplomacy" ||
           screen == "single_battle" || screen.starts_with("city");
}

// Both builds are made once for the whole suite and shared through static members, so a test must
// not change them.
class BuiltBackgrounds : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        plain_ = new OutputSet();
        labelled_ = new OutputSet();
        BuildBackgrounds(BuildContext(Sources), *plain_);
        // The option set to true is the one that writes the screen's name into the picture; all
        // else is the same as in the plain build, so any difference comes from the label.
        BuildBackgrounds(BuildContext(Sources, BuildOptions{true}), *labelled_);
    }
    static void TearDownTestSuite()
    {
        delete plain_;
        delete labelled_;
    }
    static testsupport::DecodedImage Decode(const OutputSet& output, const std::string& path)
    {
        const std::vector<u8>* bytes = output.Find(path);
        // A missing file gives a default image instead of a null access, so the size checks can
        // report the screen by name.
        return bytes ? testsupport::DecodeImage(*bytes) : testsupport::DecodedImage{};
    }

    static inline OutputSet* plain_ = nullptr;
    static inline OutputSet* labelled_ = nullptr;
};

TEST_F(BuiltBackgrounds, EveryScreenHasBothPicturesForBothHeights)
{
    // 16 screens with an upper and a lower picture for two heights make 64 files; a stray or
    // missing file changes the count.
    EXPECT_EQ(plain_->Files().size(), 4 * std::size(Screens));
    // The loop variable is a std::string, not a const char*, because the paths below are joined
    // with +.
    for (const std::string screen : Screens) {
        const testsupport::DecodedImage upper = Decode(*plain_, "bg768/" + screen + ".tex");
        EXPECT_EQ(upper.width, 1024) << screen;
        EXPECT_EQ(upper.height, 512) << screen;
        // The upper 512 rows and these 256 make up 768. For the short window 512 + 128 = 640 rows
        // are kept, 40 more than it shows.
        EXPECT_EQ(Decode(*plain_, "bg768/" + screen + "B.tex").height, 256) << screen;
        EXPECT_EQ(Decode(*plain_, "bg600/" + screen + "B.tex").height, 128) << screen;
        // A 600-high screen shows the same picture, cut off lower down, unless its content moves.
        if (!MovesWithTheHeight(screen)) {
            EXPECT_EQ(*plain_->Find("bg600/" + screen + ".tex"), *plain_->Find("bg768/" + screen + ".tex")) << screen;
        }
    }
    // Distinct pictures: the main menu and the options screen differ in the middle of the sky.
    const auto main = Decode(*plain_, "bg768/main.tex").Pixel(512, 200);
    const auto options = Decode(*plain_, "bg768/options.tex").Pixel(512, 200);
    // Red and blue differences are added up, so a clear change in either channel is enough.
    EXPECT_GT(std::abs(main[0] - options[0]) + std::abs(main[2] - options[2]), 60);
}

TEST_F(BuiltBackgrounds, OnlyDebugBuildsWriteTheScreensNameIntoTheUpperPicture)
{
    for (const std::string screen : {"main", "army_spy"}) {
        EXPECT_NE(*labelled_->Find("bg768/" + screen + ".tex"), *plain_->Find("bg768/" + screen + ".tex"));
        // The lower picture must be the same byte for byte: the label may touch the upper one
        // only.
        EXPECT_EQ(*labelled_->Find("bg768/" + screen + "B.tex"), *plain_->Find("bg768/" + screen + "B.tex"));
        const testsupport::DecodedImage plain = Decode(*plain_, "bg768/" + screen + ".tex");
        const testsupport::DecodedImage labelled = Decode(*labelled_, "bg768/" + screen + ".tex");
        // Counts the pixels in the top left 300 x 48 whose red value moved by more than 60. The
        // exact shape of the letters is left open, so a change of font or wording need not break
        // the test.
        int changed = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 300; ++x)
                changed += std::abs(plain.Pixel(x, y)[0] - labelled.Pixel(x, y)[0]) > 60 ? 1 : 0;
        EXPECT_GT(changed, 100) << screen;
        // A pixel far from that corner must not change at all.
        EXPECT_EQ(plain.Pixel(900, 400), labelled.Pixel(900, 400)) << screen;
    }
}

// Runs a recipe through the full build, since the builder takes a source folder and not a text:
// the recipe has to lie at bg/backgrounds.txt below it. The folder object must outlive the build
// that reads from it.
std::string ErrorOf(const std::string& text)
{
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "bg");
    testsupport::WriteFileText(folder / "bg/backgrounds.txt", text);
    OutputSet output;
    try {
        BuildBackgrounds(BuildContext(folder.Path()), output);
    } catch (const BuildError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(BackgroundBuilder, LayersMarkedForOneHeightPaintOnlyThatHeightsPictures)
{
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "bg");
    testsupport::WriteFileText(folder / "bg/backgrounds.txt",
                               "background a\n  sky top=0,0,0 bottom=0,0,0\n"
                               "  rect x=0 y=100 w=50 h=50 colour=255,0,0 screen=768\n"
                               "  rect x=0 y=16 w=50 h=50 colour=0,0,255 screen=600\n");
    OutputSet output;
    BuildBackgrounds(BuildContext(folder.Path()), output);
    const auto pixel = [&output](const std::string& path, int y) {
        return testsupport::DecodeImage(*output.Find(path)).Pixel(25, y);
    };
    // The two blocks share no rows: red covers 100 to 149, blue 16 to 65. Row 125 can therefore
    // show only red and row 41 only blue, and each is probed at both heights, once for being there
    // and once for being absent.
    EXPECT_GT(pixel("bg768/a.tex", 125)[0], 200);
    EXPECT_LT(pixel("bg768/a.tex", 41)[2], 50);
    EXPECT_GT(pixel("bg600/a.tex", 41)[2], 200);
    EXPECT_LT(pixel("bg600/a.tex", 125)[0], 50);
}

TEST(BackgroundBuilder, ALiftedLayerLiesThatManyRowsHigherOnA600HighScreenAndStillFillsToTheBottom)
{
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder / "bg");
    testsupport::WriteFileText(folder / "bg/backgrounds.txt",
                               "background a\n  sky top=0,0,0 bottom=0,0,0\n"
                               "  rect x=0 y=300 w=50 h=50 colour=255,0,0 lift=84\n"
                               "  hills base=560 height=10 waves=2 seed=1 colour=0,0,255 lift=84\n"
                               "  rect x=60 y=4 w=50 h=20 colour=0,255,0\n");
    OutputSet output;
    BuildBackgrounds(BuildContext(folder.Path()), output);
    const auto pixel = [&output](const std::string& path, int x, int y) {
        return testsupport::DecodeImage(*output.Find(path)).Pixel(x, y);
    };
    // The red block: rows 300..349 on a 768-high screen, 216..265 on a 600-high one.
    EXPECT_GT(pixel("bg768/a.tex", 25, 325)[0], 200);
    EXPECT_LT(pixel("bg768/a.tex", 25, 240)[0], 50);
    EXPECT_GT(pixel("bg600/a.tex", 25, 240)[0], 200);
    // Row 290 lies below the lifted block and above row 300, where the unlifted one would begin.
    EXPECT_LT(pixel("bg600/a.tex", 25, 290)[0], 50);
    // The hills: from row 560 down on the tall screen; lifted to row 476, and down to the last row
    // of the short one's lower picture (rows 512..639).
    EXPECT_LT(pixel("bg768/a.tex", 25, 500)[2], 50);
    // Row 500 is 60 rows above the hills' base on the tall screen and 24 below the lifted one on
    // the short. Both distances exceed the wave height of 10, so the random shape of the crest
    // can't decide the result.
    EXPECT_GT(pixel("bg600/a.tex", 25, 500)[2], 200);
    // Row 127 of the lower picture is row 512 + 127 = 639 of the whole, the last one. If the lift
    // merely moved a finished layer up, a gap would open here.
    EXPECT_GT(pixel("bg600/aB.tex", 25, 127)[2], 200);
    // A layer without a lift stays at its rows on both.
    EXPECT_GT(pixel("bg768/a.tex", 80, 10)[1], 200);
    EXPECT_GT(pixel("bg600/a.tex", 80, 10)[1], 200);
}

TEST(BackgroundBuilder, MistakesNameTheLine)
{
    EXPECT_EQ(ErrorOf("sky top=0,0,0 bottom=1,1,1\n"),
              "bg/backgrounds.txt:1: 'sky' comes before the first 'background'");
    EXPECT_EQ(ErrorOf("background a\nbackground a\n"), "bg/backgrounds.txt:2: background 'a' comes twice");
    EXPECT_EQ(ErrorOf("background\n"), "bg/backgrounds.txt:1: 'background' needs the screen's name");
    EXPECT_EQ(ErrorOf("background a\n  clouds n=3\n"), "bg/backgrounds.txt:2: unknown keyword 'clouds'");
    EXPECT_EQ(ErrorOf("background a\n  vignette strength=0.2 screen=480\n"),
              "bg/backgrounds.txt:2: 'screen' must be 768 or 600");
    // Each setting is valid by itself; only the two together are refused, as a lift describes how
    // one layer differs between the heights.
    EXPECT_EQ(ErrorOf("background a\n  rect x=0 y=0 w=1 h=1 colour=1,2,3 lift=84 screen=600\n"),
              "bg/backgrounds.txt:2: 'lift' is for a layer of both heights; this one has 'screen'");
    // 0 and 600 lie just outside the range at either end; a negative number and a word must end in
    // the same message.
    for (const char* lift : {"0", "600", "-4", "x"})
        EXPECT_EQ(ErrorOf(std::string("background a\n  rect x=0 y=0 w=1 h=1 colour=1,2,3 lift=") + lift + "\n"),
                  "bg/backgrounds.txt:2: 'lift' must be a number of rows from 1 to 599")
            << lift;
    // Only the place is checked here, by the message starting with the file and line; its wording
    // is left open.
    EXPECT_EQ(ErrorOf("background a\n  hills base=1 height=2 waves=40 seed=1 colour=1,2,3\n").find("bg/backgrounds.txt:2:"),
              0u);
}

} // namespace
