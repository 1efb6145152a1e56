#include "PackageBytes.h"
#include "files/CompressedFilesystemManager.h"
#include "files/PackageIndex.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Ostrel;
using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// A temporary working folder in which package files are written by name.
class PackageFolder : public ::testing::Test {
protected:
    void Put(const std::string& packageName, const std::vector<u8>& bytes) { WriteFileBytes(folder_ / packageName, bytes); }

    // The entry at path read through a package handle, or "<none>" when it does not open.
    std::string Read(const std::string& path)
    {
        std::unique_ptr<FileHandle> handle = fileSystem_.Open(path, FileMode::Read, FileKind::Package);
        std::vector<u8> bytes;
        if (!handle)
            return "<none>";
        handle->ReadAll(bytes);
        return AsText(bytes);
    }

    TempFolder folder_;
    ScopedCurrentFolder inFolder_{folder_.Path()};
    CompressedFilesystemManager fileSystem_;
};

} // namespace

TEST(PackageKeyTest, PackageNameAndKeyFollowThePath)
{
    struct Case {
        const char* path;
        const char* package;
        const char* key;
    };
    const Case cases[] = {
        {"config/config.xml", "config", "configconfig.xml"},
        {"readme.txt", "Root", "readme.txt"},
        {"a\\b/c.dat", "a\\b", "abc.dat"},
        {"snd/mus/theme.ogg", "snd", "sndmustheme.ogg"},
        {"params.cfg", "Root", "params.cfg"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackageNameOf(c.path), c.package) << c.path;
        EXPECT_EQ(PackageKeyOf(c.path), c.key) << c.path;
    }
}

TEST_F(PackageFolder, ReadsAHandMadePackageOfKnownBytes)
{
    // indexSize 41; unused word; skip block of 3 bytes; 2 entries; then the data at 45.
    const std::vector<u8> bytes = {
        41, 0, 0, 0,                       // indexSize
        0xEF, 0xBE, 0xAD, 0xDE,            // unused
        3, 0, 0, 0, 'z', 'z', 'z',         // L = 3 and the skipped block
        2, 0, 0, 0,                        // count
        1, 0, 0, 0, 'a', 45, 0, 0, 0, 2, 0, 0, 0, // "a": offset 45, size 2
        1, 0, 0, 0, 'b', 47, 0, 0, 0, 3, 0, 0, 0, // "b": offset 47, size 3
        'h', 'i', 'x', 'y', 'z'};
    ASSERT_EQ(bytes.size(), 50u);
    Put("Root", {bytes.begin(), bytes.end() - 5}); // the index alone does not cover the data
    EXPECT_EQ(Read("a"), "<none>");
    EXPECT_FALSE(fileSystem_.IsRegistered("Root"));

    Put("Root", bytes);
    EXPECT_EQ(Read("a"), "hi");
    EXPECT_EQ(Read("b"), "xyz");
    EXPECT_EQ(Read("c"), "<none>");
    EXPECT_TRUE(fileSystem_.IsRegistered("Root"));
}

TEST_F(PackageFolder, FindsEntriesByPackageFolderAndKey)
{
    Put("config", MakePackage({{"configconfig.xml", "<cfg/>"}, {"config/other.xml", "slashes kept"}}));
    Put("a\\b", MakePackage({{"abc.dat", "backslash"}}));
    Put("Root", MakePackage({{"readme.txt", "root entry"}}));

    EXPECT_EQ(Read("config/config.xml"), "<cfg/>");
    EXPECT_EQ(Read("config/other.xml"), "<none>"); // the key has no separators
    EXPECT_EQ(Read("a\\b/c.dat"), "backslash");
    EXPECT_EQ(Read("readme.txt"), "root entry");
    EXPECT_EQ(Read("missing/file.txt"), "<none>"); // no such package
    EXPECT_EQ(fileSystem_.RegisteredPackages(), (std::vector<std::string>{"config", "a\\b", "Root"}));
    EXPECT_EQ(fileSystem_.LastError(), ""); // missing packages and entries are not malformed ones
}

TEST_F(PackageFolder, LaterDuplicateKeyInTheIndexWins)
{
    Put("Root", MakePackage({{"same.txt", "first"}, {"same.txt", "second"}}));
    EXPECT_EQ(Read("same.txt"), "second");
}

TEST_F(PackageFolder, SecondRequestDoesNotReadTheIndexAgain)
{
    std::vector<u8> bytes = MakePackage({{"one.txt", "1"}, {"two.txt", "22"}});
    Put("Root", bytes);
    EXPECT_EQ(Read("one.txt"), "1");
    // A lying index size now: reading the index again would reject the package.
    bytes[0] = bytes[1] = bytes[2] = bytes[3] = 0xFF;
    Put("Root", bytes);
    EXPECT_EQ(Read("two.txt"), "22");
    EXPECT_TRUE(fileSystem_.RegisterPackage("Root"));
    EXPECT_EQ(fileSystem_.RegisteredPackages().size(), 1u);
}

TEST_F(PackageFolder, AKeyTakenOverByAnotherPackageIsNotReadFromTheWrongFile)
{
    // "xy" (package Root) and "x/y" (package x) share the key "xy" in the one table.
    Put("Root", MakePackage({{"xy", "root data"}}));
    Put("x", MakePackage({{"pad", "0123456789"}, {"xy", "x data"}}));
    EXPECT_EQ(Read("xy"), "root data");
    EXPECT_EQ(Read("x/y"), "x data"); // registering x replaces the key
    EXPECT_EQ(Read("xy"), "<none>");  // not x's offset applied to Root's file
}

TEST_F(PackageFolder, PackagesAreOpenedFromTheWorkingFolderWithoutTheRoot)
{
    Put("Root", MakePackage({{"file.txt", "data"}}));
    fileSystem_.SetRoot("/nonexistent/");
    EXPECT_EQ(Read("file.txt"), "<none>"); // the root is prepended to the entry path ...
    fileSystem_.SetRoot("");
    EXPECT_EQ(Read("file.txt"), "data"); // ... but the package file is found by its name alone
}

TEST_F(PackageFolder, TruncatedOrLyingPackagesAreRejectedWithAReason)
{
    const std::vector<u8> good = MakePackage({{"a.txt", "alpha"}, {"b.txt", "beta"}});
    auto withU32 = [&good](std::size_t offset, u32 value) {
        std::vector<u8> bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<u8>(value >> (8 * i));
        return bytes;
    };
    // Layout of good: indexSize @0, unused @4, L @8, count @12, "a.txt" entry @16 (len, name,
    // offset @25, size @29), "b.txt" entry @33 (offset @42, size @46), data @50.
    struct Case {
        const char* what;
        std::vector<u8> bytes;
    };
    const Case cases[] = {
        {"empty file", {}},
        {"shorter than the index size word", {1, 0}},
        {"index size beyond the file", withU32(0, 0xFFFFFFF0)},
        {"skip length beyond the index", withU32(8, 1000)},
        {"count larger than the index holds", withU32(12, 0x40000000)},
        {"name length beyond the index", withU32(16, 0x7FFFFFFF)},
        {"offset beyond the file", withU32(25, 0xFFFFFFFE)},
        {"size beyond the file", withU32(46, 5000)},
        {"offset plus size wraps", withU32(42, 0xFFFFFFFF)},
        {"data cut short", {good.begin(), good.end() - 1}},
    };
    for (const Case& c : cases) {
        CompressedFilesystemManager fileSystem;
        Put("Root", c.bytes);
        EXPECT_EQ(fileSystem.Open("a.txt", FileMode::Read, FileKind::Package), nullptr) << c.what;
        EXPECT_FALSE(fileSystem.IsRegistered("Root")) << c.what;
        EXPECT_NE(fileSystem.LastError().find("Package \"Root\" rejected: "), std::string::npos) << c.what;
    }
}

TEST_F(PackageFolder, PackageHandlesRefuseWritingAndDiskOnlyReads)
{
    Put("Root", MakePackage({{"entry.bin", "abcdef"}}));
    std::unique_ptr<FileHandle> handle = fileSystem_.Open("entry.bin", FileMode::ReadWrite, FileKind::Package);
    ASSERT_NE(handle, nullptr);
    u8 buffer[6];
    std::vector<u8> bytes;
    EXPECT_EQ(handle->Size(), 6);
    EXPECT_EQ(handle->Write("x", 1), -1);
    EXPECT_EQ(handle->ReadExact(buffer, 6), FileResult::Failed);
    EXPECT_EQ(handle->ReadAllDisk(bytes), FileResult::Failed);
    EXPECT_EQ(handle->Read(buffer, 6), 6); // nothing above moved the position
}
