/*
 * Draws atlas sprites and text into an off-the-shelf scene on an OpenGL test screen and reads the
 * pixels back to compare place and colour. It also checks what the asset loader hands out for
 * fonts and atlases that load and for ones that fail. Tests get their assets through the global
 * AssetLoader, add drawables to scene_, call DrawFrame and only then look at Pixel, which shows
 * the last finished frame. The last test draws nothing: it points the loader at files in memory,
 * so that damaged assets can be made on the spot.
 */
#include "render/AssetLoader.h"
#include "render/BitmapTextureData.h"
#include "render/RendererWin.h"
#include "render/StillSceneCache.h"
#include "scene2d/Font.h"
#include "scene2d/Scene2D.h"
#include "scene2d/String2D.h"
#include "scene2d/TextLayout.h"
#include "scene2d/TextureAtlasData.h"
#include "support/DataFolderAssets.h"
#include "support/GlTestScreen.h"
#include "support/MemoryFilesystem.h"
#include "support/SceneBuilders.h"

#include "files/BinaryWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;
using testsupport::CountFramePixels;
using testsupport::NearColour;

namespace {

// The background is opaque and differs from the colours drawn, so a pixel that still has it proves
// that nothing was drawn there.
const Colour Clear{20, 30, 40, 255};

// A 1024 x 768 OpenGL screen reading fonts and atlases from the built data folder.
class DataDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp at once and GoogleTest skips the test body, but TearDown
        // still runs, so it has to cope with members that are still null.
        ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
        screen_ = std::make_unique<testsupport::GlTestScreen>(1024, 768);
        ASSERT_TRUE(screen_->Ready());
        assets_ = std::make_unique<testsupport::DataFolderAssets>();
        // The grid is built from the screen, so the screen has to exist and be ready first. The
        // tests use it to turn pixel distances into scene units.
        grid_ = std::make_unique<testsupport::ScreenGrid>(*screen_);
    }
    void TearDown() override
    {
        // The scene goes first, while the assets and the screen its drawables were made with still
        // exist. The screen goes after the assets, in reverse order of creation.
        scene_ = nullptr;
        assets_.reset();
        screen_.reset();
    }

    void DrawFrame()
    {
        Renderer& renderer = screen_->Renderer();
        // Copies four channels in one run from r onwards, which relies on them lying side by side
        // in Colour. It has to happen before Clear, which uses the value.
        std::copy_n(&Clear.r, 4, renderer.clearColor);
        renderer.Clear();
        renderer.Queue2D(scene_.Get());
        renderer.EndFrame();
    }
    Colour Pixel(i32 x, i32 y) const { return screen_->FramePixel(x, y); }

    std::unique_ptr<testsupport::GlTestScreen> screen_;
    std::unique_ptr<testsupport::DataFolderAssets> assets_;
    std::unique_ptr<testsupport::ScreenGrid> grid_;
    // GoogleTest makes a new fixture object for each test, so each test starts with an empty scene
    // of its own.
    RefPtr<Scene2D> scene_ = new Scene2D();
};

} // namespace

TEST_F(DataDrawingTest, FontsAndAtlasesLoadOnceThroughTheAssetCache)
{
    AssetLoader& loader = *AssetLoader::Instance();
    for (const char* name : {"font/veravur_font.fnt", "font/second_font.fnt"}) {
        RefPtr<Font> font = loader.Load<Font>(name);
        ASSERT_TRUE(font && font->IsLoaded()) << name;
        EXPECT_EQ(font->Pages().size(), 1u) << name;
        ASSERT_NE(font->FirstPage(), nullptr);
        EXPECT_TRUE(font->FirstPage()->IsLoaded());
        // U+2122 is the trade mark sign, a code far above 255, so the lookup has to work with full
        // 16-bit characters and not just with single bytes.
        EXPECT_NE(font->FindGlyph(u'\u2122'), nullptr) << name;
        // Equality here means the same object, not a second font with equal contents.
        EXPECT_EQ(loader.Load<Font>(name), font) << "the cached font is handed out again";
    }
    RefPtr<TextureAtlasData> atlas = loader.Load<TextureAtlasData>("atlas/TestAtlas.atl");
    ASSERT_TRUE(atlas && atlas->IsLoaded());
    EXPECT_EQ(atlas->RegionCount(), 7u);
    EXPECT_EQ(atlas->FrameCount(), 7u);
    EXPECT_EQ(atlas->Frame(5), (AtlasFrame{16, 16}));
    // The atlas has seven frames and seven regions, so 99 lies past both tables. Such a lookup
    // answers with a default value instead of failing.
    EXPECT_EQ(atlas->Frame(99), AtlasFrame{});
    EXPECT_EQ(atlas->Region(99), AtlasRegion{});
    EXPECT_TRUE(atlas->Texture() && atlas->Texture()->IsLoaded());
    // Loading the picture by its own path gives the object the atlas already holds, so the atlas
    // fetches its texture through the same cache and the picture is in memory once.
    EXPECT_EQ(loader.Load<BitmapTextureData>("atlas/TestAtlas.png").Get(), atlas->Texture().Get());
}

TEST_F(DataDrawingTest, AtlasSpritesAndTextLandWhereAndInTheColourExpected)
{
    RefPtr<TextureAtlasData> atlas = AssetLoader::Instance()->Load<TextureAtlasData>("atlas/TestAtlas.atl");
    RefPtr<Font> font = AssetLoader::Instance()->Load<Font>("font/veravur_font.fnt");
    ASSERT_TRUE(atlas && atlas->IsLoaded() && font && font->IsLoaded());
    // Frame 0: a red tile with a 2-pixel white frame, 32 x 32, drawn twice as large at (100, 100).
    scene_->Add(testsupport::MakeAtlasSprite(*atlas, 0, *grid_, 100, 100, 2.0f).Get());
    // Frame 5: plain magenta, 16 x 16, at (300, 100).
    scene_->Add(testsupport::MakeAtlasSprite(*atlas, 5, *grid_, 300, 100).Get());
    // Frame 6: a shield, square at the top and pointed at the bottom, 40 x 48, at (400, 100).
    scene_->Add(testsupport::MakeAtlasSprite(*atlas, 6, *grid_, 400, 100).Get());
    const Colour yellow{255, 220, 0, 255};
    RefPtr<String2D> text = testsupport::MakeText(font, u"IIII", yellow, *grid_, 500, 100);
    scene_->Add(text.Get());
    DrawFrame();

    // The tile is 32 * 2 = 64 pixels wide and covers 100 to 163 both ways, with its centre at 132.
    // Its 2-pixel frame grows to 4 pixels, 100 to 103, so x = 101 is white. 98 and 166 lie just
    // outside.
    EXPECT_TRUE(NearColour(Pixel(132, 132), {200, 40, 40, 255})) << "tile centre";
    EXPECT_TRUE(NearColour(Pixel(101, 132), {255, 255, 255, 255})) << "tile frame, scaled to 4 pixels";
    EXPECT_TRUE(NearColour(Pixel(98, 132), Clear)) << "left of the tile";
    EXPECT_TRUE(NearColour(Pixel(132, 166), Clear)) << "below the tile";
    // The unscaled square covers 300 to 315, so 308 is inside it and 317 is just past its right
    // edge.
    EXPECT_TRUE(NearColour(Pixel(308, 108), {255, 0, 255, 255})) << "magenta square";
    EXPECT_TRUE(NearColour(Pixel(317, 108), Clear)) << "right of the square";
    // Region v runs from the top of the picture: the shield stands upright.
    EXPECT_TRUE(NearColour(Pixel(405, 105), {40, 70, 160, 255})) << "shield's top-left corner";
    // This pixel is still inside the 40 x 48 quad, which reaches down to y = 147, but the picture
    // is transparent there. With v upside down the wide end of the shield would cover it.
    EXPECT_TRUE(NearColour(Pixel(405, 144), Clear)) << "beside the shield's point";
    EXPECT_TRUE(NearColour(Pixel(420, 143), {40, 70, 160, 255})) << "the shield's point";

    // Each I's stem: its glyph quad, centred, on the pen positions the font gives.
    const FontGlyph& glyph = *font->FindGlyph(u'I');
    for (int i = 0; i < 4; ++i) {
        const i32 x = 500 + i * glyph.xAdvance + glyph.xOffset + glyph.width / 2;
        const i32 y = 100 + glyph.yOffset + glyph.height / 2;
        EXPECT_TRUE(NearColour(Pixel(x, y), yellow, 24)) << "stem " << i;
        // Two pixels below the line height no part of the text may show, which would catch glyphs
        // stretched or placed too low.
        EXPECT_TRUE(NearColour(Pixel(x, 100 + font->LineHeight() + 2), Clear)) << "below stem " << i;
    }
    // The area starts two pixels after the fourth advance. The wide tolerance of 80 makes
    // half-blended yellow count too, so even a faint fifth glyph would be noticed.
    EXPECT_EQ(CountFramePixels(*screen_, 500 + 4 * glyph.xAdvance + 2, 90, 560, 130, yellow, 80), 0)
        << "nothing right of the text";
}

// A still scene's drawing is kept by the renderer (Scene2D::SetStill): with a text in it, the
// kept picture is the drawn one, and each change to the text shows on the very next frame.
TEST_F(DataDrawingTest, AKeptTextIsTheDrawnOneAndEveryChangeShowsAtOnce)
{
    AssetLoader& loader = *AssetLoader::Instance();
    RefPtr<Font> font = loader.Load<Font>("font/veravur_font.fnt");
    RefPtr<Font> second = loader.Load<Font>("font/second_font.fnt");
    ASSERT_TRUE(font && font->IsLoaded() && second && second->IsLoaded());
    RefPtr<String2D> text = testsupport::MakeText(font, u"Kept words", {255, 220, 0, 255}, *grid_, 400, 300);
    scene_->Add(text.Get());
    // The band of the screen the text can reach, row by row.
    const auto frame = [this] {
        DrawFrame();
        std::vector<Colour> pixels;
        for (i32 y = 250; y < 400; ++y)
            for (i32 x = 300; x < 800; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    };
    // With still switched off the scene is drawn afresh, which gives a reference picture that owes
    // nothing to the kept drawing. Still is switched on again before returning, ready for the
    // comparison.
    const auto drawnEveryTime = [this, &frame] {
        scene_->SetStill(false);
        std::vector<Colour> pixels = frame();
        scene_->SetStill(true);
        return pixels;
    };
    const auto keeps = [this] { return screen_->Renderer().StillScenes().Keeps(); };
    scene_->SetStill(true);
    // The changes add up on one text, so their order matters. Each has to alter what the previous
    // ones left: "words back" needs the emptied text before it, and "hidden" comes last because
    // later changes to a hidden text could not be seen.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"nothing", [] {}},
        {"new words", [&] { text->SetText(u"Other words"); }},
        {"recoloured", [&] { text->SetColour({40, 200, 255, 255}); }},
        {"moved", [&] { text->Move(grid_->Width(30), 0.0f); }},
        {"origin", [&] { text->SetOrigin(0.0f, grid_->Height(12)); }},
        {"boxed and centred", [&] { text->SetBox(grid_->Width(300), 0.0f), text->SetLayoutFlags(CentreHorizontally); }},
        {"other font", [&] { text->SetFont(second); }},
        {"laid out at once", [&] { text->SetText(u"Sized first"), text->UpdateLayout(); }},
        {"emptied", [&] { text->SetText(u""); }},
        {"words back", [&] { text->SetText(u"Back again"); }},
        {"hidden", [&] { text->SetVisible(false); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        // A text waiting for its layout gets it while drawn: the frame after shows the new glyphs
        // again, and only the one after that can be kept.
        const std::vector<Colour> before = frame();
        frame();
        frame();
        // Three frames have been drawn by now, enough for a pending layout and for keeping the
        // result. Without this check the next comparison could pass on a freshly drawn frame and
        // prove nothing about the kept one.
        ASSERT_TRUE(keeps());
        EXPECT_EQ(frame(), before) << "shown from the kept drawing";
        c.apply();
        const std::vector<Colour> expected = drawnEveryTime();
        // "nothing" is the control case, in which the picture is meant to stay as it was. For the
        // others an unchanged picture would make the comparisons below worthless.
        if (std::string_view(c.change) != "nothing") {
            EXPECT_NE(expected, before) << "the change is seen";
        }
        // Three frames are compared because they may come about differently: by drawing, by
        // drawing while the picture is being kept, and from the kept picture.
        EXPECT_EQ(frame(), expected) << "on the very next frame";
        EXPECT_EQ(frame(), expected);
        EXPECT_EQ(frame(), expected);
    }
}

TEST_F(DataDrawingTest, AtlasesAndFontsThatDoNotLoadAreHandedOutUnloaded)
{
    testsupport::MemoryFilesystem files;
    // From here on the loader finds its files in memory, so the paths below have nothing to do
    // with the data folder.
    AssetLoader::Instance()->SetFileSystem(&files);
    files.AddFile("atlas/pixel.tga", testsupport::MakeTga(2, 2, std::vector<Colour>(4, {9, 9, 9, 255})));
    // Builds an atlas with two regions and one frame. The first region record carries regionIndex
    // and the second carries 0, so 1 fills both places, while 2 points one past the end of a table
    // of two.
    auto atlasBytes = [](const std::string& texture, u32 regionIndex) {
        BinaryWriter out;
        out.WriteString("atl");
        out.WriteU8(0);
        out.WriteU32(2);
        // The length goes in front of the name as a single byte, so a name may have at most 255
        // characters.
        out.WriteU8(static_cast<u8>(texture.size()));
        out.WriteString(texture);
        for (u32 index : {regionIndex, 0u}) {
            out.WriteU32(index);
            for (f32 value : {0.0f, 0.0f, 0.5f, 0.5f})
                out.WriteF32(value);
        }
        out.WriteString("idi");
        out.WriteU8(0);
        out.WriteU32(1);
        for (u32 value : {0u, 2u, 3u})
            out.WriteU32(value);
        return out.Take();
    };
    files.AddFile("atlas/Good.atl", atlasBytes("atlas/pixel.tga", 1));
    files.AddFile("atlas/NoTexture.atl", atlasBytes("atlas/none.tga", 1));
    files.AddFile("atlas/BadIndex.atl", atlasBytes("atlas/pixel.tga", 2));
    files.AddFile("font/nopage.fnt", "<font><common lineHeight=\"9\" scaleW=\"8\" scaleH=\"8\"/>"
                                     "<page id=\"0\" file=\"font/none.png\"/></font>");

    AssetLoader& loader = *AssetLoader::Instance();
    RefPtr<TextureAtlasData> good = loader.Load<TextureAtlasData>("atlas/Good.atl");
    ASSERT_TRUE(good && good->IsLoaded()) << good->LastError();
    EXPECT_EQ(good->Region(1), (AtlasRegion{0.0f, 0.0f, 0.5f, 0.5f}));
    // Unloading drops the regions and the texture, while the frame table stays, as the next checks
    // show.
    good->Unload();
    EXPECT_EQ(good->RegionCount(), 0u);
    EXPECT_EQ(good->FrameCount(), 1u) << "unloading keeps the frame table";
    EXPECT_FALSE(good->Texture());

    for (const char* name : {"atlas/NoTexture.atl", "atlas/BadIndex.atl"}) {
        RefPtr<TextureAtlasData> atlas = loader.Load<TextureAtlasData>(name);
        // A failed load still returns an object. Callers therefore have to ask IsLoaded, and can
        // read the reason from LastError; a null check is not enough.
        ASSERT_TRUE(atlas) << name;
        EXPECT_FALSE(atlas->IsLoaded()) << name;
        EXPECT_FALSE(atlas->LastError().empty()) << name;
    }
    RefPtr<Font> font = loader.Load<Font>("font/nopage.fnt");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->IsLoaded());
    // The font's own file is readable and only its page picture is absent, so the message has to
    // name the picture for the cause to be found.
    EXPECT_NE(font->LastError().find("font/none.png"), std::string::npos) << font->LastError();
    // The count is taken after the first failed load. A cached failure would be returned without
    // touching the file and leave the count as it is.
    const u32 opens = files.OpenCount("font/nopage.fnt");
    loader.Load<Font>("font/nopage.fnt");
    EXPECT_GT(files.OpenCount("font/nopage.fnt"), opens) << "a failed font is not cached";
}
