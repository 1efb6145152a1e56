/*
 * Feeds settings text to Parse and reads two keys back with Flag, so the table pins the text rules
 * without using a disk. Separate tests pass random bytes to the same pair of calls and give Load
 * folders it cannot read from. A second table checks the static AspectMatches on screen sizes and
 * needs no settings object.
 */
#include "shell/LauncherSettings.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct ParseCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // just letters, digits or underscores.
    const char* name;
    std::string text;
    bool fullscreen;
    bool sound;
};

class LauncherSettingsParse : public testing::TestWithParam<ParseCase> {};

TEST_P(LauncherSettingsParse, ReadsFlags)
{
    LauncherSettings settings;
    settings.Parse(GetParam().text);
    EXPECT_EQ(settings.Flag("Fullscreen"), GetParam().fullscreen);
    EXPECT_EQ(settings.Flag("EnableSound"), GetParam().sound);
}

// The overlong case places 5000 characters before the first TRUE and gives Fullscreen a value of
// 300 characters. EnableSound behind them must still read true, so long tokens may not upset the
// pairing of keys and values.
INSTANTIATE_TEST_SUITE_P(
    Cases, LauncherSettingsParse,
    testing::Values(ParseCase{"Plain", "Fullscreen TRUE\nEnableSound TRUE\n", true, true},
                    ParseCase{"OnlyExactTrue", "Fullscreen true\nEnableSound True\n", false, false},
                    ParseCase{"AnyWhiteSpace", "  Fullscreen\t\tTRUE   EnableSound\r\nTRUE", true, true},
                    ParseCase{"FirstOccurrenceWins", "Fullscreen FALSE\nFullscreen TRUE\nEnableSound TRUE\n", false, true},
                    ParseCase{"MissingKeysReadFalse", "Language en\n", false, false},
                    ParseCase{"OtherKeysIgnored", "Resolution 1024x768 EnableSound TRUE", false, true},
                    ParseCase{"KeyWithoutValueIgnored", "EnableSound TRUE Fullscreen", false, true},
                    ParseCase{"OverlongTokens", std::string(5000, 'K') + " TRUE Fullscreen " + std::string(300, 'T') + " EnableSound TRUE",
                              false, true},
                    ParseCase{"Empty", "", false, false}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(LauncherSettings, BinaryGarbageIsReadWithoutCrash)
{
    // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string text(static_cast<std::size_t>(random() % 2000), '\0');
        for (char& c : text)
            c = static_cast<char>(random() & 0xFF);
        // Even rounds end in a well-formed pair, so a valid key after garbage is read too.
        if (round % 2 == 0)
            text += " EnableSound TRUE";
        LauncherSettings settings;
        settings.Parse(text);
        settings.Flag("Fullscreen");
    }
}

TEST(LauncherSettings, MissingFileFailsAndUnknownFolderFailsQuietly)
{
    LauncherSettings settings;
    EXPECT_FALSE(settings.Load("/nonexistent-folder/", "LAUNCHER.INI"));
    EXPECT_FALSE(settings.Load("", "LAUNCHER.INI"));
}

struct AspectCase {
    i32 width;
    i32 height;
    bool wide;
};

class LauncherSettingsAspect : public testing::TestWithParam<AspectCase> {};

TEST_P(LauncherSettingsAspect, ChoosesTheWideLayoutOnlyNearTheWideAspect)
{
    EXPECT_EQ(LauncherSettings::AspectMatches(GetParam().width, GetParam().height), GetParam().wide);
}

// The accepted sizes both have a ratio of about 1.707. The tolerance may not reach 1.778, the
// ratio of 1280x720, and a height of 0 must give false instead of a division result.
INSTANTIATE_TEST_SUITE_P(Cases, LauncherSettingsAspect,
                         testing::Values(AspectCase{1024, 600, true}, AspectCase{1280, 750, true},
                                         AspectCase{1280, 720, false}, AspectCase{1366, 768, false},
                                         AspectCase{1920, 1080, false}, AspectCase{1024, 768, false},
                                         AspectCase{1024, 0, false}));

} // namespace
