/*
 * Checks how the save folder is derived from the environment. The documents folder comes from
 * XDG_DOCUMENTS_DIR, then from the user-dirs.dirs file, then from Documents under HOME, and the
 * game's own subfolders are appended to it. The fixture points HOME into a temporary folder and
 * unsets the two XDG variables; tests then override single variables for their own scope.
 */
#include "files/SaveFolder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

using Ostrel::DocumentsFolder;
using Ostrel::SaveFolder;
using testsupport::ScopedEnvironment;
using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

// HOME, XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR under the test's control.
class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(folder_ / "home/.config"); }

    void UserDirs(const std::string& configFolder, const std::string& text)
    {
        std::filesystem::create_directories(configFolder);
        WriteFileText(configFolder + "/user-dirs.dirs", text);
    }

    // Declared first because home_ and the variables below are built from it, in declaration
    // order.
    TempFolder folder_;
    const std::string home_ = folder_ / "home";
    ScopedEnvironment homeVariable_{"HOME", home_};
    ScopedEnvironment configHome_{"XDG_CONFIG_HOME", std::nullopt};
    ScopedEnvironment documents_{"XDG_DOCUMENTS_DIR", std::nullopt};
};

} // namespace

TEST_F(SaveFolderTest, DocumentsVariableComesFirst)
{
    UserDirs(home_ + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/Ignored\"\n");
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", "/srv/docs/");
    // The trailing slash of the variable is dropped, so joining the subfolders does not double it.
    EXPECT_EQ(DocumentsFolder(), "/srv/docs");
    EXPECT_EQ(SaveFolder(), "/srv/docs/My Games/VELTRUM Orvantis/");
}

TEST_F(SaveFolderTest, UserDirsEntryWithHomeExpanded)
{
    UserDirs(home_ + "/.config", "# written by xdg-user-dirs-update\n"
                                 "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                 "XDG_DOCUMENTS_DIR=\"$HOME/Mes \\\"Docs\\\"\"\n");
    // Besides $HOME, the escaped quotes in the entry are resolved to plain ones.
    EXPECT_EQ(SaveFolder(), home_ + "/Mes \"Docs\"/My Games/VELTRUM Orvantis/");
}

TEST_F(SaveFolderTest, UserDirsUnderConfigHomeWithAnAbsolutePath)
{
    UserDirs(folder_ / "cfg", "XDG_DOCUMENTS_DIR=\"/data/papers\"\n");
    // A decoy: with XDG_CONFIG_HOME set, the file under HOME must not be consulted.
    UserDirs(home_ + "/.config", "XDG_DOCUMENTS_DIR=\"$HOME/NotThisOne\"\n");
    ScopedEnvironment configHome("XDG_CONFIG_HOME", folder_ / "cfg");
    EXPECT_EQ(DocumentsFolder(), "/data/papers");
}

TEST_F(SaveFolderTest, FallsBackToHomeDocuments)
{
    ScopedEnvironment emptyDocuments("XDG_DOCUMENTS_DIR", ""); // empty counts as unset
    // A value without quotes is not accepted, so the search moves on to the default.
    UserDirs(home_ + "/.config", "XDG_MUSIC_DIR=\"$HOME/Music\"\nXDG_DOCUMENTS_DIR=unquoted\n");
    EXPECT_EQ(SaveFolder(), home_ + "/Documents/My Games/VELTRUM Orvantis/");
}

TEST_F(SaveFolderTest, EmptyWithoutHomeOrVariables)
{
    ScopedEnvironment noHome("HOME", std::nullopt);
    EXPECT_EQ(DocumentsFolder(), "");
    EXPECT_EQ(SaveFolder(), "");
    // Asking for creation changes nothing when there is no folder to start from.
    EXPECT_EQ(SaveFolder(true), "");
}

TEST_F(SaveFolderTest, CreatesMissingFoldersOnRequest)
{
    const std::string expected = home_ + "/Documents/My Games/VELTRUM Orvantis/";
    EXPECT_EQ(SaveFolder(), expected);
    EXPECT_FALSE(std::filesystem::exists(expected)); // only asked, nothing made
    EXPECT_EQ(SaveFolder(true), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(SaveFolder(true), expected); // already there
}

TEST_F(SaveFolderTest, CreationFailureGivesEmpty)
{
    WriteFileText(folder_ / "blocker", "a file where a folder should be");
    // The documents path names a regular file, so no folder can be made beneath it.
    ScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder_ / "blocker");
    EXPECT_EQ(SaveFolder(true), "");
}
