// A test screen, pushed on the game's screen stack by the test (never by the game), that shows
// the engine's 2D drawing side by side: shapes, wrapped and aligned texts in both fonts, and atlas
// sprites. The test probes pixels of the drawn frame and keeps a screenshot in test-artifacts/.
#include "core/Engine.h"
#include "render/AssetLoader.h"
#include "render/Renderer.h"
#include "scene2d/Circle2D.h"
#include "scene2d/Line2D.h"
#include "scene2d/Scene2D.h"
#include "ui/GameStateManager.h"
#include "ui/IGameState.h"
#include "support/DataFolderAssets.h"
#include "support/GlTestScreen.h"
#include "support/SceneBuilders.h"
#include "support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;
using testsupport::CountFramePixels;
using testsupport::NearColour;

namespace {

// Drawing and probing share these constants, so a colour changed here changes both what is drawn
// and what is expected. A text measured by its colour needs one that nothing else in its search
// box comes close to.
const Colour Background{28, 32, 44, 255};
const Colour TitleBar{62, 74, 110, 255};
const Colour White{255, 255, 255, 255};
const Colour Ink{250, 236, 200, 255};
const Colour Orange{235, 140, 40, 255};
const Colour Yellow{240, 210, 60, 255};
const Colour Cyan{90, 200, 220, 255};

// A pixel rectangle of the screen.
struct Box {
    f32 x, y, w, h;
};

// Where the screen puts things, in pixels of a 1024 x 768 screen; the test probes these places.
struct Layout {
    static constexpr Box title{0, 0, 1024, 56};
    static constexpr Box blocks[3] = {{40, 110, 60, 60}, {110, 110, 60, 60}, {180, 110, 60, 60}};
    static constexpr Box disc{60, 200, 140, 140};  // the disc's bounding square
    static constexpr Box zigzag{40, 380, 220, 60};
    static constexpr Box paragraph{300, 110, 300, 190};
    static constexpr Box rightAligned{300, 330, 300, 60};
    static constexpr Box centred{300, 420, 300, 60};
    static constexpr Box bottomRight{300, 510, 300, 120};
    static constexpr f32 spritesX = 660, spritesY = 110;
    static constexpr Box button{660, 300, 192, 72};  // atlas frame 2 (64 x 24) three times as large
};

// Long enough to wrap to more than four lines in the 300-pixel box, which the test expects. The
// typographic characters are written as escapes.
const char16_t* const ParagraphText =
    u"Words wrap at the last space that still fits the box width. Kerning pairs such as AV, To and "
    u"Wa close up; typographic signs \u201Cquotes\u201D, \u2018single\u2019, dashes \u2013 and \u2014, "
    u"the ellipsis\u2026 and the trade mark\u2122 are in both fonts, with \u00E9\u00E8\u00EA \u00FC\u00DF "
    u"\u00C6\u00D8\u00C5 \u00A9 \u00BD.";

// Builds its whole scene once in Load and only queues it in Draw, so nothing on it changes between
// frames.
class DrawingTestScreen : public IGameState {
public:
    // The grid turns pixels of a 1024 x 768 screen into the camera's units. The frame has to be of
    // that size for the probes to meet what Layout describes.
    explicit DrawingTestScreen(const CameraOrtho& camera) : grid_(camera, 1024, 768) {}

    void Load() override
    {
        // The order matters: the Add methods use the fonts and the atlas, and they put their
        // components into scene_, so all of these must exist first.
        AssetLoader& loader = *AssetLoader::Instance();
        mainFont_ = loader.Load<Font>("font/veravur_font.fnt");
        secondFont_ = loader.Load<Font>("font/second_font.fnt");
        atlas_ = loader.Load<TextureAtlasData>("atlas/TestAtlas.atl");
        scene_ = new Scene2D();
        AddTitle();
        AddShapes();
        AddTexts();
        AddSprites();
    }
    // Lets go of the scene only; the public text handles keep their strings until the screen
    // itself is destroyed.
    void Unload() override { scene_ = nullptr; }
    void Activate() override {}
    void Deactivate() override {}
    bool HandleInput() override { return false; }
    void Update() override {}
    void Draw() override
    {
        Renderer& renderer = *Engine::Instance().renderer;
        // Has to be set before Clear, since pixels that no component covers must come out as
        // Background; the probe outside the disc's rim depends on it.
        std::copy_n(&Background.r, 4, renderer.clearColor);
        renderer.Clear();
        // This hands the scene to the renderer's queue; the test ends the frame before it reads
        // any pixel.
        renderer.Queue2D(scene_.Get());
    }

    // Public so that the test can ask for line counts, which it could not read from pixels.
    RefPtr<String2D> paragraph, rightAligned, centred, bottomRight, buttonLabel;

private:
    void Add(IComponent2D* component) { scene_->Add(component); }

    // Makes a text laid out in the box and adds it to the scene. Several callers ignore the
    // returned handle, so the scene's own reference is what keeps those texts alive.
    RefPtr<String2D> Text(const RefPtr<Font>& font, const char16_t* text, Colour colour, const Box& box, u32 flags)
    {
        RefPtr<String2D> label = testsupport::MakeText(font, text, colour, grid_, box.x, box.y, box.w, box.h, flags);
        Add(label.Get());
        return label;
    }

    // Draws a frame just outside the box, so that its line is not counted among the ink inside.
    void Outline(const Box& box, Colour colour)
    {
        RefPtr<Line2D> line = new Line2D();
        line->SetMode(Line2D::Strip);
        // Half a pixel outwards puts the line on pixel centres. The paragraph box covers columns
        // 300 to 599, so its sides run at 299.5 and 600.5, the middles of columns 299 and 600.
        const f32 x0 = grid_.X(box.x - 0.5f), y0 = grid_.Y(box.y - 0.5f);
        const f32 x1 = grid_.X(box.x + box.w + 0.5f), y1 = grid_.Y(box.y + box.h + 0.5f);
        // Four corners make only three strokes in a strip; the first corner is repeated to close
        // the frame.
        line->Points() = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
        // The zero-sized panel is made only for its coloured appearance and is not added to the
        // scene. The disc and the zigzag get their colours in the same way.
        line->SetAppearance(testsupport::MakePanel(colour, grid_, 0, 0, 0, 0)->GetAppearance());
        Add(line.Get());
    }

    void AddTitle()
    {
        // The bar is added before the title, so the text is drawn over it.
        Add(testsupport::MakePanel(TitleBar, grid_, Layout::title.x, Layout::title.y, Layout::title.w,
                                   Layout::title.h)
                .Get());
        Text(secondFont_, u"Ostrel 2D drawing \u2013 test screen", White, Layout::title,
             CentreHorizontally | CentreVertically);
    }

    void AddShapes()
    {
        Text(mainFont_, u"Shapes", Ink, {40, 76, 200, 24}, 0);
        const Colour blockColours[3] = {{200, 50, 50, 255}, {50, 170, 80, 255}, {60, 90, 210, 255}};
        for (int i = 0; i < 3; ++i) {
            const Box& b = Layout::blocks[i];
            Add(testsupport::MakePanel(blockColours[i], grid_, b.x, b.y, b.w, b.h).Get());
        }
        RefPtr<Circle2D> disc = new Circle2D();
        // The layout gives the bounding square, so the radius is half its side: 140 / 2 = 70
        // pixels.
        disc->SetRadius(grid_.Width(Layout::disc.w / 2));
        // With the corner at (0, 0) the position means the top left of the bounding square, not
        // the disc's centre.
        disc->SetCorner(0, 0);
        disc->SetPosition(grid_.X(Layout::disc.x), grid_.Y(Layout::disc.y));
        disc->SetAppearance(testsupport::MakePanel(Orange, grid_, 0, 0, 0, 0)->GetAppearance());
        Add(disc.Get());
        RefPtr<Line2D> zigzag = new Line2D();
        zigzag->SetMode(Line2D::Strip);
        // A stroke three wide leaves the single-pixel probe on it some room for rounding.
        zigzag->SetLineWidth(3.0f);
        const Box& z = Layout::zigzag;
        // Five points a quarter of the width apart, even ones at the bottom and odd ones at the
        // top: (40, 440), (95, 380), (150, 440), (205, 380), (260, 440).
        for (int i = 0; i <= 4; ++i)
            zigzag->Points().push_back({grid_.X(z.x + z.w * i / 4), grid_.Y(i % 2 ? z.y : z.y + z.h), 0});
        zigzag->SetAppearance(testsupport::MakePanel(Yellow, grid_, 0, 0, 0, 0)->GetAppearance());
        Add(zigzag.Get());
    }

    void AddTexts()
    {
        Text(mainFont_, u"Text layout", Ink, {300, 76, 300, 24}, 0);
        Outline(Layout::paragraph, {90, 100, 130, 255});
        paragraph = Text(mainFont_, ParagraphText, White, Layout::paragraph, WrapWords);
        Outline(Layout::rightAligned, {90, 100, 130, 255});
        // The line feed in this string breaks the line directly, without wrapping.
        rightAligned = Text(mainFont_, u"Aligned right\nin its box", Cyan, Layout::rightAligned, AlignRight);
        Outline(Layout::centred, {90, 100, 130, 255});
        centred = Text(secondFont_, u"Centred both ways", Yellow, Layout::centred,
                       CentreHorizontally | CentreVertically);
        Outline(Layout::bottomRight, {90, 100, 130, 255});
        // The doubled backslash leaves a backslash and an n in the string, not a line feed. The
        // text layout has to turn that pair into a line break, which the expected count of two
        // lines confirms.
        bottomRight = Text(mainFont_, u"Right and bottom\\nwith an escaped line break", Orange,
                           Layout::bottomRight, AlignRight | AlignBottom);
    }

    void AddSprites()
    {
        Text(mainFont_, u"Atlas sprites", Ink, {Layout::spritesX, 76, 300, 24}, 0);
        f32 x = Layout::spritesX;
        for (u32 frame = 0; frame < atlas_->FrameCount(); ++frame) {
            Add(testsupport::MakeAtlasSprite(*atlas_, frame, grid_, x, Layout::spritesY).Get());
            // Each sprite starts 8 pixels after the end of the one before it. The test adds up the
            // same widths and gaps to find the magenta frame, so a new gap here needs the same
            // change there.
            x += static_cast<f32>(atlas_->Frame(frame).width) + 8;
        }
        Text(secondFont_, u"Frames 0 \u2013 6 at their own size; frame 2 three times as large:", Ink,
             {Layout::spritesX, 200, 340, 80}, WrapWords);
        Add(testsupport::MakeAtlasSprite(*atlas_, 2, grid_, Layout::button.x, Layout::button.y, 3.0f).Get());
        // Laid out in the same box as the enlarged sprite and added after it, so the label is
        // centred on the button and drawn over it.
        buttonLabel = Text(secondFont_, u"Button", White, Layout::button, CentreHorizontally | CentreVertically);
    }

    testsupport::ScreenGrid grid_;
    RefPtr<Font> mainFont_, secondFont_;
    RefPtr<TextureAtlasData> atlas_;
    RefPtr<Scene2D> scene_;
};

// Pixels of colour inside a box, and the box's columns and rows holding them.
struct Ink_ {
    int count = 0;
    // The starting values lie beyond any pixel, so the first hit replaces all four. Without a hit
    // they stay as they are, with left greater than right, so count has to be checked before the
    // edges are used.
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

// Scans the box row by row, leaving out its far edges: a box at x 300 with width 300 covers
// columns 300 to 599. The edges returned are inclusive. Blended glyph borders further from the
// colour than the tolerance are not counted.
Ink_ FindInk(const testsupport::GlTestScreen& screen, const Box& box, Colour colour, int tolerance)
{
    Ink_ ink;
    for (i32 y = static_cast<i32>(box.y); y < static_cast<i32>(box.y + box.h); ++y)
        for (i32 x = static_cast<i32>(box.x); x < static_cast<i32>(box.x + box.w); ++x)
            if (NearColour(screen.FramePixel(x, y), colour, tolerance)) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Returns a box of one pixel, the form the test's probe takes. The first block, 60 x 60 at (40,
// 110), gives (70, 140).
Box Centre(const Box& b)
{
    return {b.x + b.w / 2, b.y + b.h / 2, 1, 1};
}

} // namespace

TEST(DrawingTestScreen, ShowsShapesAlignedTextsAndAtlasSprites)
{
    // Stops here when the data is not built, because Load could not get its fonts and atlas.
    ASSERT_TRUE(testsupport::DataFolderAssets::Built()) << "no built data folder at " VELTRUM_DATA_DIR;
    testsupport::GlTestScreen screen(1024, 768);
    ASSERT_TRUE(screen.Ready());
    // Has to be in place before the push, since the screen's Load reads its fonts and atlas then.
    testsupport::DataFolderAssets assets;
    // The raw pointer serves to read the public text handles, and is used only until the screen is
    // popped at the end.
    auto* testScreen = new DrawingTestScreen(screen.Camera());
    GameStateManager::Instance()->Push(testScreen);
    ASSERT_EQ(GameStateManager::Instance()->Top(), testScreen);
    GameStateManager::Instance()->Top()->Draw();
    // The queued scene must be finished before FramePixel is used, both for the screenshot and for
    // the probes.
    screen.Renderer().EndFrame();
    // Written before the checks, so a run that fails them still leaves a picture to look at.
    const std::string shot = testsupport::WritePngArtifact(
        "drawing_test_screen.png", 1024, 768, [&screen](i32 x, i32 y) { return screen.FramePixel(x, y); });
    EXPECT_FALSE(shot.empty());

    // Reads only the box's top left pixel and cuts off fractions, so a probe at x 67.5 reads
    // column 67.
    auto pixel = [&screen](const Box& b) { return screen.FramePixel(static_cast<i32>(b.x), static_cast<i32>(b.y)); };
    // Shapes.
    EXPECT_TRUE(NearColour(pixel({10, 10, 1, 1}), TitleBar));
    EXPECT_TRUE(NearColour(pixel(Centre(Layout::blocks[0])), {200, 50, 50, 255}));
    EXPECT_TRUE(NearColour(pixel(Centre(Layout::blocks[2])), {60, 90, 210, 255}));
    EXPECT_TRUE(NearColour(pixel(Centre(Layout::disc)), Orange));
    // The point (64, 204) is 66 pixels from the centre on both axes, about 93 in a straight line
    // and so well beyond the radius of 70, though still inside the bounding square.
    EXPECT_TRUE(NearColour(pixel({Layout::disc.x + 4, Layout::disc.y + 4, 1, 1}), Background)) << "outside the rim";
    const Box& z = Layout::zigzag;
    // An eighth of the width and half the height is the middle of the stroke from (40, 440) to
    // (95, 380): (67.5, 410).
    EXPECT_TRUE(NearColour(pixel({z.x + z.w / 8, z.y + z.h / 2, 1, 1}), Yellow)) << "the zigzag's first stroke";
    // Atlas sprites: frame 0 red tile, 1 green coin, 5 magenta square; the button's gold rim.
    EXPECT_TRUE(NearColour(pixel({Layout::spritesX + 16, Layout::spritesY + 16, 1, 1}), {200, 40, 40, 255}));
    // The second tile starts 32 + 8 = 40 pixels after the first; 16 more reach its middle.
    EXPECT_TRUE(NearColour(pixel({Layout::spritesX + 40 + 16, Layout::spritesY + 16, 1, 1}), {40, 170, 60, 255}));
    // Sums the widths and gaps of frames 0 to 4, which are 32, 32, 64, 32 and 24 pixels wide: 660
    // + 80 + 72 + 40 + 32 = 884.
    const f32 magentaX = Layout::spritesX + (32 + 8) * 2 + (64 + 8) + (32 + 8) + (24 + 8);
    EXPECT_TRUE(NearColour(pixel({magentaX + 8, Layout::spritesY + 8, 1, 1}), {255, 0, 255, 255}));
    // Enlarged three times, one texel covers three pixels, so two pixels in from the left is still
    // the first texel column. Row 36 is half the button's height.
    EXPECT_TRUE(NearColour(pixel({Layout::button.x + 2, Layout::button.y + 36, 1, 1}), {220, 190, 110, 255}));

    // Texts: the wrapped paragraph stays inside its box on several lines.
    const Ink_ words = FindInk(screen, {Layout::paragraph.x - 20, Layout::paragraph.y, Layout::paragraph.w + 60,
                                        Layout::paragraph.h},
                               White, 40);
    EXPECT_GT(testScreen->paragraph->LineCount(), 4u);
    EXPECT_GT(words.count, 1000);
    // The search box reaches from column 280 to 639, wider than the paragraph on both sides, so
    // ink that strays out is found instead of being cut off.
    EXPECT_GE(words.left, static_cast<int>(Layout::paragraph.x));
    // A word is moved down only when a glyph after its end would start past the box, so the last
    // glyph on a line may reach over the edge by up to its own width.
    EXPECT_LT(words.right, static_cast<int>(Layout::paragraph.x + Layout::paragraph.w) + 12);
    EXPECT_GT(words.bottom - words.top, 4 * 20);
    // Right-aligned lines end at the box's right edge.
    const Ink_ right = FindInk(screen, Layout::rightAligned, Cyan, 40);
    EXPECT_GT(right.count, 50);
    // Column 599 is the last in the box, so up to three empty columns are allowed after the last
    // glyph.
    EXPECT_GE(right.right, static_cast<int>(Layout::rightAligned.x + Layout::rightAligned.w) - 4);
    // Even the longer line starts in the right half of the box, which left-aligned text would not
    // do.
    EXPECT_GT(right.left, static_cast<int>(Layout::rightAligned.x + Layout::rightAligned.w / 2));
    // The centred text has as much room on both sides, and above as below.
    const Ink_ centre = FindInk(screen, Layout::centred, Yellow, 40);
    // An assertion, since the gaps below mean nothing when no ink was found.
    ASSERT_GT(centre.count, 50);
    const int leftGap = centre.left - static_cast<int>(Layout::centred.x);
    // The 1 is taken off because the ink's right edge is inclusive: the box ends with column 599,
    // not 600.
    const int rightGap = static_cast<int>(Layout::centred.x + Layout::centred.w) - 1 - centre.right;
    EXPECT_LE(std::abs(leftGap - rightGap), 4) << leftGap << " vs " << rightGap;
    const int topGap = centre.top - static_cast<int>(Layout::centred.y);
    const int bottomGap = static_cast<int>(Layout::centred.y + Layout::centred.h) - 1 - centre.bottom;
    // Which rows hold ink depends on the glyphs that rise or hang, so the vertical allowance is
    // wider than the horizontal one.
    EXPECT_LE(std::abs(topGap - bottomGap), 10) << topGap << " vs " << bottomGap;
    // Right and bottom: two lines in the lower right corner of the box.
    const Ink_ corner = FindInk(screen, Layout::bottomRight, Orange, 40);
    EXPECT_EQ(testScreen->bottomRight->LineCount(), 2u);
    // Both lines have to lie below row 570, the middle of the box.
    EXPECT_GT(corner.top, static_cast<int>(Layout::bottomRight.y + Layout::bottomRight.h / 2));
    EXPECT_GE(corner.bottom, static_cast<int>(Layout::bottomRight.y + Layout::bottomRight.h) - 8);
    EXPECT_GE(corner.right, static_cast<int>(Layout::bottomRight.x + Layout::bottomRight.w) - 4);
    // The button's label is white on the blue button.
    EXPECT_GT(CountFramePixels(screen, 660, 300, 852, 372, White, 40), 60);

    // The screen goes while the OpenGL screen and the assets still exist, so what it holds is
    // released before them.
    GameStateManager::Instance()->Pop(1);
    EXPECT_TRUE(GameStateManager::Instance()->Empty());
}
