// The save folder under the documents folder and settings.sav read and written through the
// save-game manager: created on first use, foreign files replaced by defaults, a failed write
// reported without touching the settings in memory.
#include "campaign/GameModeSettings.h"
#include "campaign/SaveGameManager.h"
#include "shell/TutorialHints.h"
#include "files/SaveFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>


using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::ScopedEnvironment;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

class SaveGameManagerTest : public testing::Test {
protected:
    void TearDown() override
    {
        SaveGameManager::DeleteInstance();
        GameModeSettings::DeleteInstance();
        TutorialHints::DeleteInstance();
    }
    std::string SaveFolder() const { return documents_.Path() + "/My Games/VELTRUM Orvantis/"; }
    std::string SettingsPath() const { return SaveFolder() + "settings.sav"; }

    TempFolder documents_;
    ScopedEnvironment documentsVariable_{"XDG_DOCUMENTS_DIR", documents_.Path()};
};

TEST_F(SaveGameManagerTest, TheFirstRunMakesTheFolderAndAnEmptySettingsFileThenWritesTheRecord)
{
    GameModeSettings::Instance()->SetDifficulty(2);
    SaveGameManager::Instance()->InitSaveFolder();
    EXPECT_EQ(SaveGameManager::Instance()->SaveFolderPath(), SaveFolder());
    ASSERT_TRUE(FileExists(SettingsPath()));
    EXPECT_EQ(ReadFileBytes(SettingsPath())->size(), 0u);
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 2u) << "no file changes no option";
    EXPECT_EQ(GameModeSettings::Instance()->SlotCampaignId(0), GameModeSettings::NoCampaign);

    EXPECT_TRUE(SaveGameManager::Instance()->WriteSettingsFile());
    EXPECT_EQ(ReadFileBytes(SettingsPath()), GameModeSettings::Instance()->SerializeToBytes());

    // A second run reads it back.
    GameModeSettings::DeleteInstance();
    SaveGameManager::DeleteInstance();
    SaveGameManager::Instance()->InitSaveFolder();
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 2u);
}

// Each unreadable file is kept whole under a name of its own, an empty settings.sav takes its
// place, and the next write of the settings fills that one.
TEST_F(SaveGameManagerTest, ShortOrForeignFilesGiveTheDefaultsAndAreKeptAsideUntilTheNextWrite)
{
    const std::vector<std::vector<u8>> files = {{1, 2, 3}, std::vector<u8>(60, 0xFF), std::vector<u8>(4000, 0)};
    const char* const keptAs[] = {"settings.sav.damaged", "settings.sav.damaged-2", "settings.sav.damaged-3"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(Ostrel::CreateFolders(SaveFolder()));
        WriteFileBytes(SettingsPath(), files[i]);
        GameModeSettings::DeleteInstance();
        SaveGameManager::Instance()->InitSaveFolder();
        EXPECT_EQ(GameModeSettings::Instance()->SlotCampaignId(5), GameModeSettings::NoCampaign);
        EXPECT_EQ(SaveGameManager::Instance()->TakeSettingsKeptAs(), keptAs[i]);
        EXPECT_EQ(ReadFileBytes(SaveFolder() + keptAs[i]), files[i]) << "reading never changes the file";
        EXPECT_EQ(ReadFileBytes(SettingsPath()), std::vector<u8>{});
        EXPECT_TRUE(SaveGameManager::Instance()->WriteSettingsFile());
        EXPECT_EQ(ReadFileBytes(SettingsPath())->size(), 60u);
    }
}

TEST_F(SaveGameManagerTest, AFailedWriteIsReportedAndTheSettingsStayInMemory)
{
    // A save folder that is a plain file cannot take a settings file, whoever runs the game.
    WriteFileBytes(documents_ / "not-a-folder", {1});
    SaveGameManager::Instance()->SetSaveFolder(documents_ / "not-a-folder/");
    GameModeSettings::Instance()->SetDifficulty(1);
    EXPECT_FALSE(SaveGameManager::Instance()->WriteSettingsFile());
    EXPECT_EQ(GameModeSettings::Instance()->Difficulty(), 1u);
    EXPECT_EQ(ReadFileBytes(documents_ / "not-a-folder"), std::vector<u8>{1});
}

} // namespace
