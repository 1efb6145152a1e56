#include "core/CameraOrtho.h"
#include "core/Engine.h"
#include "render/Renderer.h"
#include "scene2d/String2D.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Ostrel;
using namespace Ostrel::Graphics2D;

namespace {

// A renderer without a window: layout only needs its size and 2D camera.
class LayoutRenderer : public Renderer {
public:
    f32 GetWidth() override { return 1024.0f; }
    f32 GetHeight() override { return 768.0f; }
    f32 GetAspect() override { return 1024.0f / 768.0f; }
    void ClearDepth() override {}
    void ClearColorBuffer() override {}
    void ClearStencil() override {}
    void Clear() override {}
    void SetResolution(i32, i32, u8) override {}
    void Render3D() override {}
    void Render2D() override {}
    void BeginFrame() override {}
    void Present() override {}
    void SwapBuffers() override {}
};

// The fixture font (line height 10; advances A 6, B 7, a 5, b 5, n 5, backslash 4, space 4;
// kerning A B -2; page 64 x 32) against a 1024 x 768 screen with the GUI camera, where one pixel
// is 1/768 of a world unit.
class String2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        camera_ = new CameraOrtho("ortho", 1024.0f / 768.0f);
        renderer_.camera2D = camera_.Get();
        Engine::Instance().renderer = &renderer_;
        const std::vector<u8> bytes =
            *testsupport::ReadFileBytes(std::string(VELTRUM_FIXTURES) + "/font/layout_font.fnt");
        font_ = new Font();
        ASSERT_TRUE(font_->Load(bytes.data(), static_cast<u32>(bytes.size()), nullptr)) << font_->LastError();
        text_ = new String2D();
        text_->SetFont(font_);
    }
    void TearDown() override
    {
        renderer_.camera2D = nullptr;
        Engine::Instance().renderer = nullptr;
    }

    static f32 World(i32 pixels) { return (static_cast<f32>(pixels) + 0.25f) / 768.0f; }
    static i32 Pixel(f32 world) { return static_cast<i32>(std::lround(world * 768.0f)); }

    // Lays out text with a box given in pixels.
    void LayOut(const char16_t* text, i32 boxWidth = 0, i32 boxHeight = 0, u32 flags = 0)
    {
        text_->SetText(text);
        text_->SetBox(boxWidth ? World(boxWidth) : 0.0f, boxHeight ? World(boxHeight) : 0.0f);
        text_->SetLayoutFlags(flags);
        ASSERT_TRUE(text_->UpdateLayout());
    }

    // Top-left corner of glyph g in pixels.
    i32 GlyphX(u32 g) const { return Pixel(text_->Mesh().Positions()[g * 12]); }
    i32 GlyphY(u32 g) const { return Pixel(text_->Mesh().Positions()[g * 12 + 1]); }
    u32 Glyphs() const { return text_->GlyphVertexCount() / 4; }

    LayoutRenderer renderer_;
    RefPtr<CameraOrtho> camera_;
    RefPtr<Font> font_;
    RefPtr<String2D> text_;
};

struct Line {
    i32 width;
    i32 penY;
    u32 first;
    u32 end;
};

void ExpectLines(const String2D& text, const std::vector<Line>& expected)
{
    ASSERT_EQ(text.LineCount(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const TextLine& line = text.Lines()[i];
        EXPECT_EQ(line.width, expected[i].width) << "line " << i;
        EXPECT_EQ(line.penY, expected[i].penY) << "line " << i;
        EXPECT_EQ(line.firstGlyph, expected[i].first) << "line " << i;
        EXPECT_EQ(line.endGlyph, expected[i].end) << "line " << i;
    }
}

} // namespace

TEST_F(String2DTest, PlacesGlyphQuadsWithOffsetsTextureCoordinatesAndColour)
{
    text_->SetColour({10, 20, 30, 255});
    text_->SetOrigin(World(3), World(4));
    LayOut(u"AB");
    ASSERT_EQ(Glyphs(), 2u);
    const f32* p = text_->Mesh().Positions();
    const f32* t = text_->Mesh().TexCoords();
    // A: 6 x 8 at offset (0, 1) from the pen at (3, 4); corners clockwise from the top-left.
    const i32 corners[4][2] = {{3, 5}, {9, 5}, {9, 13}, {3, 13}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Pixel(p[k * 3]), corners[k][0]) << k;
        EXPECT_EQ(Pixel(p[k * 3 + 1]), corners[k][1]) << k;
        EXPECT_EQ(p[k * 3 + 2], 1.0f);
    }
    // Page 64 x 32 with v counted from the bottom of the flipped texture: A is (0, 0)-(6, 8).
    const f32 uv[4][2] = {{0.0f, 1.0f}, {6.0f / 64, 1.0f}, {6.0f / 64, 1.0f - 8.0f / 32}, {0.0f, 1.0f - 8.0f / 32}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(t[k * 2], uv[k][0]) << k;
        EXPECT_FLOAT_EQ(t[k * 2 + 1], uv[k][1]) << k;
    }
    EXPECT_EQ(text_->Mesh().Colours()[4 * 3 + 2], 30);
    // B: pen 3 + 6 - 2 (kerning A B) plus its x offset 1.
    EXPECT_EQ(GlyphX(1), 8);
    ExpectLines(*text_, {{13, 4, 0, 2}});
    EXPECT_NEAR(text_->TextWidth(), 13.0f / 768, 1e-6);
    EXPECT_NEAR(text_->TextHeight(), 10.0f / 768, 1e-6);
}

TEST_F(String2DTest, KerningPairMovesTheSecondGlyphOnly)
{
    LayOut(u"AB");
    const i32 kerned = GlyphX(1);
    LayOut(u"A?B");  // '?' has no glyph: no pen movement, and (?, B) has no kerning
    EXPECT_EQ(GlyphX(1), kerned + 2);
    EXPECT_EQ(Glyphs(), 2u);
}

TEST_F(String2DTest, LineBreaksFromNewlineAndBackslashN)
{
    const struct {
        const char16_t* text;
        std::vector<Line> lines;
    } cases[] = {
        {u"A\nB", {{6, 0, 0, 1}, {7, 10, 1, 2}}},
        {u"A\\nB", {{6, 0, 0, 1}, {7, 10, 1, 2}}},
        {u"A\n\rB", {{6, 0, 0, 1}, {7, 10, 1, 2}}},       // a control character after a break goes with it
        {u"A\n\nB", {{6, 0, 0, 1}, {7, 10, 1, 2}}},       // and so does a second newline
        {u"A\\n\\nB", {{6, 0, 0, 1}, {0, 10, 1, 1}, {7, 20, 1, 2}}},
        {u"A\tB\\", {{17, 0, 0, 3}}},                     // tab skipped; a lone backslash is a glyph
        {u"\nA", {{0, 0, 0, 0}, {6, 10, 0, 1}}},
    };
    for (const auto& c : cases) {
        LayOut(c.text);
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        ExpectLines(*text_, c.lines);
    }
    LayOut(u"A\\nB");
    EXPECT_EQ(GlyphX(1), -1);  // the pair (A, B) still kerns across the break: 0 - 2 + offset 1
    EXPECT_EQ(GlyphY(1), 11);
}

TEST_F(String2DTest, WrapsAtTheLastSpaceBeforeTheBoxEdge)
{
    LayOut(u"aaa bbb", 25, 100, WrapWords);
    ExpectLines(*text_, {{15, 0, 0, 3}, {15, 10, 3, 7}});
    EXPECT_EQ(Glyphs(), 7u);
    for (u32 g = 4; g < 7; ++g) {
        EXPECT_EQ(GlyphX(g), static_cast<i32>(g - 4) * 5) << g;
        EXPECT_EQ(GlyphY(g), 10 + 1) << g;
    }
    EXPECT_NEAR(text_->TextHeight(), 20.0f / 768, 1e-6);

    LayOut(u" bbb", 8, 100, WrapWords);  // a space at the line start is a break candidate too
    ExpectLines(*text_, {{0, 0, 0, 0}, {15, 10, 0, 4}});
    EXPECT_EQ(GlyphX(1), 0);
}

TEST_F(String2DTest, WrapThatNeedsAnotherLineThanTheBoxHoldsTruncatesAtTheSpace)
{
    LayOut(u"aaa bbb", 25, 10, WrapWords);
    ExpectLines(*text_, {{15, 0, 0, 3}});
    EXPECT_EQ(text_->GlyphVertexCount(), 12u);
    EXPECT_EQ(text_->Mesh().VertexCount(), 12u);
    EXPECT_EQ(text_->Mesh().requestedVertexCount, 12u);

    LayOut(u"aaa", 25, 5, WrapWords);  // not even one line fits: nothing is placed
    EXPECT_EQ(Glyphs(), 0u);
    EXPECT_EQ(text_->LineCount(), 0u);
}

TEST_F(String2DTest, WithoutWrappingTheRestOfAnOverlongLineIsCutAndNoLineIsRecorded)
{
    LayOut(u"AAAA", 10, 0, 0);
    EXPECT_EQ(Glyphs(), 2u);  // placed while the advances so far stay within 10 pixels
    EXPECT_EQ(text_->LineCount(), 0u);
    EXPECT_EQ(text_->TextWidth(), 0.0f);
    EXPECT_EQ(text_->TextHeight(), 0.0f);
}

TEST_F(String2DTest, HorizontalAlignmentInTheBox)
{
    const struct {
        const char16_t* text;
        i32 box;
        u32 flags;
        i32 firstX;
    } cases[] = {
        {u"AB", 20, CentreHorizontally, 3},                  // (20 - 13) / 2
        {u"AB", 20, AlignRight, 7},
        {u"AB", 20, AlignRight | CentreHorizontally, 3},     // centring wins
        {u"AB", 20, AlignLeftFlag | AlignTopFlag, 0},        // bits without effect
        {u"AAAA", 14, WrapWords | CentreHorizontally, -5},   // 10 wider than the box
        {u"AAAA", 14, WrapWords | AlignRight, 0},            // a wider line stays
    };
    for (const auto& c : cases) {
        LayOut(c.text, c.box, 100, c.flags);
        EXPECT_EQ(GlyphX(0), c.firstX) << "flags " << c.flags << " box " << c.box;
    }
    LayOut(u"A\nAB", 20, 0, CentreHorizontally);  // each line on its own
    EXPECT_EQ(GlyphX(0), 7);
    EXPECT_EQ(GlyphX(1), 3);
}

TEST_F(String2DTest, VerticalAlignmentInTheBox)
{
    const struct {
        u32 flags;
        i32 boxHeight;
        i32 firstY;
    } cases[] = {
        {AlignBottom, 20, 1 - 10},       // three lines in a box two lines high: up by one line
        {CentreVertically, 20, 1 - 5},
        {CentreVertically | AlignBottom, 50, 1 + 10},
        {AlignBottom, 50, 1 + 20},
        {0, 50, 1},
    };
    for (const auto& c : cases) {
        LayOut(u"A\nA\nA", 50, c.boxHeight, c.flags);
        EXPECT_EQ(GlyphY(0), c.firstY) << "flags " << c.flags;
        EXPECT_EQ(GlyphY(2), c.firstY + 20) << "flags " << c.flags;
    }
}

TEST_F(String2DTest, SettersMarkTheLayoutOnlyWhenSomethingChanged)
{
    LayOut(u"ab");
    EXPECT_FALSE(text_->IsLayoutDirty());
    text_->SetText(u"ab");
    text_->SetFont(font_);
    text_->SetColour({0, 0, 0, 255});
    EXPECT_FALSE(text_->IsLayoutDirty());
    text_->SetColour({1, 0, 0, 255});
    EXPECT_TRUE(text_->IsLayoutDirty());
    LayOut(u"ab");
    text_->SetBox(0.0f, 0.0f);  // box, origin and flags always mark it
    EXPECT_TRUE(text_->IsLayoutDirty());

    LayOut(u"ab");
    text_->SetText(u"");
    EXPECT_EQ(text_->Length(), 0u);
    EXPECT_EQ(text_->Mesh().VertexCount(), 0u);
    EXPECT_FALSE(text_->UpdateLayout());
    text_->SetText(u"ab");  // the same text as before the empty one is laid out again
    EXPECT_TRUE(text_->IsLayoutDirty());
    ASSERT_TRUE(text_->UpdateLayout());
    EXPECT_EQ(Glyphs(), 2u);
}

TEST_F(String2DTest, NoFontOrNoCameraLeavesTheGlyphsAsTheyWere)
{
    LayOut(u"ab");
    renderer_.camera2D = nullptr;
    text_->SetText(u"abab");
    EXPECT_FALSE(text_->UpdateLayout());
    EXPECT_EQ(text_->Mesh().VertexCount(), 8u);
    renderer_.camera2D = camera_.Get();
    text_->SetFont(nullptr);
    EXPECT_FALSE(text_->UpdateLayout());
    EXPECT_EQ(text_->Mesh().VertexCount(), 8u);
    EXPECT_TRUE(text_->IsLayoutDirty());
}

TEST_F(String2DTest, RandomTextsBoxesAndFlagsStayInsideTheMesh)
{
    const char16_t alphabet[] = u"ABabn\\ \n\t?\r";
    const u32 flagChoices[] = {0, 1, 2, 9, 16, 17, 32, 33, 128, 144, 256, 288, 0xFFFFFFFFu};
    std::mt19937 random(4242);
    for (int round = 0; round < 2000; ++round) {
        std::u16string text(1 + random() % 40, u'A');
        for (char16_t& c : text)
            c = alphabet[random() % (sizeof alphabet / sizeof alphabet[0] - 1)];
        const i32 boxWidth = static_cast<i32>(random() % 60) - 5;
        const i32 boxHeight = static_cast<i32>(random() % 60) - 5;
        text_->SetText(text.c_str());
        text_->SetBox(boxWidth / 768.0f, boxHeight / 768.0f);
        text_->SetOrigin(static_cast<f32>(random() % 20) / 768.0f, 0.0f);
        text_->SetLayoutFlags(flagChoices[random() % std::size(flagChoices)]);
        ASSERT_TRUE(text_->UpdateLayout());
        const VertexPositionColorTexture_MemoryBuffer& mesh = text_->Mesh();
        EXPECT_LE(mesh.VertexCount(), mesh.Capacity());
        EXPECT_LE(text_->GlyphVertexCount(), 4 * text.size());
        for (const TextLine& line : text_->Lines()) {
            EXPECT_LE(line.firstGlyph, line.endGlyph);
            EXPECT_LE(line.endGlyph, text.size());
        }
    }
}
