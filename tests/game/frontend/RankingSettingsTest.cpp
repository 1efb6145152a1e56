/*
 * Checks how upload settings are read from key = value text and how an installation gets a lasting
 * identifier. Parse works on text alone, while Load takes the text from ranking.ini in the save
 * folder and treats a missing file as defaults. Uploading counts as configured once a base address
 * is held, and refused text leaves the object as it was. The identifier lives in installation.id
 * in the same folder, and the folder paths passed in end with a slash.
 */
#include "frontend/RankingSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileText;

TEST(RankingSettingsTest, DefaultsHaveNoAddressAndTheShippedPassword)
{
    const RankingSettings settings;
    EXPECT_FALSE(settings.UploadConfigured());
    EXPECT_EQ(settings.password, "vormi_plunkets");
    EXPECT_EQ(settings.connectTimeoutMs, 5000u);
    EXPECT_EQ(settings.totalTimeoutMs, 15000u);
}

TEST(RankingSettingsTest, ParsesKeysValuesAndComments)
{
    RankingSettings settings;
    std::string error;
    // The address loses its line ending and both closing slashes. Only the first equals sign
    // splits a line, so the password keeps its space and its second equals sign. Comments start
    // with # or ;, also after blanks, and 600000 is the highest total timeout accepted.
    ASSERT_TRUE(settings.Parse("# ranking server\n"
                               "\n"
                               "BaseAddress = https://ranks.example/games_exchange/qalmora_pc//\r\n"
                               "  ; a comment\n"
                               "Password=p a=ss\n"
                               "ConnectTimeoutMs = 1500\n"
                               "TotalTimeoutMs = 600000\n",
                               &error))
        << error;
    EXPECT_EQ(settings.baseAddress, "https://ranks.example/games_exchange/qalmora_pc");
    EXPECT_EQ(settings.password, "p a=ss");
    EXPECT_EQ(settings.connectTimeoutMs, 1500u);
    EXPECT_EQ(settings.totalTimeoutMs, 600000u);
    EXPECT_TRUE(settings.UploadConfigured());
}

// A malformed file changes nothing, and its message names the line but no value.
TEST(RankingSettingsTest, RejectsMalformedSettingsWithoutQuotingValues)
{
    // The second text of a pair has to occur somewhere in the message. Addresses need http or
    // https, a host and no blank; a timeout of 0, a total above 600000 and a number with a unit
    // are refused.
    const std::pair<const char*, const char*> cases[] = {
        {"BaseAddress http://ranks.example", "line 2: expected key = value"},
        {"Server = http://ranks.example", "line 2: unknown key or bad value for \"Server\""},
        {"BaseAddress = ftp://ranks.example", "\"BaseAddress\""},
        {"BaseAddress = http://", "\"BaseAddress\""},
        {"BaseAddress = http://ranks example", "\"BaseAddress\""},
        {"ConnectTimeoutMs = 0", "\"ConnectTimeoutMs\""},
        {"TotalTimeoutMs = 600001", "\"TotalTimeoutMs\""},
        {"TotalTimeoutMs = 10s", "\"TotalTimeoutMs\""},
    };
    for (const auto& [line, reason] : cases) {
        SCOPED_TRACE(line);
        RankingSettings settings;
        std::string error;
        EXPECT_FALSE(settings.Parse(std::string("Password = s3cret\n") + line + "\n", &error));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
        EXPECT_EQ(error.find("ranks"), std::string::npos) << error;
        EXPECT_EQ(settings.password, "vormi_plunkets");
        EXPECT_FALSE(settings.UploadConfigured());
    }
}

TEST(RankingSettingsTest, LoadsFromTheSaveFolder)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/";
    RankingSettings settings;
    EXPECT_TRUE(settings.Load(path)); // no file: defaults, no error
    EXPECT_FALSE(settings.UploadConfigured());

    WriteFileText(folder / "ranking.ini", "BaseAddress = http://127.0.0.1:9/r\n");
    EXPECT_TRUE(settings.Load(path));
    EXPECT_EQ(settings.baseAddress, "http://127.0.0.1:9/r");

    WriteFileText(folder / "ranking.ini", "garbage\n");
    // A fresh object is needed, because the first one still holds the address loaded above and
    // would count as configured.
    RankingSettings rejected;
    std::string error;
    EXPECT_FALSE(rejected.Load(path, &error));
    EXPECT_NE(error.find("ranking.ini line 1"), std::string::npos) << error;
    EXPECT_FALSE(rejected.UploadConfigured());
}

TEST(RankingSettingsTest, InstallationIdIsMadeOnceAndKept)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/";
    const std::string id = LoadOrCreateInstallationId(path);
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // The second call has to read the stored identifier back; making another would give a
    // different one.
    EXPECT_EQ(LoadOrCreateInstallationId(path), id);
    const auto stored = ReadFileBytes(folder / "installation.id");
    ASSERT_TRUE(stored);
    // The file holds the 32 hexadecimal digits and a newline, 33 bytes in all.
    EXPECT_EQ(std::string(stored->begin(), stored->end()), id + "\n");

    // Another installation gets another identifier.
    TempFolder other;
    EXPECT_NE(LoadOrCreateInstallationId(other.Path() + "/"), id);

    // A damaged file is replaced by a new identifier.
    WriteFileText(folder / "installation.id", "not an id\n");
    const std::string replaced = LoadOrCreateInstallationId(path);
    EXPECT_EQ(replaced.size(), 32u);
    EXPECT_NE(replaced, id);

    std::string error;
    // Without a folder to keep it in, no identifier is handed out: the result is empty and the
    // message is filled. A folder that does not exist fails in the same way.
    EXPECT_EQ(LoadOrCreateInstallationId("", &error), "");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(LoadOrCreateInstallationId(path + "missing/", &error), "");
}
