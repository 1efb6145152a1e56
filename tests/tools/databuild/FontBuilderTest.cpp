/*
 * Follows a font from typeface to game file: RasteriseFont draws the glyphs, MakeBitmapFont lays
 * them out on a page, and BuildFonts does both for the project's fonts. The fixture tests read the
 * built files back through the engine's own reader and compare the tables with the decoded page
 * picture. The remaining tests call the stages one by one with a system typeface, to check which
 * characters are taken, which input is refused and how outlines are drawn.
 */
#include "databuild/BitmapFontWriter.h"
#include "databuild/BuildError.h"
#include "databuild/FontRasteriser.h"
#include "databuild/FontsStep.h"
#include "scene2d/FontFileReader.h"
#include "support/ImageDecoding.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace databuild;

namespace {

const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";
// A typeface of the system, not of the project: the FontBuilderTest cases that draw glyphs need it
// installed at this path.
const std::string DejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Builds the project's fonts once for all tests of the suite, since drawing them for each test
// would repeat the same work. The tests share this one output and must only read it.
class BuiltFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        output_ = new OutputSet();
        BuildFonts(BuildContext(Sources), *output_);
    }
    static void TearDownTestSuite()
    {
        delete output_;
        output_ = nullptr;
    }

    static Ostrel::FontFileContents Read(const std::string& file)
    {
        const std::vector<u8>* bytes = output_->Find(file);
        Ostrel::FontFileContents font;
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so a missing or unreadable
        // file is noted as a failure and the font comes back without its contents. Callers then
        // fail on their own lookups.
        EXPECT_NE(bytes, nullptr) << file;
        if (bytes) {
            EXPECT_TRUE(Ostrel::ReadFontFile(bytes->data(), bytes->size(), font, error)) << file << ": " << error;
        }
        return font;
    }

    static inline OutputSet* output_ = nullptr;
};

} // namespace

TEST_F(BuiltFonts, BothFontsCoverLatin1AndTheTypographicSigns)
{
    for (const std::string file : {"font/veravur_font.fnt", "font/second_font.fnt"}) {
        const Ostrel::FontFileContents font = Read(file);
        // The signs outside Latin-1 are listed singly; the loops add the printable ASCII range and
        // the upper half of Latin-1, leaving out the control codes 0x7F to 0x9F between them.
        std::vector<u16> wanted = {0x2122, 0x2018, 0x2019, 0x201C, 0x201D, 0x201E, 0x2013, 0x2014, 0x2026};
        for (u16 c = 0x20; c <= 0x7E; ++c)
            wanted.push_back(c);
        for (u16 c = 0xA0; c <= 0xFF; ++c)
            wanted.push_back(c);
        for (u16 c : wanted)
            EXPECT_EQ(font.tables.glyphs.count(c), 1u) << file << " lacks " << c;
        EXPECT_GE(font.tables.lineHeight, 18) << file;
        EXPECT_LE(font.tables.lineHeight, 26) << file;
        EXPECT_LT(font.tables.base, font.tables.lineHeight) << file;
        // Both pairs must be present as well as negative: at() throws when the font has no kerning
        // for them.
        EXPECT_LT(font.tables.kerning.at('A').at('V'), 0) << file;
        EXPECT_LT(font.tables.kerning.at('T').at('o'), 0) << file;
        // Kerning is keyed by 8 bits, so only pairs within Latin-1 may be written.
        for (const auto& [first, row] : font.tables.kerning)
            for (const auto& [second, amount] : row)
                EXPECT_TRUE(first <= 0xFF && second <= 0xFF && amount != 0) << first << " " << second;
    }
}

TEST_F(BuiltFonts, EachFontHasOnePageWithItsGlyphsOnIt)
{
    for (const std::string file : {"font/veravur_font.fnt", "font/second_font.fnt"}) {
        const Ostrel::FontFileContents font = Read(file);
        // The page is looked up by the name the font file gives, so this also proves that the two
        // files agree on it.
        ASSERT_EQ(font.pageFiles.size(), 1u) << file;
        const std::vector<u8>* png = output_->Find(font.pageFiles[0]);
        ASSERT_NE(png, nullptr) << font.pageFiles[0];
        const testsupport::DecodedImage page = testsupport::DecodeImage(*png);
        EXPECT_EQ(page.width, font.tables.scaleWidth) << file;
        EXPECT_EQ(page.height, font.tables.scaleHeight) << file;
        for (char16_t c : std::u16string(u"AWgj\u00C9\u2122")) {
            const Ostrel::FontGlyph& glyph = font.tables.glyphs.at(c);
            ASSERT_GT(glyph.width, 0) << file << " " << static_cast<int>(c);
            // Counts the pixels more than half opaque inside the glyph's box. More than an eighth
            // must be, so a box of 8 x 16 needs at least 17; a box pointing at an empty part of
            // the page would fail.
            int covered = 0;
            for (int y = glyph.y; y < glyph.y + glyph.height; ++y)
                for (int x = glyph.x; x < glyph.x + glyph.width; ++x)
                    covered += page.Alpha(x, y) > 128 ? 1 : 0;
            EXPECT_GT(covered, glyph.width * glyph.height / 8) << file << " " << static_cast<int>(c);
            // The padding around the glyph is left clear.
            EXPECT_EQ(page.Alpha(glyph.x - 1, glyph.y + glyph.height / 2), 0) << file;
        }
        // A space has nothing to draw but must still move the pen.
        EXPECT_EQ(font.tables.glyphs.at(' ').width, 0) << file;
        EXPECT_GT(font.tables.glyphs.at(' ').xAdvance, 0) << file;
    }
}

TEST(FontBuilderTest, TakesTheCharactersOfTheLanguageTextsTheFaceHas)
{
    testsupport::TempFolder source;
    std::filesystem::create_directories(source / "lang/rus");
    testsupport::WriteFileText(source / "lang/rus/texts.clng",
                               "<texts><textgroup id=\"1\" count=\"1\"><text id=\"0\">\xD0\x9F\xD1\x80\xD0\xB8 "
                               "\xE4\xB8\x80</text></textgroup></texts>");  // "При" and a CJK character
    const std::vector<u32> extra = LanguageCharacters(BuildContext(source.Path()));
    // Both characters are reported, since LanguageCharacters goes by the texts alone. Whether the
    // typeface can draw them is decided later by RasteriseFont.
    EXPECT_NE(std::find(extra.begin(), extra.end(), 0x41Fu), extra.end());
    EXPECT_NE(std::find(extra.begin(), extra.end(), 0x4E00u), extra.end());

    // The fourth member lists the characters the font must have, the fifth those it takes if the
    // typeface has them. A gap in the fifth is passed over, while the same gap in the fourth is an
    // error.
    RasterRequest request{DejaVu, 12, 0, {'A'}, extra};
    const RasterFont font = RasteriseFont(request);
    auto has = [&font](u32 c) {
        return std::any_of(font.glyphs.begin(), font.glyphs.end(), [c](const RasterGlyph& g) { return g.id == c; });
    };
    EXPECT_TRUE(has(0x41F));
    EXPECT_FALSE(has(0x4E00)) << "DejaVu has no CJK glyphs; they are left out";
    // A missing source folder counts as having no texts and is not an error.
    EXPECT_TRUE(LanguageCharacters(BuildContext(Sources + "/no such folder")).empty());
}

TEST(FontBuilderTest, RefusesWhatTheFontLayoutCannotHold)
{
    EXPECT_THROW(RasteriseFont({DejaVu, 12, 0, {0x4E00}, {}}), BuildError);  // a required glyph is missing
    EXPECT_THROW(RasteriseFont({"/no/such/face.ttf", 12, 0, {'A'}, {}}), BuildError);
    EXPECT_THROW(BaseCharacters("chars 2122 zz\n", "font/fonts.txt"), BuildError);
    EXPECT_THROW(BaseCharacters("chars 1F600\n", "font/fonts.txt"), BuildError);  // beyond 16 bits

    RasterFont font = RasteriseFont({DejaVu, 12, 0, {'A', 'V'}, {}});
    // The untouched font is accepted first, so the refusal that follows is due to the changed
    // offset alone.
    EXPECT_NO_THROW(MakeBitmapFont(font, "font/x_0.png", 2));
    font.glyphs[0].xOffset = 200;
    EXPECT_THROW(MakeBitmapFont(font, "font/x_0.png", 2), BuildError);
    // A new font is needed, because the one above would be refused for its offset before or
    // instead of its kerning.
    RasterFont huge = RasteriseFont({DejaVu, 12, 0, {'A'}, {}});
    huge.kerning.push_back({'A', 'A', -300});
    EXPECT_THROW(MakeBitmapFont(huge, "font/x_0.png", 2), BuildError);
}

TEST(FontBuilderTest, OutlinedGlyphsAreWhiteOverADarkHalo)
{
    // The third value is the outline's width in pixels. One pixel on each side makes the picture 2
    // wider and 2 higher and moves its start 1 to the left. The advance stays the same, so
    // outlined text runs exactly as long as plain text.
    const RasterFont plain = RasteriseFont({DejaVu, 16, 0, {'I'}, {}});
    const RasterFont outlined = RasteriseFont({DejaVu, 16, 1, {'I'}, {}});
    const Canvas& a = plain.glyphs[0].picture;
    const Canvas& b = outlined.glyphs[0].picture;
    EXPECT_EQ(b.Width(), a.Width() + 2);
    EXPECT_EQ(b.Height(), a.Height() + 2);
    EXPECT_EQ(outlined.glyphs[0].xOffset, plain.glyphs[0].xOffset - 1);
    EXPECT_EQ(outlined.glyphs[0].xAdvance, plain.glyphs[0].xAdvance);
    // The middle of the picture falls inside the stem of the I, where the white glyph must cover
    // the halo completely.
    const Rgba centre = b.Get(b.Width() / 2, b.Height() / 2);
    EXPECT_EQ(centre, (Rgba{255, 255, 255, 255}));
    const Rgba edge = b.Get(0, b.Height() / 2);  // left of the stem: the halo
    EXPECT_LT(edge[0], 80);
    EXPECT_GT(edge[3], 64);
}
