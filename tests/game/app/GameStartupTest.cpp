// The game's start-up: Game::Init reads the launcher settings and the rules and starts the engine,
// whose window opens on the display the test run gives.
// Opens windows on the shared X display.
#include "battle/BattleGroundTemplates.h"
#include "campaign/CampaignManagers.h"
#include "core/Engine.h"
#include "files/CompressedFilesystemManager.h"
#include "frontend/LogoScreen.h"
#include "platform/SystemMessageBox.h"
#include "shell/GAtlasManager.h"
#include "shell/GInputManager.h"
#include "shell/GLayerManager.h"
#include "shell/GSoundManager.h"
#include "app/Game.h"
#include "ui/GameStateManager.h"
#include "shell/GameTexts.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {
using Log = std::vector<std::string>;

// Start-up against a private documents folder, with the built data folder as the engine's file
// system (the rules come from its Root package).
class GameStartup : public testing::Test {
protected:
    // Runs before each test, so a test that needs a launcher file writes it afterwards and before
    // Game::Init.
    void SetUp() override
    {
        dataFolder_.emplace(VELTRUM_DATA_DIR);
        Ostrel::Engine::Instance().fileSystem = &fileSystem_;
        // The process id keeps test runs at the same time out of each other's folder.
        folder_ = std::filesystem::temp_directory_path() / ("game-startup-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_ / "My Games" / "VELTRUM Orvantis");
        // The last argument replaces a value already set, so the user's own documents folder is
        // not used.
        setenv("XDG_DOCUMENTS_DIR", folder_.c_str(), 1);
        // The responder captures this fixture, which is why TearDown replaces it before the
        // fixture is gone. Boxes are logged as "caption: text".
        Ostrel::SetMessageBoxResponder([this](const std::string& text, const std::string& caption) {
            boxes_.push_back(caption + ": " + text);
        });
    }
    void TearDown() override
    {
        // The engine holds a plain pointer to a member of this fixture, so it is cleared while
        // that member still exists.
        Ostrel::Engine::Instance().fileSystem = nullptr;
        Ostrel::SetMessageBoxResponder({});
        std::filesystem::remove_all(folder_);
    }
    void WriteLauncherIni(const std::string& text)
    {
        // The stream is a temporary that closes at the end of the statement, so the text is
        // written out before Init reads it.
        std::ofstream(folder_ / "My Games" / "VELTRUM Orvantis" / "LAUNCHER.INI") << text;
    }

    std::filesystem::path folder_;
    Log boxes_;
    // Optional so that it is entered in SetUp rather than at construction, and so that a test can
    // put another folder in its place.
    std::optional<testsupport::ScopedCurrentFolder> dataFolder_;
    Ostrel::CompressedFilesystemManager fileSystem_;
};

// No launcher file is written here, which is the whole set-up of the case.
TEST_F(GameStartup, MissingLauncherIniShowsTheBoxAndStopsBeforeAnyScreen)
{
    Game game;
    game.Init();
    // Comparing the whole log also proves that no second box followed.
    EXPECT_EQ(boxes_, (Log{"Missing file error: Error 0 - Please run the game using launcher program. If it does not "
                           "help try reinstaling the game"}));
    EXPECT_TRUE(game.StartupFailed());
    EXPECT_FALSE(game.IsRunning());
    EXPECT_FALSE(GameStateManager::Exists());
    // Shutdown does nothing: what was created lives on.
    GameTexts::Instance();
    game.Shutdown();
    EXPECT_TRUE(GameTexts::Exists());
}

TEST_F(GameStartup, PushesTheLogoScreenAndMutesWithoutEnableSound)
{
    WriteLauncherIni("Fullscreen FALSE\n");
    Game game;
    game.Init();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(game.IsRunning());
    ASSERT_TRUE(GameStateManager::Exists());
    // The cast gives null for a screen of another type, so this checks which screen is on top and
    // not merely that there is one.
    EXPECT_NE(dynamic_cast<LogoScreen*>(GameStateManager::Instance()->Top()), nullptr);
    EXPECT_TRUE(GSoundManager::Instance()->IsMuted());
    EXPECT_TRUE(GLayerManager::Instance()->Camera());
    EXPECT_EQ(GameTexts::Instance()->Language(), 2u);
    game.Shutdown();
    // After a start that succeeded, Shutdown does release the state manager, unlike after the
    // missing launcher file above.
    EXPECT_FALSE(GameStateManager::Exists());
}

// The counts below are those of the built data, so a change to the rules there has to be matched
// here.
TEST_F(GameStartup, LoadsTheBuiltRulesBeforeTheFirstScreen)
{
    WriteLauncherIni("Fullscreen FALSE\n");
    Game game;
    game.Init();
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(CitiesManager::Instance()->LevelCount(BuildingTypes::TownHall), 3);
    EXPECT_EQ(ArmiesManager::Instance()->UnitTypes().size(), 28u);
    EXPECT_EQ(BattleGroundTemplates::Instance()->Count(), 6u);
    game.Shutdown();
}

TEST_F(GameStartup, MissingRulesShowTheBoxReleaseEverythingAndEndWithAnErrorCode)
{
    testsupport::TempFolder empty;
    // Replaces the built data folder chosen in SetUp, and has to come before Init, which looks for
    // the rules. The launcher file is still written, so start-up gets past that check and fails on
    // the rules instead.
    dataFolder_.emplace(empty.Path());
    WriteLauncherIni("Fullscreen FALSE\n");
    Game game;
    game.Init();
    // Stops the test here if there is no box, since the next lines index the first one.
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find("Data file error: "), std::string::npos);
    EXPECT_NE(boxes_[0].find("test.sch"), std::string::npos);
    EXPECT_TRUE(game.StartupFailed());
    EXPECT_FALSE(game.IsRunning());
    EXPECT_NE(game.ExitCode(), 0);
    EXPECT_FALSE(GameStateManager::Exists());
    // One expectation for the whole group: it fails if a single one of these still exists.
    EXPECT_FALSE(GLayerManager::Exists() || GSoundManager::Exists() || GAtlasManager::Exists() ||
                 GInputManager::Exists() || CitiesManager::Exists() || BattleGroundTemplates::Exists());
    // The engine's shutdown calls it again; it must not touch what is gone.
    game.Shutdown();
    EXPECT_FALSE(GameStateManager::Exists());
}

TEST_F(GameStartup, EnableSoundTrueLeavesTheSoundOn)
{
    // Both settings stand on one line with no line end, so this also covers a file laid out that
    // way.
    WriteLauncherIni("EnableSound TRUE Fullscreen FALSE");
    Game game;
    game.Init();
    EXPECT_FALSE(GSoundManager::Instance()->IsMuted());
    game.Shutdown();
}

} // namespace
