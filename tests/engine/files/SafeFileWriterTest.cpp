/*
 * Checks that WriteWholeFileSafely either replaces a file completely or leaves the old one as it
 * was. Each test works in its own temporary folder and also lists that folder afterwards, so a
 * leftover helper file would fail the test as surely as wrong contents.
 */
#include "files/SafeFileWriter.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Ostrel::WriteWholeFileSafely;
using testsupport::FolderEntries;
using testsupport::ReadFileBytes;
using testsupport::ScopedFileSizeLimit;
using testsupport::TempFolder;
using testsupport::WriteFileText;

namespace {

std::vector<u8> Bytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

} // namespace

TEST(SafeFileWriterTest, WritesAndReplacesWholeFilesLeavingNothingElse)
{
    TempFolder folder;
    const std::string path = folder / "slot0.sav";
    EXPECT_TRUE(WriteWholeFileSafely(path, Bytes("first version")));
    EXPECT_EQ(ReadFileBytes(path), Bytes("first version"));
    EXPECT_TRUE(WriteWholeFileSafely(path, Bytes("v2")));
    EXPECT_EQ(ReadFileBytes(path), Bytes("v2"));
    // Empty data is a valid write: it leaves an existing file of zero bytes.
    EXPECT_TRUE(WriteWholeFileSafely(path, {}));
    EXPECT_EQ(ReadFileBytes(path), Bytes(""));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"slot0.sav"});
}

TEST(SafeFileWriterTest, FailedWriteKeepsTheOldFile)
{
    TempFolder folder;
    const std::string path = folder / "settings.sav";
    WriteFileText(path, "old settings");
    std::string error;
    {
        // Forces the failure partway, since 4096 bytes cannot fit under a limit of 64. The block
        // ends the limit before the checks run.
        ScopedFileSizeLimit limit(64);
        EXPECT_FALSE(WriteWholeFileSafely(path, std::vector<u8>(4096, 0xAB), &error));
    }
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(path), Bytes("old settings"));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<std::string>{"settings.sav"});
}

TEST(SafeFileWriterTest, MissingFolderIsReported)
{
    TempFolder folder;
    std::string error;
    EXPECT_FALSE(WriteWholeFileSafely(folder / "no/such/folder/file", Bytes("x"), &error));
    EXPECT_FALSE(error.empty());
    // The missing parent folders are not created on the way to the failure.
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
}
