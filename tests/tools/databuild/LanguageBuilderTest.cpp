/*
 * Runs text sources through the language step of the data builder and checks both what comes out
 * and which message stops a bad build. Small cases hand a string straight to the parser, the
 * writer or the font check. Cases about a whole language write files into a temporary source
 * folder and build that. Errors arrive as BuildError exceptions, which two helpers turn into
 * strings so that tables of cases can compare them. The last test builds the project's real
 * English sources.
 */
#include "core/TextDictionary.h"
#include "databuild/BuildError.h"
#include "databuild/FontsStep.h"
#include "databuild/LanguageSource.h"
#include "databuild/LanguageStep.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace databuild;

namespace {

// The project's readable data sources (data/ at the top of the checkout).
const std::string Sources = std::string(VELTRUM_FIXTURES) + "/../../data";

// The message of the BuildError that parsing text throws; empty when it parses.
std::string ParseError(const std::string& text)
{
    try {
        // The fixed name becomes the front of the message, as in "lang/en/msgs.txt:2: ...". The
        // parsed result is dropped, since callers want just the error.
        ParseLanguageSource(text, "lang/en/msgs.txt");
    } catch (const BuildError& error) {
        return error.what();
    }
    return {};
}

// A source folder with the font recipe and the given language sources.
class LanguageSources {
public:
    LanguageSources()
    {
        // copy_file does not create folders, so the font folder has to exist before the recipe is
        // copied into it.
        std::filesystem::create_directories(folder_ / "font");
        std::filesystem::copy_file(Sources + "/font/fonts.txt", folder_ / "font/fonts.txt");
    }
    void Add(const std::string& path, const std::string& text)
    {
        // Creates lang/<language> on first use; create_directories accepts a folder that is
        // already there, so several files can go into one language.
        std::filesystem::create_directories(std::filesystem::path(folder_ / path).parent_path());
        testsupport::WriteFileText(folder_ / path, text);
    }
    // Every group the game reads, one text each, in "other.txt".
    void AddAllEnglishGroups()
    {
        std::string text;
        for (u32 group = 0; group <= 44; ++group)
            if (group != 17 && group != 18)
                text += "group " + std::to_string(group) + "\n0 Text\n";
        Add("lang/en/other.txt", text);
    }
    // This method hides the exception type of the same name inside the class, which is why the
    // catch below spells out databuild::BuildError. Returns the message that stops the build, or
    // an empty string when the build succeeds.
    std::string BuildError()
    {
        try {
            Build();
        } catch (const databuild::BuildError& error) {
            return error.what();
        }
        return {};
    }
    OutputSet Build()
    {
        // A fresh set for every call, because OutputSet refuses a path it already holds and a test
        // may build the same sources twice.
        OutputSet output;
        BuildLanguages(BuildContext(folder_.Path()), output);
        return output;
    }

private:
    testsupport::TempFolder folder_;
};

} // namespace

TEST(LanguageBuilderTest, AFormatWhoseArgumentsDoNotMatchItsKindsFailsTheBuild)
{
    struct Case {
        const char* line;
        const char* error;  // empty: the line is accepted
    };
    const Case cases[] = {
        {"5 args=d,ls %d turns for %ls", ""},
        {"5 args=ls,d,ls %ls pays %d gold to %ls", ""},
        {"5 args=d Control %d%% of the land", ""},
        {"5 args=none Single", ""},
        {"5 args=ls %d turns", ":2: the format takes (d) but declares args=ls"},
        {"5 args=d,ls %ls in %d turns", "takes (ls,d) but declares args=d,ls"},
        {"5 args=d,d %d turns", "takes (d) but declares args=d,d"},
        {"5 args=none %ls attacks", "takes (ls) but declares args=none"},
        {"5 args=d 100% sure of %d", "directive '% s' is none of %d, %i, %ls, %%"},
        {"5 args=ls Hello %s", "directive '%s' is none of"},
        {"5 Plain text with 50% off", "a '%' in a text that declares no arguments"},
        {"5 args=x Text", "argument kind 'x' is none of d, ls"},
        {"5 args= Text", "args= needs d, ls or none"},
    };
    for (const Case& c : cases) {
        const std::string error = ParseError(std::string("group 11\n") + c.line + "\n");
        // Accepted lines need their own comparison: searching any message for an empty string
        // succeeds, so the check below would pass even on an error.
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.line;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << " -> " << error;
    }

    // Through the whole step: the build stops and names the file and line.
    LanguageSources sources;
    sources.AddAllEnglishGroups();
    sources.Add("lang/en/msgs.txt", "group 11\n# attacker, city\n13 args=ls,ls %ls attacks your city\n");
    EXPECT_EQ(sources.BuildError(), "lang/en/msgs.txt:3: the format takes (ls) but declares args=ls,ls");
}

TEST(LanguageBuilderTest, SourceMistakesNameTheirLine)
{
    // Entries that begin with ":<line>:" also pin the line number; the others check the wording
    // alone. A count of 2 allows the indexes 0 and 1, so text 2 is refused. In the last entry 0xC3
    // opens a two-byte UTF-8 sequence, and '(' cannot continue it.
    const std::pair<const char*, const char*> cases[] = {
        {"0 Text\n", ":1: a text before any 'group' line"},
        {"group 1\n0 A\n0 B\n", ":3: text 0 of group 1 comes twice"},
        {"group 1 count=2\n2 A\n", ":2: text 2 is not below the group's count 2"},
        {"group 1\ngroup 1\n", ":2: group 1 comes twice"},
        {"group one\n", "group id 'one' is not a whole number"},
        {"group 1 size=3\n", "expected 'group <id> [count=<n>]'"},
        {"group 1\nx Text\n", "text index 'x' is not a whole number"},
        {"group 1\n0 A\\qB\n", "unknown escape '\\q'"},
        {"group 1\n0 A\tB\n", "control character 9"},
        {"group 1\n0 \xC3(\n", "not valid UTF-8"},
    };
    for (const auto& [text, error] : cases)
        EXPECT_NE(ParseError(text).find(error), std::string::npos) << text << " -> " << ParseError(text);
}

TEST(LanguageBuilderTest, TextsKeepEscapesSpacesAndDefaultCounts)
{
    const LanguageSource source = ParseLanguageSource(
        "# comment\ngroup 3\n  4   A\\nB\\tC \\\\ D  \n7\n9 \\sspaced\\s\r\n\ngroup 5 count=10\n1 x\n", "t.txt");
    ASSERT_EQ(source.groups.size(), 2u);
    const SourceGroup& first = source.groups[0];
    EXPECT_EQ(first.id, 3u);
    EXPECT_EQ(first.count, 10u) << "the highest index + 1";
    ASSERT_EQ(first.texts.size(), 3u);
    EXPECT_EQ(first.texts[0].text, u"A\nB\tC \\ D");
    EXPECT_EQ(first.texts[1].text, u"");
    EXPECT_EQ(first.texts[2].text, u" spaced ");
    EXPECT_EQ(first.texts[2].line, 5);
    // Here the count is the declared one; from the only text, index 1, it would have been 2.
    EXPECT_EQ(source.groups[1].count, 10u);
}

TEST(LanguageBuilderTest, WrittenFilesReadBackThroughTheEngine)
{
    // Picks texts that could be lost on the way through XML: markup characters, a lone space, a
    // non-ASCII letter and a line break. Group 0 skips the indexes 0 and 2, so its size is 4 + 1 =
    // 5 and the gaps read back as empty texts.
    const LanguageSource source = ParseLanguageSource(
        "group 0\n1 Fish & <chips>\n3 \\s\n4 Z\xC3\xBCrich\\nnext line\ngroup 11 count=40\n39 args=d %d%% done\n", "t.txt");
    const std::string xml = WriteClngFile(source);
    Ostrel::TextDictionary dictionary;
    ASSERT_TRUE(dictionary.LoadFromMemory(xml.data(), xml.size(), "t.clng")) << dictionary.LastError();
    EXPECT_EQ(dictionary.GroupSize(0), 5u);
    EXPECT_EQ(std::u16string(dictionary.GetText(0, 1)), u"Fish & <chips>");
    EXPECT_EQ(std::u16string(dictionary.GetText(0, 3)), u" ");
    EXPECT_EQ(std::u16string(dictionary.GetText(0, 4)), u"Z\u00FCrich\nnext line");
    EXPECT_EQ(std::u16string(dictionary.GetText(0, 0)), u"");
    EXPECT_EQ(dictionary.GroupSize(11), 40u);
    // The args= declaration is for the builder alone and is gone from the text, while "%%" stays
    // doubled for the formatting done later.
    EXPECT_EQ(std::u16string(dictionary.GetText(11, 39)), u"%d%% done");
}

TEST(LanguageBuilderTest, ACharacterTheFontsLackFailsTheBuild)
{
    const std::vector<u8> recipe = testsupport::ReadFileBytes(Sources + "/font/fonts.txt").value();
    const std::vector<u32> characters = BaseCharacters(std::string(recipe.begin(), recipe.end()), "fonts.txt");
    // The accented letter is in Latin-1; the dash and the curly quotes are not, so they pass
    // through the recipe's extra characters. The line break and tab must be accepted too.
    const LanguageSource covered =
        ParseLanguageSource("group 0\n1 Caf\xC3\xA9 \xE2\x80\x93 \xE2\x80\x9Cquoted\xE2\x80\x9D\\n\\tok\n", "a.txt");
    EXPECT_NO_THROW(CheckFontCoverage(covered, characters));
    // A Cyrillic letter: outside Latin-1 and the recipe's extra characters.
    const LanguageSource cyrillic = ParseLanguageSource("group 0\n\n1 \xD0\x9F\n", "b.txt");
    try {
        CheckFontCoverage(cyrillic, characters);
        ADD_FAILURE() << "no error";
    } catch (const BuildError& error) {
        EXPECT_STREQ(error.what(), "b.txt:3: character U+041F is not in the fonts (font/fonts.txt)");
    }
}

TEST(LanguageBuilderTest, TheStepChecksFilesGroupsAndEnglish)
{
    {
        // Every block makes its own source folder, so files from one case cannot affect the next.
        // Here buttons.txt holds the first definition of group 0, and the error names the repeat
        // in other.txt together with the earlier place.
        LanguageSources sources;
        sources.AddAllEnglishGroups();
        sources.Add("lang/en/buttons.txt", "group 0\n1 Cancel\n");
        EXPECT_NE(sources.BuildError().find("lang/en/other.txt:1: group 0 is already defined in lang/en/buttons.txt"),
                  std::string::npos)
            << sources.BuildError();
    }
    {
        LanguageSources sources;
        sources.AddAllEnglishGroups();
        // Group 50 clashes with none of the groups in other.txt, which leaves the file's name as
        // the only thing to refuse.
        sources.Add("lang/en/extras.txt", "group 50\n0 x\n");
        EXPECT_EQ(sources.BuildError(), "lang/en/extras.txt: the game reads no language file named 'extras'");
    }
    {
        LanguageSources sources;
        // Group 11 alone leaves many groups undefined; the message names the lowest one missing.
        sources.Add("lang/en/msgs.txt", "group 11\n0 args=none Hello\n");
        EXPECT_EQ(sources.BuildError(), "lang/en defines no text group 0, which the game reads");
    }
    {
        // Another language may leave groups out: the game reads nothing for those.
        LanguageSources sources;
        sources.AddAllEnglishGroups();
        sources.Add("lang/fr/buttons.txt", "group 0\n1 Annuler\n");
        // Calls Build() directly, so a BuildError would escape and fail the test.
        const OutputSet output = sources.Build();
        EXPECT_TRUE(output.Contains("lang/fr/buttons.clng"));
        EXPECT_TRUE(output.Contains("lang/en/other.clng"));
    }
}

TEST(LanguageBuilderTest, TheProjectsEnglishSourcesBuild)
{
    // A mistake in the real sources throws out of BuildLanguages and fails the test with its
    // message; the loop then checks that no expected file was left out.
    OutputSet output;
    BuildLanguages(BuildContext(Sources), output);
    for (const char* name : {"buttons", "buildings", "units", "nations", "campaigns", "tutorials", "msgs", "other",
                             "credits", "menu", "other_texts", "objectives"})
        EXPECT_TRUE(output.Contains(std::string("lang/en/") + name + ".clng")) << name;
}
