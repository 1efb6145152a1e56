/*
 * Feeds XML settings to the store and checks which sections, typed values and game texts come out.
 * WithRequired puts a test's own elements behind a standard game and PC element, so a test spells
 * out just what it varies, and Load hands the text to the store. Tests work on stores of their
 * own, except the package test, which goes through the shared instance and a file on disk and has
 * to delete the singletons afterwards. The fuzz tests at the end damage the input or nest it very
 * deeply.
 */
#include "core/ConfigStore.h"
#include "files/BinaryWriter.h"
#include "files/CompressedFilesystemManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ostrel;

namespace {

const std::string Game = R"(<game name="VELTRUM Orvantis" company="Test Works" www="https://test.example/"/>)";
// These come before a test's own elements, so a later PC element that repeats width cannot
// displace the 1024 given here.
const std::string PcEntries =
    R"(<platform name="PC"><int name="width" value="1024"/><int name="height" value="768"/>)"
    R"(<bool name="fullscreen" value="false"/></platform>)";

// A file with the engine's required entries followed by more.
std::string WithRequired(const std::string& more) { return "<config>" + Game + PcEntries + more + "</config>"; }

// The length goes along with the pointer, so a zero byte inside the text, which the corruption
// test can insert, does not cut it short.
bool Load(ConfigStore& store, const std::string& text) { return store.LoadFromMemory(text.data(), text.size()); }

} // namespace

TEST(ConfigStoreTest, ReadsTheEngineSettingsAndGameTexts)
{
    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired(""))) << store.LastError();
    const ConfigSection* pc = store.FindSection(ConfigStore::PlatformPC);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->FindInt("width"), 1024);
    EXPECT_EQ(pc->FindInt("height"), 768);
    EXPECT_EQ(pc->FindBool("fullscreen"), false);
    // An absent entry gives nullopt, which keeps it apart from one stored as 0.
    EXPECT_EQ(pc->FindInt("depth"), std::nullopt);
    EXPECT_EQ(store.GameName(), "VELTRUM Orvantis");
    EXPECT_EQ(store.Company(), "Test Works");
    EXPECT_EQ(store.WebAddress(), "https://test.example/");
    // The section for unlisted platform names does not exist until an element with such a name
    // creates it.
    EXPECT_EQ(store.FindSection(ConfigStore::PlatformUnknown), nullptr);
}

// The entry's name is found by the attribute called name, wherever it stands, but the value is
// taken by position.
TEST(ConfigStoreTest, ValueIsTheSecondAttributeWhateverItsName)
{
    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired(R"(<platform name="PC"><int name="a" anything="42"/>)"
                                         R"(<int value="5" name="b"/><string name="s" x="hello" y="no"/></platform>)")));
    const ConfigSection* pc = store.FindSection(ConfigStore::PlatformPC);
    EXPECT_EQ(pc->FindInt("a"), 42);
    EXPECT_EQ(pc->FindInt("b"), 0); // name second: the value read is the name "b" itself
    // x is the second attribute and gives the value; the third, y, has no effect.
    EXPECT_EQ(pc->FindString("s"), "hello");
}

TEST(ConfigStoreTest, OnlyTheExactTextTrueIsTrue)
{
    // The comparison neither trims nor folds case. Other texts are no load error either: the entry
    // is stored, as false.
    const std::pair<const char*, bool> cases[] = {{"true", true}, {"True", false}, {"TRUE", false},
                                                  {"1", false},   {"yes", false},  {"", false},
                                                  {" true", false}};
    for (const auto& [text, expected] : cases) {
        ConfigStore store;
        ASSERT_TRUE(Load(store, WithRequired(std::string(R"(<platform name="PC"><bool name="flag" value=")") + text +
                                             R"("/></platform>)")));
        // Section 0 is the PC section, the id that PlatformIdOf gives for "PC".
        EXPECT_EQ(store.FindSection(0)->FindBool("flag"), expected) << '"' << text << '"';
    }
}

TEST(ConfigStoreTest, SectionsMergeAndTheFirstEntryWins)
{
    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired(R"(<platform name="PC"><int name="width" value="640"/>)"
                                         R"(<int name="extra" value="1"/><int name="extra" value="2"/></platform>)")));
    const ConfigSection* pc = store.FindSection(ConfigStore::PlatformPC);
    EXPECT_EQ(pc->FindInt("width"), 1024); // from the first "PC" element
    EXPECT_EQ(pc->FindInt("extra"), 1);
    // width, height, fullscreen and extra: a name that comes again is dropped, not stored a second
    // time.
    EXPECT_EQ(pc->Count(), 4u);
    EXPECT_EQ(store.SectionCount(), 1u);
}

TEST(ConfigStoreTest, PlatformNamesMapToIdsAndUnknownNamesShareId11)
{
    // Names are compared with their case, so "pc" is as unknown as "Linux", and the empty name is
    // unknown too.
    const std::pair<const char*, i32> cases[] = {
        {"PC", 0},         {"ConsoleA", 3}, {"HandheldA", 4}, {"PhoneA", 6},  {"PhoneB", 7},
        {"PlayerA", 8},    {"HandheldB", 9}, {"HandheldC", 10}, {"pc", 11},   {"Linux", 11}, {"", 11}};
    for (const auto& [name, id] : cases)
        EXPECT_EQ(ConfigStore::PlatformIdOf(name), id) << name;

    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired(R"(<platform name="Linux"><int name="a" value="1"/></platform>)"
                                         R"(<platform name="pc"><int name="b" value="2"/></platform>)")));
    // Both elements map to id 11, so their entries end up side by side in a single section.
    const ConfigSection* unknown = store.FindSection(ConfigStore::PlatformUnknown);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->FindInt("a"), 1);
    EXPECT_EQ(unknown->FindInt("b"), 2);
    // b stood under "pc" in lower case, so the real PC section never received it.
    EXPECT_EQ(store.FindSection(ConfigStore::PlatformPC)->Find("b"), nullptr);
}

TEST(ConfigStoreTest, NestingIsNotTrackedOnlyDocumentOrder)
{
    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired(R"(<group><platform name="PhoneA"/></group><!-- comment -->)"
                                         R"(<deep><deeper><float name="f" value="2.5"/></deeper></deep>)"
                                         R"(<cfloat name="c" value="-0.25"/><ignored name="i" value="1"/>)")));
    // PhoneA is the last platform element to start before the entries. It is empty and already
    // closed inside group, yet f and c, which lie outside it, are filed under it because closing
    // an element does not end its section.
    const ConfigSection* phone = store.FindSection(ConfigStore::PlatformPhoneA);
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->FindFloat("f"), 2.5f);
    EXPECT_EQ(phone->FindFloat("c"), -0.25f);
    // An element of an unlisted kind is passed over without an error, even though it has a name
    // and a value.
    EXPECT_EQ(phone->Find("i"), nullptr);
}

TEST(ConfigStoreTest, NumbersAreReadLikeTheirLeadingDigits)
{
    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired(R"(<platform name="X"><int name="a" v="12abc"/><int name="b" v=" -7"/>)"
                                         R"(<int name="c" v="word"/><int name="d" v="99999999999"/>)"
                                         R"(<float name="e" v="+1.5e2"/><float name="g" v="junk"/></platform>)")));
    // "X" is not a listed platform, so its entries are found under the unknown id.
    const ConfigSection* section = store.FindSection(ConfigStore::PlatformUnknown);
    EXPECT_EQ(section->FindInt("a"), 12);
    EXPECT_EQ(section->FindInt("b"), -7);
    // Text without leading digits reads as 0 and does not make the load fail.
    EXPECT_EQ(section->FindInt("c"), 0);
    // 99999999999 does not fit in 32 bits and is held at 2147483647 instead of wrapping.
    EXPECT_EQ(section->FindInt("d"), 2147483647);
    // 150 is 1.171875 * 2^7, so the exponent field is 127 + 7 = 134 and the fraction 0x160000.
    // Together they make the word 0x43160000 that AsInt returns below.
    EXPECT_EQ(section->FindFloat("e"), 150.0f);
    EXPECT_EQ(section->FindFloat("g"), 0.0f);
    // Typed reads take the stored word as it is: a float's bits, the low byte for a bool.
    EXPECT_EQ(section->Find("e")->AsInt(), 0x43160000);
    // 256 is 0x100 and its low byte is 0, so this nonzero int reads as false.
    EXPECT_EQ(ConfigValue::FromInt(256).AsBool(), false);
}

// An int is held at the end of the 32-bit range, also for numbers at the ends of the 64-bit range
// and past them.
TEST(ConfigStoreTest, ExtremeNumbersAreHeldAtTheEndsOfTheirRange)
{
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int.
    const struct {
        const char* text;
        i32 integer;
    } ints[] = {
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"-2147483649", -2147483647 - 1}, {"9223372036854775807", 2147483647},
        {"-9223372036854775808", -2147483647 - 1}, {"9223372036854775808", 2147483647},
        {"99999999999999999999999", 2147483647}, {"-99999999999999999999999", -2147483647 - 1},
    };
    for (const auto& c : ints) {
        ConfigStore store;
        ASSERT_TRUE(Load(store, WithRequired(std::string(R"(<platform name="X"><int name="a" v=")") + c.text +
                                             R"("/></platform>)")));
        EXPECT_EQ(store.FindSection(ConfigStore::PlatformUnknown)->FindInt("a"), c.integer) << c.text;
    }
}

TEST(ConfigStoreTest, BrokenFilesAreRejectedWithAReason)
{
    const std::pair<const char*, std::string> cases[] = {
        {"malformed XML", "<config><game name='a' company='b' www='c'/><platform name='PC'>"},
        {"game attribute missing", R"(<game name="a" www="c"/>)" + PcEntries},
        {"entry before any platform", Game + R"(<int name="early" value="1"/>)" + PcEntries},
        {"entry without a value", WithRequired(R"(<int name="lonely"/>)")},
        {"entry without a name", WithRequired(R"(<int value="1" other="2"/>)")},
        {"no PC section", Game + R"(<platform name="ConsoleA"><int name="width" value="1"/></platform>)"},
        {"PC lacks fullscreen", Game + R"(<platform name="PC"><int name="width" value="1"/><int name="height" value="1"/>)"},
        {"empty input", ""},
    };
    for (const auto& [what, text] : cases) {
        // A new store for each case, so that the emptiness checked below shows that nothing of the
        // refused file got in.
        ConfigStore store;
        EXPECT_FALSE(Load(store, text)) << what;
        EXPECT_FALSE(store.LastError().empty()) << what;
        // Several cases hold a complete PC element ahead of the faulty entry, and even that leaves
        // no section behind.
        EXPECT_EQ(store.SectionCount(), 0u) << what;
        EXPECT_EQ(store.GameName(), "") << what;
    }
}

TEST(ConfigStoreTest, ARejectedFileLeavesEarlierSettingsAlone)
{
    ConfigStore store;
    ASSERT_TRUE(Load(store, WithRequired("")));
    EXPECT_FALSE(Load(store, R"(<game name="Other" company="b" www="c"/><platform name="PC">)"
                             R"(<int name="added" value="1"/><platform name="HandheldA"/><int name="x"/>)"));
    EXPECT_EQ(store.GameName(), "VELTRUM Orvantis");
    // The refused file gave this entry before it broke off. Neither it nor a section for HandheldA
    // reached the store.
    EXPECT_EQ(store.FindSection(0)->Find("added"), nullptr);
    EXPECT_EQ(store.SectionCount(), 1u);
    // A second good file merges into what is there: the first values stay.
    ASSERT_TRUE(Load(store, R"(<platform name="PC"><int name="width" value="1"/><int name="added" value="2"/></platform>)"));
    // The file brings no game element, height or fullscreen of its own and still loads on top of
    // the settings already held.
    EXPECT_EQ(store.FindSection(0)->FindInt("width"), 1024);
    // 2 and not 1: the value from the refused file was never stored, so this one counts as the
    // first.
    EXPECT_EQ(store.FindSection(0)->FindInt("added"), 2);
}

TEST(ConfigStoreTest, LoadReadsThePackageEntryThroughTheFileSystem)
{
    testsupport::TempFolder folder;
    // The store is given relative paths, so the temp folder has to be the current folder before
    // the first Load.
    testsupport::ScopedCurrentFolder inFolder(folder.Path());
    const std::string xml = WithRequired("");
    BinaryWriter package;
    // The path config/config.xml without its slash; the package file itself is called config. The
    // first word written below is 12 for the next three words, 12 for key length, offset and size,
    // and 16 for the key, 40 in all. The offset is Size() + 8 because the offset and size words, 4
    // bytes each, still come before the XML.
    const std::string key = "configconfig.xml";
    package.WriteU32(12 + 12 + static_cast<u32>(key.size()));
    package.WriteU32(0);
    package.WriteU32(0);
    package.WriteU32(1);
    package.WriteU32(static_cast<u32>(key.size()));
    package.WriteString(key);
    package.WriteU32(static_cast<u32>(package.Size() + 8));
    package.WriteU32(static_cast<u32>(xml.size()));
    package.WriteString(xml);
    testsupport::WriteFileBytes(folder / "config", package.Bytes());

    ConfigStore* store = ConfigStore::Instance();
    EXPECT_EQ(ConfigStore::Instance(), store);
    // A failed load names the path it was asked for, and the same instance can load another file
    // afterwards.
    EXPECT_FALSE(store->Load("config/missing.xml"));
    EXPECT_NE(store->LastError().find("config/missing.xml"), std::string::npos);
    ASSERT_TRUE(store->Load("config/config.xml")) << store->LastError();
    EXPECT_EQ(store->FindSection(ConfigStore::PlatformPC)->FindInt("width"), 1024);
    // The instance would outlive the test, and a later test in this process would find these
    // settings already stored.
    ConfigStore::DeleteInstance();
    EXPECT_FALSE(ConfigStore::Exists());
    // Done while the temp folder still exists: inFolder and then folder are undone when the
    // function returns.
    CompressedFilesystemManager::DeleteInstance();
}

TEST(ConfigStoreFuzzTest, TruncatedAndCorruptedFilesNeverCrash)
{
    const std::string full = WithRequired(R"(<platform name="PhoneB"><string name="s" v="text"/>)"
                                          R"(<float name="f" v="1.5"/></platform>)");
    // Tries each proper prefix, from the empty text up to one missing just the last character.
    for (std::size_t length = 0; length < full.size(); ++length) {
        ConfigStore store;
        if (!Load(store, full.substr(0, length))) {
            EXPECT_FALSE(store.LastError().empty());
        }
    }
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(31337u);
    // The zero byte is a wanted candidate; sizeof - 1 below leaves out just the literal's own
    // terminator.
    const char alphabet[] = "<>/=\"' !-?abcPC\x00\xff";
    for (int round = 0; round < 2000; ++round) {
        std::string text = full;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i)
            text[random() % text.size()] = alphabet[random() % (sizeof(alphabet) - 1)];
        ConfigStore store;
        if (Load(store, text)) {
            // Damage may hit a value and leave the file loadable, but a file that loads must have
            // given a PC section.
            EXPECT_NE(store.FindSection(0), nullptr);
        }
    }
}

TEST(ConfigStoreFuzzTest, DeepNestingIsWalkedWithoutRecursion)
{
    std::string text = "<config>" + Game + PcEntries;
    // A reader that called itself once per level could run out of stack at this depth.
    const int depth = 100000;
    for (int i = 0; i < depth; ++i)
        text += "<n>";
    text += R"(<int name="deep" v="3"/>)";
    for (int i = 0; i < depth; ++i)
        text += "</n>";
    text += "</config>";
    ConfigStore store;
    ASSERT_TRUE(Load(store, text)) << store.LastError();
    // The nesting does not matter for the section: PC was the last platform element before the
    // entry.
    EXPECT_EQ(store.FindSection(0)->FindInt("deep"), 3);
}
