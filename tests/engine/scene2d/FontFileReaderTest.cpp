/*
 * Checks the reader that turns an XML font description into glyph, kerning and page tables, or
 * refuses it with an error text. Helpers assemble small documents around one glyph of 6 x 8, so a
 * test states just the attributes it cares about. Two rules run through the tests: a glyph must
 * lie inside the page, while other numbers are cut to the width of their field. The last tests
 * read a font file from the fixtures, first whole and then cut short or altered at random.
 */
#include "scene2d/FontFileReader.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace Ostrel;

namespace {

bool ReadText(const std::string& text, FontFileContents& out, std::string& error)
{
    return ReadFontFile(reinterpret_cast<const u8*>(text.data()), text.size(), out, error);
}

// A font document: a "common" line for a 256 x 256 page and the given elements.
std::string Font(const std::string& body)
{
    return "<font><common lineHeight=\"20\" base=\"16\" scaleW=\"256\" scaleH=\"256\"/>" + body + "</font>";
}

// The glyph is 6 x 8 at y = 2, so on the 256-wide page of the common line the largest x that fits
// is 250. Further attributes go in through extra.
std::string Char(int id, int x, const std::string& extra = "")
{
    return "<char id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) +
           "\" y=\"2\" width=\"6\" height=\"8\" " + extra + "/>";
}

std::vector<u8> Fixture()
{
    return *testsupport::ReadFileBytes(std::string(VELTRUM_FIXTURES) + "/font/layout_font.fnt");
}

} // namespace

TEST(FontFileReaderTest, ReadsHeaderGlyphsKerningAndPages)
{
    FontFileContents font;
    std::string error;
    ASSERT_TRUE(ReadText(Font("<pages><page id=\"0\" file=\"font/a_0.png\"/><page id=\"1\" file=\"font/a_1.png\"/>"
                              "</pages>" +
                              Char(65, 10, "xoffset=\"-2\" yoffset=\"3\" xadvance=\"9\"") +
                              "<kerning first=\"65\" second=\"86\" amount=\"-1\"/>"),
                         font, error))
        << error;
    EXPECT_EQ(font.tables.lineHeight, 20);
    EXPECT_EQ(font.tables.base, 16);
    EXPECT_EQ(font.tables.scaleWidth, 256);
    EXPECT_EQ(font.tables.scaleHeight, 256);
    EXPECT_EQ(font.pageFiles, (std::vector<std::string>{"font/a_0.png", "font/a_1.png"}));
    // A missing glyph ends the test here, before the lookup by key below would throw.
    ASSERT_EQ(font.tables.glyphs.count(65), 1u);
    const FontGlyph& a = font.tables.glyphs.at(65);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 2);
    EXPECT_EQ(a.width, 6);
    EXPECT_EQ(a.height, 8);
    EXPECT_EQ(a.xOffset, -2);
    EXPECT_EQ(a.yOffset, 3);
    EXPECT_EQ(a.xAdvance, 9);
    EXPECT_EQ(font.tables.kerning.at(65).at(86), -1);
}

TEST(FontFileReaderTest, CutsValuesAndKeysAsTheLayoutDefines)
{
    FontFileContents font;
    std::string error;
    // Character 66 and the pair 65, 66 are given twice with different values, because glyphs and
    // kerning settle duplicates in opposite ways: the first glyph record stays, the last amount
    // stays. 300 keeps its low 8 bits, 300 - 256 = 44, and 321 is 256 + 65, so that kerning entry
    // lands under 65.
    ASSERT_TRUE(ReadText(Font(Char(66, 0, "xadvance=\"300\"") + Char(66, 50, "xadvance=\"7\"") +
                              "<kerning first=\"65\" second=\"66\" amount=\"-1\"/>"
                              "<kerning first=\"65\" second=\"66\" amount=\"-3\"/>"
                              "<kerning first=\"321\" second=\"65\" amount=\"-4\"/>"),
                         font, error))
        << error;
    EXPECT_EQ(font.tables.glyphs.at(66).xAdvance, 44) << "300 cut to 8 bits";
    EXPECT_EQ(font.tables.glyphs.at(66).x, 0) << "the first record of a character stays";
    EXPECT_EQ(font.tables.kerning.at(65).at(66), -3) << "the last amount of a pair stays";
    EXPECT_EQ(font.tables.kerning.at(65).at(65), -4) << "kerning keys are the low 8 bits: 0x141 -> 0x41";
    EXPECT_TRUE(font.pageFiles.empty());
}

TEST(FontFileReaderTest, RejectsMalformedFilesAndGlyphsOutsideThePage)
{
    // Each reason is just a piece of the error text, so the rest of the wording may change freely.
    // The short document ends right after scaleH=, in the middle of a tag. At x = 251 the glyph
    // would end at 257, and at y = 250 it would end at 258, both past 256. The glyph 300 wide
    // would fit the page of 4096, so there the refusal is about the width's own field. Without a
    // common line no page size is given, and the glyph is refused.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "XML"},
        {"cut short", Font(Char(65, 0)).substr(0, 60), "XML"},
        {"not a number", Font("<char id=\"6x5\"/>"), "not an integer"},
        {"character beyond 16 bits", Font(Char(65536, 0)), "16-bit"},
        {"negative id", Font(Char(-1, 0)), "16-bit"},
        {"right of the page", Font(Char(65, 251)), "not inside"},
        {"negative x", Font(Char(65, -1)), "not inside"},
        {"below the page", Font("<char id=\"65\" x=\"0\" y=\"250\" width=\"6\" height=\"8\"/>"), "not inside"},
        {"too wide for its field", "<font><common scaleW=\"4096\" scaleH=\"64\"/><char id=\"65\" width=\"300\" height=\"8\"/></font>",
         "not inside"},
        {"glyph without a page size", "<font>" + Char(65, 0) + "</font>", "not inside"},
    };
    for (const auto& c : cases) {
        FontFileContents font;
        std::string error;
        EXPECT_FALSE(ReadText(c.text, font, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// The numbers at the ends of the 64- and 32-bit ranges, and just past the 64-bit one, in every
// attribute: a glyph field that is checked against the page is refused without its check
// overflowing, one that is only cut to its width is kept cut, one past 64 bits is refused.
TEST(FontFileReaderTest, ExtremeNumbersInEveryAttributeAreCutOrRefused)
{
    const std::string max64 = "9223372036854775807", min64 = "-9223372036854775808";
    const std::string max32 = "2147483647", min32 = "-2147483648", past64 = "9223372036854775808";
    // The small numbers sit on either side of the page limit: x 250 + 6, y 248 + 8, width 10 + 246
    // and height 2 + 254 all come to exactly 256, and one more is refused. The x built from the
    // first 18 digits of past64 and 99 has 20 digits, which puts it below the 64-bit minimum.
    const struct {
        const char* attribute;
        std::string value;
        bool accepted;
        const char* reason = nullptr; // what the refusal names, when not the value
    } cases[] = {
        // A 6 x 8 glyph at (10, 2) on a 256 x 256 page.
        {"x", max64, false}, {"x", min64, false}, {"x", max32, false}, {"x", "250", true}, {"x", "251", false},
        {"y", max64, false}, {"y", min32, false}, {"y", "248", true}, {"y", "249", false},
        {"width", max64, false}, {"width", min64, false}, {"width", "246", true}, {"width", "247", false},
        {"height", max64, false}, {"height", min64, false}, {"height", "254", true}, {"height", "255", false},
        {"id", max64, false}, {"id", min64, false}, {"id", "65535", true}, {"id", "65536", false},
        {"xoffset", max64, true}, {"yoffset", min64, true}, {"xadvance", max32, true}, {"xadvance", past64, false},
        {"x", past64, false}, {"x", "-" + past64.substr(0, 18) + "99", false},
        // The page's size and the line, cut to their widths: 2^63 - 1 keeps 0xFFFF, 65536 keeps 0.
        {"scaleW", max64, true}, {"scaleH", min64, false, "256 x 0 page"},
        {"scaleW", "65536", false, "0 x 256 page"}, {"lineHeight", max64, true},
        {"base", min64, true},
        {"first", max64, true}, {"second", min64, true}, {"amount", max32, true}, {"amount", past64, false},
    };
    // Every case starts from the same good document and replaces one attribute, so a refusal can
    // be put down to that value alone.
    for (const auto& c : cases) {
        std::map<std::string, std::string> values = {
            {"lineHeight", "20"}, {"base", "16"}, {"scaleW", "256"}, {"scaleH", "256"}, {"id", "65"}, {"x", "10"},
            {"y", "2"}, {"width", "6"}, {"height", "8"}, {"xoffset", "0"}, {"yoffset", "0"}, {"xadvance", "7"},
            {"first", "65"}, {"second", "66"}, {"amount", "-1"}};
        values[c.attribute] = c.value;
        std::string text = "<font><common";
        // Writes the named attributes from the map, which must already hold the case's value. A
        // name that is not in the map would come out as an empty attribute.
        const auto add = [&](std::initializer_list<const char*> names) {
            for (const char* name : names)
                text += std::string(" ") + name + "=\"" + values[name] + "\"";
        };
        add({"lineHeight", "base", "scaleW", "scaleH"});
        text += "/><char";
        add({"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"});
        text += "/><kerning";
        add({"first", "second", "amount"});
        text += "/></font>";
        FontFileContents font;
        std::string error;
        EXPECT_EQ(ReadText(text, font, error), c.accepted) << c.attribute << "=" << c.value << ": " << error;
        if (!c.accepted) {
            // Unless the case names another reason, the error must quote the offending number as
            // it was written. The page size cases are the exception: the number itself is cut
            // without complaint, and the glyph is then refused against the resulting page, such as
            // 256 x 0.
            EXPECT_NE(error.find(c.reason ? c.reason : c.value), std::string::npos) << c.attribute << ": " << error;
        }
    }
}

TEST(FontFileReaderTest, ReadsTheLayoutFixture)
{
    const std::vector<u8> bytes = Fixture();
    FontFileContents font;
    std::string error;
    ASSERT_TRUE(ReadFontFile(bytes.data(), bytes.size(), font, error)) << error;
    EXPECT_EQ(font.tables.glyphs.size(), 7u);
    EXPECT_EQ(font.tables.kerning.at('A').at('B'), -2);
}

TEST(FontFileReaderTest, TruncatedAndMutatedFilesAreRejectedWithoutCrashing)
{
    const std::vector<u8> whole = Fixture();
    // Every proper prefix of the fixture is tried, starting with no bytes at all. The whole file
    // is left to the test above.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<u8> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        FontFileContents font;
        std::string error;
        // Whitespace or a comment may follow the root element; anything shorter is cut XML.
        if (!ReadFontFile(cut.data(), cut.size(), font, error)) {
            EXPECT_FALSE(error.empty()) << length;
        } else {
            // The 7 is the length of the closing tag, so a prefix may be accepted only if it holds
            // that tag to its last character.
            EXPECT_GE(length, std::string(whole.begin(), whole.end()).rfind("</font>") + 7) << length;
        }
    }
    // The fixed seed gives the same series of changed files on every run, so a failure can be
    // repeated.
    std::mt19937 random(77031);
    for (int round = 0; round < 2000; ++round) {
        std::vector<u8> bytes = whole;
        const int changes = 1 + static_cast<int>(random() % 8);
        // In every third round the new byte may have any value. In the others it is one of 16
        // characters that XML markup and numbers are made of, which keeps more of the files
        // well-formed enough to get past the XML parser and reach the number checks.
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] = round % 3 == 0 ? static_cast<u8>(random()) : "<>\"=/-0123456789"[random() % 16];
        // The new length runs from 0 up to the full size, hence the + 1, so some files are altered
        // without being cut.
        bytes.resize(random() % (bytes.size() + 1));
        FontFileContents font;
        std::string error;
        if (ReadFontFile(bytes.data(), bytes.size(), font, error)) {
            // A changed file may still be a valid font, so acceptance is no failure. What must
            // hold then is that no glyph reaches outside the page, as drawing code would otherwise
            // read beyond the picture.
            for (const auto& [id, glyph] : font.tables.glyphs) {
                EXPECT_LE(glyph.x + glyph.width, font.tables.scaleWidth) << id;
                EXPECT_LE(glyph.y + glyph.height, font.tables.scaleHeight) << id;
            }
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}
