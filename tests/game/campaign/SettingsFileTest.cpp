/*
 * Runs the settings file against a real folder on disk: a write followed by a read, files that
 * must be turned away, and a write that breaks off. One record is fed from two places, the
 * GameModeSettings a test passes in and the TutorialHints singleton, so a read changes both.
 * FillSome puts recognisable values into the pair, and the tests then look for them or for their
 * absence. The hints are shared by the whole process, so they are deleted after each test.
 */
#include "campaign/GameModeSettings.h"
#include "campaign/SettingsFile.h"
#include "ui/TutorialHints.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

using testsupport::FolderEntries;
using testsupport::ReadFileBytes;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

using Bytes = std::vector<u8>;

class SettingsFileTest : public testing::Test {
protected:
    void TearDown() override { TutorialHints::DeleteInstance(); }

    std::string Folder() const { return folder_.Path() + "/"; }
    std::string Path() const { return folder_ / SettingsFile::FileName; }

    // Settings with a filled slot 1, hard difficulty and a hint already shown.
    static void FillSome(GameModeSettings& settings)
    {
        settings.SetDifficulty(2);
        settings.SetCurrentSlot(1);
        settings.SetCampaignId(11);
        settings.SetGameMode(3);
        settings.SetHumanNationChoices(1, 0);
        settings.SetActionsPerTurn(4);
        // These calls fill the chosen slot from the current values, so they come after the
        // setters; otherwise slot 1 would not hold campaign 11.
        settings.StoreSlotHeader();
        settings.StoreSlotOptions();
        std::vector<bool> shown(25, false);
        shown[3] = true;
        TutorialHints::Instance()->SetShownFlags(shown);
    }

    TempFolder folder_;
};

} // namespace

TEST_F(SettingsFileTest, WritesTheRecordAndReadsItBack)
{
    GameModeSettings written;
    FillSome(written);
    std::string error;
    ASSERT_TRUE(SettingsFile::Write(Folder(), written, &error)) << error;
    EXPECT_EQ(ReadFileBytes(Path()), written.SerializeToBytes());
    EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"settings.sav"});

    // Hint 3 is still marked in memory by FillSome; a fresh instance can have it only from the
    // file.
    TutorialHints::DeleteInstance();
    GameModeSettings read;
    EXPECT_EQ(SettingsFile::Read(Folder(), read), SettingsFile::ReadResult::Loaded);
    EXPECT_EQ(read.Slot(1), written.Slot(1));
    // FillSome passed nation choice 1 for campaign 11 and it comes back as 15, so a choice is not
    // itself a nation id.
    EXPECT_EQ(read.SlotFirstHumanNation(1), 15);
    EXPECT_EQ(read.Difficulty(), 2u);
    EXPECT_TRUE(TutorialHints::Instance()->WasShown(3));
}

// A missing, empty, short or foreign file gives empty slots and reset hints, with a reason; a
// longer file is read by its first 60 bytes.
TEST_F(SettingsFileTest, UnreadableFilesGiveEmptySlots)
{
    GameModeSettings source;
    FillSome(source);
    const Bytes good = source.SerializeToBytes();
    Bytes foreign = good;
    foreign[1] ^= 0x01; // magic 670
    Bytes longer = good;
    longer.resize(200, 0xEE);

    struct FileCase {
        const char* name;
        std::optional<Bytes> content;
        SettingsFile::ReadResult result;
        const char* reason;
    };
    // The short case stops one byte before the 60 that a read needs.
    const FileCase cases[] = {
        {"missing", std::nullopt, SettingsFile::ReadResult::Missing, "no settings file"},
        {"empty", Bytes{}, SettingsFile::ReadResult::Rejected, "too short (0 bytes)"},
        {"short", Bytes(good.begin(), good.begin() + 59), SettingsFile::ReadResult::Rejected, "too short (59 bytes)"},
        {"foreign", foreign, SettingsFile::ReadResult::Rejected, "not a settings file"},
        {"longer", longer, SettingsFile::ReadResult::Loaded, ""},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's file has to go, or a case without content would find it.
        std::remove(Path().c_str());
        if (c.content)
            WriteFileBytes(Path(), *c.content);
        // Filled before the read, so that a refused file has a slot, a shown hint and switched-off
        // hints to clear.
        GameModeSettings settings;
        FillSome(settings);
        TutorialHints::Instance()->SetEnabled(0);
        std::string message;
        EXPECT_EQ(SettingsFile::Read(Folder(), settings, &message), c.result);
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        if (c.result == SettingsFile::ReadResult::Loaded) {
            EXPECT_EQ(settings.SlotCampaignId(1), 11u);
            EXPECT_TRUE(TutorialHints::Instance()->WasShown(3));
        } else {
            EXPECT_EQ(settings.SlotCampaignId(1), GameModeSettings::NoCampaign);
            EXPECT_FALSE(TutorialHints::Instance()->WasShown(3));
            EXPECT_EQ(TutorialHints::Instance()->IsEnabled(), 1);
            EXPECT_EQ(settings.Difficulty(), 2u); // options keep their values
        }
    }
}

// The 30-byte limit is below the 60-byte record, so the write stops part-way. The old bytes must
// survive and no second file may remain, which rules out both overwriting settings.sav in place
// and leaving a partial file behind.
TEST_F(SettingsFileTest, FailedWriteKeepsTheOldFileAndIsReported)
{
    GameModeSettings old;
    ASSERT_TRUE(SettingsFile::Write(Folder(), old));
    const auto before = ReadFileBytes(Path());

    GameModeSettings changed;
    FillSome(changed);
    std::string error;
    {
        testsupport::ScopedFileSizeLimit limit(30); // the disk fills up half-way
        EXPECT_FALSE(SettingsFile::Write(Folder(), changed, &error));
    }
    EXPECT_NE(error.find("settings.sav"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(Path()), before);
    EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"settings.sav"});

    EXPECT_FALSE(SettingsFile::Write(Folder() + "missing/", changed, &error));
}
