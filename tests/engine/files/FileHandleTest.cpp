/*
 * Exercises file handles opened through CompressedFilesystemManager, first on plain disk files,
 * then on entries inside a package, and finally checks the arena used for whole-file loads. The
 * disk tests share a fixture holding a temporary folder and one file system. The package fixture
 * builds on it: it makes that folder current, writes a package named Root there and opens one
 * entry before each test body. Results are checked through the handle's own answers and, where a
 * disk file may have changed, by reading its bytes back independently of the handle.
 */
#include "PackageBytes.h"
#include "files/BumpArena.h"
#include "files/CompressedFileHandle.h"
#include "files/CompressedFilesystemManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Ostrel;
using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;
using testsupport::WriteFileText;

namespace {

// Each test gets a fresh folder and file system, so file names can repeat between tests. folder_
// is declared first and is therefore destroyed last, after the file system.
class FileHandleTest : public ::testing::Test {
protected:
    // A missing file gives the same "" as an empty one, so tests that care about existence ask
    // FileExists instead.
    std::string Contents(const std::string& name) { return AsText(ReadFileBytes(folder_ / name).value_or(std::vector<u8>{})); }

    // Passes the full path, so tests that use it leave the file system's root alone.
    std::unique_ptr<FileHandle> OpenDisk(const std::string& name, u32 mode)
    {
        return fileSystem_.Open(folder_ / name, mode, FileKind::Disk);
    }

    TempFolder folder_;
    CompressedFilesystemManager fileSystem_;
};

// A handle on a 10-byte package entry "0123456789".
class PackageEntryTest : public FileHandleTest {
protected:
    // The members are constructed before this runs, so the folder is already current and "Root" is
    // found by its bare name. A path without a folder part, like "digits.txt", is looked up in
    // that package.
    void SetUp() override
    {
        WriteFileBytes(folder_ / "Root", MakePackage({{"digits.txt", "0123456789"}, {"empty.txt", ""}}));
        handle_ = fileSystem_.Open("digits.txt", FileMode::Read, FileKind::Package);
        ASSERT_NE(handle_, nullptr);
    }

    // Built from the base class's folder_, which exists by then. handle_ is declared after it and
    // so closes first, while the folder and file system are still there.
    ScopedCurrentFolder inFolder_{folder_.Path()};
    std::unique_ptr<FileHandle> handle_;
};

} // namespace

// A null after means the file must not exist at the end, which catches a refused open that creates
// the file anyway.
TEST_F(FileHandleTest, SixOpenModesKeepTheirExistenceAndTruncationRules)
{
    struct Case {
        u32 mode;
        bool exists;
        bool opens;
        const char* after; // the file after writing "XY" (after reading 2 bytes in mode 8)
    };
    // The starting text is "abcd". Append writes at the end and gives "abcdXY"; Write starts at 0
    // without truncating and gives "XYcd"; ReadWrite first reads 2 bytes, so its write lands at 2
    // and gives "abXY". The last three rows use mode values that are refused and must leave the
    // disk as it was.
    const Case cases[] = {
        {FileMode::Append, true, true, "abcdXY"},    {FileMode::Append, false, false, nullptr},
        {FileMode::Read, true, true, "abcd"},        {FileMode::Read, false, false, nullptr},
        {FileMode::Write, true, true, "XYcd"},       {FileMode::Write, false, false, nullptr},
        {FileMode::ReadWrite, true, true, "abXY"},   {FileMode::ReadWrite, false, false, nullptr},
        {FileMode::Truncate, true, true, "XY"},      {FileMode::Truncate, false, false, nullptr},
        {FileMode::CreateNew, true, false, "abcd"},  {FileMode::CreateNew, false, true, "XY"},
        {0, true, false, "abcd"},                    {3, true, false, "abcd"},
        {64, false, false, nullptr},
    };
    int number = 0;
    for (const Case& c : cases) {
        // A new name for each row keeps one row's file from deciding whether the next row's file
        // exists.
        const std::string name = "file" + std::to_string(number++);
        if (c.exists)
            WriteFileText(folder_ / name, "abcd");
        std::unique_ptr<FileHandle> handle = OpenDisk(name, c.mode);
        ASSERT_EQ(handle != nullptr, c.opens) << "mode " << c.mode << (c.exists ? " on an existing file" : " on a missing file");
        if (handle) {
            char read[2];
            // Only ReadWrite reads before writing; for the other modes both sides of the check are
            // 0.
            const i32 expectedRead = c.mode == FileMode::ReadWrite ? 2 : 0;
            EXPECT_EQ(c.mode == FileMode::ReadWrite ? handle->Read(read, 2) : 0, expectedRead);
            const i32 written = handle->Write("XY", 2);
            // Writing through a read-only handle answers 0, unlike the -1 of a closed handle or a
            // bad argument.
            EXPECT_EQ(written, c.mode == FileMode::Read ? 0 : 2) << "mode " << c.mode;
            // Closed before the contents are compared, so the check sees the file as the handle
            // finally leaves it.
            handle.reset();
        }
        if (c.after) {
            EXPECT_EQ(Contents(name), c.after) << "mode " << c.mode;
        } else {
            EXPECT_FALSE(FileExists(folder_ / name)) << "mode " << c.mode;
        }
    }
}

TEST_F(FileHandleTest, ClosedHandleAnswersItsResultCodes)
{
    CompressedFileHandle handle(fileSystem_);
    u8 buffer[4];
    // Filled beforehand so that the emptiness check below proves ReadAll clears its output even
    // when it fails.
    std::vector<u8> bytes{1, 2, 3};
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_EQ(handle.Tell(), -1);
    EXPECT_EQ(handle.Size(), -1);
    EXPECT_EQ(handle.Read(buffer, 4), -1);
    EXPECT_EQ(handle.Write(buffer, 4), -1);
    EXPECT_EQ(handle.Seek(0, SeekOrigin::Begin), FileResult::NotOpen);
    EXPECT_EQ(handle.ReadAll(bytes), FileResult::NotOpen);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(handle.ReadAllDisk(bytes), FileResult::NotOpen);
    // ReadExact answers Failed on a closed handle, where Seek and the whole-file reads answer
    // NotOpen.
    EXPECT_EQ(handle.ReadExact(buffer, 4), FileResult::Failed);
    // The user value does not depend on an open file, and the setter returns the value just
    // stored.
    EXPECT_EQ(handle.SetUserValue(77), 77u);
    EXPECT_FALSE(handle.Open(folder_ / "missing", FileMode::Read, 2)); // unknown kind
}

TEST_F(FileHandleTest, OpeningAnOpenHandleAgainChangesNothing)
{
    // The sizes differ, 1 byte against 2, so Size tells which file the handle is on.
    WriteFileText(folder_ / "first", "1");
    WriteFileText(folder_ / "second", "22");
    CompressedFileHandle handle(fileSystem_);
    ASSERT_TRUE(handle.Open(folder_ / "first", FileMode::Read, FileKind::Disk));
    // The answer is true although the new path is ignored; a caller that wants another file has to
    // call Close first.
    EXPECT_TRUE(handle.Open(folder_ / "second", FileMode::Read, FileKind::Disk));
    EXPECT_EQ(handle.Path(), folder_ / "first");
    EXPECT_EQ(handle.Size(), 1);
    handle.Close();
    EXPECT_FALSE(handle.IsOpen());
    handle.Close(); // closing twice is harmless
}

TEST_F(FileHandleTest, ReadersShareAFileAndAWriterHasItToItself)
{
    WriteFileText(folder_ / "save", "keep me");
    std::unique_ptr<FileHandle> reader = OpenDisk("save", FileMode::Read);
    ASSERT_NE(reader, nullptr);
    // This second reader is a temporary that closes at the end of the statement, so only reader
    // still holds the file below.
    EXPECT_NE(OpenDisk("save", FileMode::Read), nullptr);
    // The opener must be refused before any truncation takes place, or the reader's file would
    // already be empty.
    EXPECT_EQ(OpenDisk("save", FileMode::Truncate), nullptr);
    EXPECT_EQ(Contents("save"), "keep me"); // the refused truncating opener emptied nothing
    reader.reset();
    std::unique_ptr<FileHandle> writer = OpenDisk("save", FileMode::ReadWrite);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(OpenDisk("save", FileMode::Read), nullptr);
    writer.reset();
    // The writer's claim ends with its handle, so the file can be opened again at once.
    EXPECT_NE(OpenDisk("save", FileMode::Read), nullptr);
}

TEST_F(FileHandleTest, DiskSeekTellReadAndWholeFileReads)
{
    WriteFileText(folder_ / "data", "0123456789");
    std::unique_ptr<FileHandle> handle = OpenDisk("data", FileMode::Read);
    ASSERT_NE(handle, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(handle->Size(), 10);
    EXPECT_EQ(handle->Seek(-3, SeekOrigin::End), FileResult::Ok); // from the end: size + offset
    EXPECT_EQ(handle->Tell(), 7);
    // Asking for 16 bytes with 3 left is not an error: the short count is returned, and the next
    // read gives 0.
    EXPECT_EQ(handle->Read(buffer, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(handle->Read(buffer, 4), 0);
    EXPECT_EQ(handle->Seek(4, 9), FileResult::Ok); // an unknown origin counts from the start
    EXPECT_EQ(handle->Tell(), 4);
    // A refused seek keeps the old position 4, which is why moving on by 2 then lands on 6.
    EXPECT_EQ(handle->Seek(-1, SeekOrigin::Begin), FileResult::Failed);
    EXPECT_EQ(handle->Seek(2, SeekOrigin::Current), FileResult::Ok);
    EXPECT_EQ(handle->Tell(), 6);

    EXPECT_EQ(handle->Seek(0, SeekOrigin::Begin), FileResult::Ok);
    EXPECT_EQ(handle->ReadExact(buffer, 10), FileResult::Ok);
    EXPECT_EQ(handle->Seek(5, SeekOrigin::Begin), FileResult::Ok);
    // Only 5 bytes remain after position 5, and ReadExact reports a short read as a failure
    // instead of a count.
    EXPECT_EQ(handle->ReadExact(buffer, 10), FileResult::Failed);

    std::vector<u8> bytes;
    EXPECT_EQ(handle->Seek(0, SeekOrigin::Begin), FileResult::Ok);
    EXPECT_EQ(handle->ReadAll(bytes), FileResult::Ok);
    EXPECT_EQ(AsText(bytes), "0123456789");
    EXPECT_EQ(handle->Seek(0, SeekOrigin::Begin), FileResult::Ok);
    EXPECT_EQ(handle->ReadAllDisk(bytes), FileResult::Ok);
    EXPECT_EQ(AsText(bytes), "0123456789");
}

TEST_F(FileHandleTest, WholeReadsOfAnEmptyDiskFileFail)
{
    WriteFileText(folder_ / "empty", "");
    std::unique_ptr<FileHandle> handle = OpenDisk("empty", FileMode::Read);
    ASSERT_NE(handle, nullptr);
    // The stale byte shows that ReadAll empties the vector when there is nothing to read.
    std::vector<u8> bytes{9};
    EXPECT_EQ(handle->ReadAll(bytes), FileResult::Failed);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(handle->ReadAllDisk(bytes), FileResult::Failed);
}

TEST_F(FileHandleTest, WriteRejectsNullBuffersAndEmptyCounts)
{
    std::unique_ptr<FileHandle> handle = fileSystem_.Create(folder_ / "new");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->Write(nullptr, 4), -1);
    // A zero count is an error like a negative one, not a successful write of nothing.
    EXPECT_EQ(handle->Write("x", 0), -1);
    EXPECT_EQ(handle->Write("x", -2), -1);
    EXPECT_EQ(handle->Write("abc", 3), 3);
    // Exactly 3, so the rejected writes did not move the position.
    EXPECT_EQ(handle->Tell(), 3);
    EXPECT_EQ(fileSystem_.Create(folder_ / "new"), nullptr); // it exists now
}

TEST_F(FileHandleTest, RootPathIsPrependedToOpenCreateAndDelete)
{
    fileSystem_.SetRoot(folder_.Path());
    // The text is appended as it stands. The root is joined to names without adding a separator,
    // so it has to end in one.
    fileSystem_.AppendRoot("/");
    EXPECT_EQ(fileSystem_.Root(), folder_.Path() + "/");
    // The created handle is a temporary and closes here, so it cannot get in the way of the open
    // and delete below.
    ASSERT_NE(fileSystem_.Create("made"), nullptr);
    EXPECT_TRUE(FileExists(folder_ / "made"));
    EXPECT_NE(fileSystem_.Open("made", FileMode::Read, FileKind::Disk), nullptr);
    EXPECT_EQ(fileSystem_.Delete("made"), FileResult::Ok);
    EXPECT_FALSE(FileExists(folder_ / "made"));
    // Deleting a file that is no longer there answers NotOpen.
    EXPECT_EQ(fileSystem_.Delete("made"), FileResult::NotOpen);
}

TEST_F(PackageEntryTest, SeekStaysInsideTheEntry)
{
    struct Case {
        i32 start;
        i32 offset;
        u32 origin;
        i32 position;
    };
    // Positions are clamped to 0..10 and the seek still answers Ok. From the end the offset is
    // subtracted, unlike on disk: 2 gives 10 - 2 = 8, 100 is held at 0, and -5 would give 15 and
    // is held at 10.
    const Case cases[] = {
        {0, 3, SeekOrigin::Begin, 3},   {5, 100, SeekOrigin::Begin, 10}, {5, -4, SeekOrigin::Begin, 0},
        {3, 2, SeekOrigin::Current, 5}, {3, 100, SeekOrigin::Current, 10}, {3, -100, SeekOrigin::Current, 0},
        {0, 0, SeekOrigin::End, 10},    {0, 2, SeekOrigin::End, 8},       {0, 100, SeekOrigin::End, 0},
        {0, -5, SeekOrigin::End, 10},
    };
    for (const Case& c : cases) {
        // Counted from the beginning, so the position left by the previous row has no effect.
        handle_->Seek(c.start, SeekOrigin::Begin);
        EXPECT_EQ(handle_->Seek(c.offset, c.origin), FileResult::Ok);
        EXPECT_EQ(handle_->Tell(), c.position) << "from " << c.start << " by " << c.offset << " origin " << c.origin;
    }
}

TEST_F(PackageEntryTest, ReadStopsAtTheEndOfTheEntry)
{
    char buffer[16] = {};
    EXPECT_EQ(handle_->Seek(7, SeekOrigin::Begin), FileResult::Ok);
    EXPECT_EQ(handle_->Read(buffer, 16), 3);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(handle_->Read(buffer, 16), 0);
    // The overshoot stops at 10, the entry's end, so the following read finds nothing and leaves
    // the position there.
    EXPECT_EQ(handle_->Seek(1000, SeekOrigin::Current), FileResult::Ok);
    EXPECT_EQ(handle_->Read(buffer, 1), 0);
    EXPECT_EQ(handle_->Tell(), 10);
}

TEST_F(PackageEntryTest, ReadAllCopiesTheWholeEntryAndMovesToItsEnd)
{
    std::vector<u8> bytes;
    // Starting in the middle shows that ReadAll takes the entry from its first byte wherever the
    // handle stands.
    handle_->Seek(4, SeekOrigin::Begin);
    EXPECT_EQ(handle_->ReadAll(bytes), FileResult::Ok);
    EXPECT_EQ(AsText(bytes), "0123456789");
    EXPECT_EQ(handle_->Tell(), 10);

    std::unique_ptr<FileHandle> empty = fileSystem_.Open("empty.txt", FileMode::Read, FileKind::Package);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Size(), 0);
    // An empty entry opens but cannot be read whole. bytes still holds the ten digits here, so the
    // next check shows they are cleared.
    EXPECT_EQ(empty->ReadAll(bytes), FileResult::Failed);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(PackageEntryTest, ReadWholeFileAnswersItsCodes)
{
    std::vector<u8> bytes;
    EXPECT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "digits.txt", nullptr), FileResult::NoSizeOutput);
    EXPECT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "missing.txt", &bytes), FileResult::Failed);
    // An empty entry and a missing one give the same code, so callers cannot tell them apart by
    // it.
    EXPECT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "empty.txt", &bytes), FileResult::Failed);
    EXPECT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "digits.txt", &bytes), FileResult::Ok);
    EXPECT_EQ(AsText(bytes), "0123456789");
}

TEST_F(PackageEntryTest, ReadWholeFileIntoAnArena)
{
    // Just enough for one load: 10 bytes raised to a multiple of 8 take all 16.
    BumpArena arena(16, 8);
    u8* buffer = nullptr;
    u32 size = 0;
    // Without a place for the size the call stops before using the arena; otherwise the next load
    // would not fit.
    EXPECT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "digits.txt", &buffer, nullptr, arena),
              FileResult::NoSizeOutput);
    ASSERT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "digits.txt", &buffer, &size, arena), FileResult::Ok);
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), size), "0123456789");
    EXPECT_EQ(arena.Used(), 16u); // 10 bytes raised to the alignment
    // The arena is full, so the load fails and buffer is set to null, replacing the pointer from
    // the first load.
    EXPECT_EQ(FilesystemManager::ReadWholeFile(fileSystem_, "digits.txt", &buffer, &size, arena), FileResult::Failed);
    EXPECT_EQ(buffer, nullptr);
    arena.Reset();
    EXPECT_EQ(arena.Used(), 0u);
}

TEST(BumpArenaTest, AllocatesAlignedAndRefusesWhatPassesTheEnd)
{
    BumpArena arena(64, 16);
    u8* first = arena.Allocate(1);
    // The first byte takes a full 16, so this block starts at 16; its 17 bytes take 32 and the
    // cursor ends at 48.
    u8* second = arena.Allocate(17);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(second - first, 16);
    EXPECT_EQ(arena.Used(), 48u);
    EXPECT_EQ(arena.Allocate(17), nullptr); // would move the cursor to 80
    // A refused allocation leaves the cursor alone, so a smaller request could still fit.
    EXPECT_EQ(arena.Used(), 48u);
    arena.Reset();
    // Reset hands out the same memory again, so pointers obtained before it must no longer be
    // used.
    EXPECT_EQ(arena.Allocate(1), first);
}
