/*
 * Loads groups of texts from XML and checks the sixteen-bit strings that come back for a group and
 * an index. Load hands a string to the dictionary under the name test.clng, which then heads the
 * error messages, while LoadFile builds a path from the current language and reads it through a
 * file system. A dictionary lives through several loads: an accepted file replaces groups with the
 * same id, and a refused one leaves everything as it was.
 */
#include "core/TextDictionary.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using Ostrel::TextDictionary;

namespace {

bool Load(TextDictionary& dictionary, const std::string& xml)
{
    return dictionary.LoadFromMemory(xml.data(), xml.size(), "test.clng");
}

// Null (no such group, or an index past the count) and the empty text (a slot the file left out)
// mean different things, so null is turned into a visible marker. A u16string must not be built
// from null anyway.
std::u16string TextOf(const TextDictionary& dictionary, u32 group, u32 index)
{
    const char16_t* text = dictionary.GetText(group, index);
    return text ? std::u16string(text) : u"<null>";
}

// Group 0 has five slots and fills 0 and 3, group 11 has two and fills 1, so there are gaps both
// among the slots and among the group ids.
const std::string kTwoGroups = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<language>\n"
                               "  <textgroup id=\"0\" count=\"5\">\n"
                               "    <text id=\"0\">New game</text>\n"
                               "    <text id=\"3\">Options</text>\n"
                               "  </textgroup>\n"
                               "  <textgroup id=\"11\" count=\"2\"><text id=\"1\">%d B.C.</text></textgroup>\n"
                               "</language>\n";

} // namespace

TEST(TextDictionaryTest, SlotsTheFileLeavesOutAreEmptyAndIndicesPastTheCountAreNull)
{
    TextDictionary dictionary;
    ASSERT_TRUE(Load(dictionary, kTwoGroups)) << dictionary.LastError();
    EXPECT_EQ(dictionary.GroupSize(0), 5u);
    EXPECT_EQ(TextOf(dictionary, 0, 0), u"New game");
    EXPECT_EQ(TextOf(dictionary, 0, 1), u"");
    EXPECT_EQ(TextOf(dictionary, 0, 3), u"Options");
    // The count is 5, so the slots are 0 to 4 and 5 is the first index past them.
    EXPECT_EQ(dictionary.GetText(0, 5), nullptr);
    EXPECT_EQ(TextOf(dictionary, 11, 1), u"%d B.C.");
    EXPECT_EQ(dictionary.GetText(7, 0), nullptr) << "a group no file defines";
    EXPECT_EQ(dictionary.GroupSize(7), 0u);
    EXPECT_TRUE(dictionary.LastError().empty());
}

TEST(TextDictionaryTest, ALaterGroupWithTheSameIdReplacesTheWholeGroup)
{
    TextDictionary dictionary;
    ASSERT_TRUE(Load(dictionary, kTwoGroups));
    ASSERT_TRUE(Load(dictionary, "<a><textgroup id=\"0\" count=\"2\"><text id=\"1\">Load</text></textgroup></a>"));
    EXPECT_EQ(dictionary.GroupSize(0), 2u);
    // Replaced, not merged: slot 0 held "New game" before, and the new file gives a text for slot
    // 1 only.
    EXPECT_EQ(TextOf(dictionary, 0, 0), u"") << "the old group's texts are gone";
    EXPECT_EQ(TextOf(dictionary, 0, 1), u"Load");
    EXPECT_EQ(TextOf(dictionary, 11, 1), u"%d B.C.") << "other groups stay";

    // Within one file too, and at any depth.
    ASSERT_TRUE(Load(dictionary, "<a><b><textgroup id=\"4\" count=\"1\"><text id=\"0\">x</text></textgroup></b>"
                                 "<textgroup id=\"4\" count=\"3\"/></a>"));
    // The second group 4 holds no text at all and still replaces the first, leaving three empty
    // slots.
    EXPECT_EQ(dictionary.GroupSize(4), 3u);
    EXPECT_EQ(TextOf(dictionary, 4, 0), u"");
}

TEST(TextDictionaryTest, TextsArriveAsSixteenBitCharacters)
{
    TextDictionary dictionary;
    // "Zürich – ok" with a two-byte ü and a three-byte en dash, entities, spaces at the ends, a
    // line break, a text of one space, and an element inside a text.
    ASSERT_TRUE(Load(dictionary, "<l><textgroup id=\"2\" count=\"5\">"
                                 "<text id=\"0\">Z\xC3\xBCrich \xE2\x80\x93 ok</text>"
                                 "<text id=\"1\">a &amp; b &lt;c&gt;</text>"
                                 "<text id=\"2\"> two\nlines </text>"
                                 "<text id=\"3\"> </text>"
                                 "<text id=\"4\"><b>bold</b></text>"
                                 "</textgroup></l>"))
        << dictionary.LastError();
    // C3 BC decodes to (0x03 << 6) | 0x3C = 0xFC, and E2 80 93 to (0x2 << 12) | 0x13 = 0x2013, so
    // each becomes a single sixteen-bit unit.
    EXPECT_EQ(TextOf(dictionary, 2, 0), u"Z\u00FCrich \u2013 ok");
    EXPECT_EQ(TextOf(dictionary, 2, 1), u"a & b <c>");
    EXPECT_EQ(TextOf(dictionary, 2, 2), u" two\nlines ");
    // A text made of white space alone is kept; it must not be dropped as layout between elements.
    EXPECT_EQ(TextOf(dictionary, 2, 3), u" ");
    // Characters inside a nested element belong to the text around it, and the tags leave no
    // trace.
    EXPECT_EQ(TextOf(dictionary, 2, 4), u"bold");
}

TEST(TextDictionaryTest, FilesAreFoundInTheLanguageFolder)
{
    TextDictionary dictionary;
    // Language 2 is in force before any SetLanguage call, and its folder is en.
    EXPECT_EQ(dictionary.Language(), 2u);
    // With false the path has no language folder, so the current language makes no difference to
    // it.
    EXPECT_EQ(dictionary.FilePath("buttons", false), "lang/buttons.clng");
    EXPECT_EQ(dictionary.FilePath("buttons", true), "lang/en/buttons.clng");
    dictionary.SetLanguage(12);
    EXPECT_EQ(dictionary.FilePath("menu", true), "lang/chn_simp/menu.clng");
    dictionary.SetLanguage(200);
    EXPECT_EQ(dictionary.FilePath("menu", true), "lang/ERROR/menu.clng") << "an unknown language reads nothing";

    testsupport::MemoryFilesystem files;
    files.AddFile("lang/en/buttons.clng", kTwoGroups);
    // Back from the unknown language 200 set above, whose path would not lead to the added file.
    dictionary.SetLanguage(2);
    EXPECT_TRUE(dictionary.LoadFile(files, "buttons", true));
    EXPECT_EQ(TextOf(dictionary, 0, 3), u"Options");

    dictionary.SetLanguage(3);
    EXPECT_FALSE(dictionary.LoadFile(files, "buttons", true)) << "no French file";
    // The message starts with the full path, which shows the language folder that was searched.
    EXPECT_EQ(dictionary.LastError(), "lang/fr/buttons.clng: cannot be read");
    EXPECT_EQ(TextOf(dictionary, 0, 3), u"Options") << "a missing file changes nothing";
}

TEST(TextDictionaryTest, UnloadingFreesOneGroupAndClearFreesAll)
{
    TextDictionary dictionary;
    ASSERT_TRUE(Load(dictionary, kTwoGroups));
    dictionary.UnloadGroup(0);
    // Group 99 was never loaded; unloading it does nothing.
    dictionary.UnloadGroup(99);
    EXPECT_EQ(dictionary.GetText(0, 0), nullptr);
    EXPECT_EQ(dictionary.GroupSize(0), 0u);
    // Group 11 outlives the unloading of group 0, and it takes Clear to remove it.
    EXPECT_NE(dictionary.GetText(11, 1), nullptr);
    dictionary.Clear();
    EXPECT_FALSE(dictionary.HasGroup(11));
}

// Every malformed file is refused whole with a reason, and what was loaded before stays.
TEST(TextDictionaryTest, MalformedFilesAreRejectedWholeWithTheReason)
{
    // name labels the case in failure messages; reason is a piece of the expected error text, not
    // all of it.
    struct Case {
        const char* name;
        std::string xml;
        const char* reason;
    };
    // Id 1 does not occur in kTwoGroups, so a group 1 found after a refused load could only come
    // from the refused file.
    const std::string group = "<textgroup id=\"1\" count=\"3\">";
    // Several cases sit right at a limit: 4294967296 is 2^32, 65537 is one more than the slots
    // allowed, and text id 3 equals the count. In the UTF-8 cases, C3 needs a continuation byte
    // after it and gets "(", while A9 is a continuation byte with no lead byte before it.
    const Case cases[] = {
        {"not XML", "hello", "No document element"},
        {"cut short", kTwoGroups.substr(0, kTwoGroups.size() / 2), "at byte"},
        {"unclosed text", "<a>" + group + "<text id=\"0\">x</textgroup></a>", "at byte"},
        {"group without id", "<a><textgroup count=\"3\"/></a>", "\"textgroup\" without \"id\""},
        {"group without count", "<a><textgroup id=\"1\"/></a>", "without \"count\""},
        {"count not a number", "<a><textgroup id=\"1\" count=\"three\"/></a>", "count=\"three\" is not a whole number"},
        {"negative count", "<a><textgroup id=\"1\" count=\"-1\"/></a>", "is not a whole number"},
        {"count with trailing junk", "<a><textgroup id=\"1\" count=\"3x\"/></a>", "is not a whole number"},
        {"count past 32 bits", "<a><textgroup id=\"1\" count=\"4294967296\"/></a>", "is not a whole number"},
        {"too many slots", "<a><textgroup id=\"1\" count=\"65537\"/></a>", "more than 65536"},
        {"text without id", "<a>" + group + "<text>x</text></textgroup></a>", "\"text\" without \"id\""},
        {"text id at the count", "<a>" + group + "<text id=\"3\">x</text></textgroup></a>",
         "text 3 of group 1 is not below the group's count 3"},
        {"text id twice", "<a>" + group + "<text id=\"0\">x</text><text id=\"0\">y</text></textgroup></a>",
         "text 0 of group 1 comes twice"},
        {"group in a group", "<a>" + group + "<textgroup id=\"2\" count=\"1\"/></textgroup></a>",
         "group inside group 1"},
        {"group in a text", "<a>" + group + "<text id=\"0\"><textgroup id=\"2\" count=\"1\"/></text></textgroup></a>",
         "group inside group 1"},
        {"not UTF-8", "<a>" + group + "<text id=\"0\">\xC3(</text></textgroup></a>", "is not valid UTF-8"},
        {"lone continuation byte", "<a>" + group + "<text id=\"0\">\xA9</text></textgroup></a>",
         "is not valid UTF-8"},
    };
    for (const Case& c : cases) {
        TextDictionary dictionary;
        // A good file goes in first, so that the checks below can tell whether the refused one
        // disturbed it.
        ASSERT_TRUE(Load(dictionary, kTwoGroups));
        EXPECT_FALSE(Load(dictionary, c.xml)) << c.name;
        EXPECT_NE(dictionary.LastError().find(c.reason), std::string::npos) << c.name << ": " << dictionary.LastError();
        // rfind with position 0 can match only at the start, so this asks whether the message
        // begins with the file name.
        EXPECT_EQ(dictionary.LastError().rfind("test.clng: ", 0), 0u) << c.name;
        EXPECT_EQ(dictionary.GroupSize(1), 0u) << c.name << ": nothing of the file is kept";
        EXPECT_EQ(TextOf(dictionary, 0, 3), u"Options") << c.name;
    }
}

TEST(TextDictionaryTest, AHugeCountCostsNothingUntilTextsFillIt)
{
    TextDictionary dictionary;
    // 65536 is the largest count accepted, which makes 65535 the highest possible text id.
    ASSERT_TRUE(Load(dictionary, "<a><textgroup id=\"1\" count=\"65536\"><text id=\"65535\">last</text></textgroup>"
                                 "</a>"));
    EXPECT_EQ(dictionary.GroupSize(1), 65536u);
    EXPECT_EQ(TextOf(dictionary, 1, 65535), u"last");
    // A slot in the middle that no text filled still reads as empty, not as null.
    EXPECT_EQ(TextOf(dictionary, 1, 40000), u"");
}

// Random bytes and random damage to a valid file never crash the reader: each file is either
// read or refused with a reason.
TEST(TextDictionaryTest, RandomAndMutatedInputIsReadOrRefused)
{
    // A fixed seed gives the same 3000 inputs on every run.
    std::mt19937 random(20240517);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = kTwoGroups;
        // Every third round is pure noise of 0 to 199 bytes. The others overwrite 1 to 6 bytes of
        // the valid file and then cut it at a random length.
        if (round % 3 == 0) {
            bytes.assign(random() % 200, '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
        } else {
            for (u32 flips = 1 + random() % 6; flips > 0; --flips)
                bytes[random() % bytes.size()] = static_cast<char>(random());
            // The + 1 lets the full length come up too, so that some damaged files are not cut.
            bytes.resize(random() % (bytes.size() + 1));
        }
        TextDictionary dictionary;
        if (!Load(dictionary, bytes)) {
            EXPECT_FALSE(dictionary.LastError().empty());
        }
        // The valid file defines groups 0 and 11; damage to an id can bring up others. Indices up
        // to 5 go past both of its counts, 5 and 2.
        for (u32 group : {0u, 1u, 11u}) {
            for (u32 index = 0; index < 6; ++index) {
                const char16_t* text = dictionary.GetText(group, index);
                // Decoding never makes a text longer: a UTF-8 sequence of one to three bytes gives
                // one unit and one of four bytes gives two. A longer result would mean reading
                // past the end of the text.
                EXPECT_LE(text ? std::u16string(text).size() : 0u, bytes.size());
            }
        }
    }
}
