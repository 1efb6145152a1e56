// Damaged package files: every truncation and a few thousand random corruptions must end in a
// clean refusal or in entries that lie inside the file, never in a crash or an out-of-bounds
// read (the tests run under AddressSanitizer). Fixed seeds keep every run the same.
#include "PackageBytes.h"
#include "files/BinaryReader.h"
#include "files/CompressedFilesystemManager.h"
#include "files/PackageIndex.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Ostrel;
using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

const std::vector<std::string> Paths = {"alpha.txt", "beta.bin", "gamma", "delta.dat"};

std::vector<u8> SamplePackage()
{
    return MakePackage({{"alpha.txt", "first entry"}, {"beta.bin", std::string(40, '\x01')}, {"gamma", ""},
                        {"delta.dat", "last entry data"}},
                       "skip");
}

// Registers the bytes as package "Root" in a fresh file system and loads every path; each
// loaded entry must fit in the file.
void LoadAll(const std::vector<u8>& bytes, bool& registered)
{
    WriteFileBytes("Root", bytes);
    CompressedFilesystemManager fileSystem;
    registered = false;
    for (const std::string& path : Paths) {
        std::unique_ptr<FileHandle> handle = fileSystem.Open(path, FileMode::Read, FileKind::Package);
        registered = registered || fileSystem.IsRegistered("Root");
        if (handle) {
            ASSERT_LE(handle->Size(), static_cast<i32>(bytes.size()));
        }
    }
    if (!registered) {
        ASSERT_FALSE(fileSystem.LastError().empty());
    }
}

class PackageFuzzTest : public ::testing::Test {
protected:
    TempFolder folder_;
    ScopedCurrentFolder inFolder_{folder_.Path()};
};

} // namespace

TEST_F(PackageFuzzTest, EveryTruncationIsRefused)
{
    const std::vector<u8> full = SamplePackage();
    for (std::size_t length = 0; length < full.size(); ++length) {
        bool registered = true;
        LoadAll({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length)}, registered);
        EXPECT_FALSE(registered) << "cut to " << length << " bytes";
    }
    bool registered = false;
    LoadAll(full, registered);
    EXPECT_TRUE(registered);
}

TEST_F(PackageFuzzTest, CorruptedIndexBytesNeverReadOutsideTheFile)
{
    const std::vector<u8> full = SamplePackage();
    std::mt19937 random(20240611u);
    const u32 indexEnd = 4 + BinaryReader(full.data(), 4).ReadU32();
    for (int round = 0; round < 1500; ++round) {
        std::vector<u8> bytes = full;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % indexEnd] = static_cast<u8>(random());
        bool registered = false;
        LoadAll(bytes, registered);
        if (HasFatalFailure())
            FAIL() << "round " << round;
    }
}

TEST_F(PackageFuzzTest, RandomBytesAreRefusedOrReadSafely)
{
    std::mt19937 random(77u);
    for (int round = 0; round < 500; ++round) {
        std::vector<u8> bytes(random() % 96);
        for (u8& byte : bytes)
            byte = static_cast<u8>(random() % 4 == 0 ? random() : random() % 24); // small values make plausible counts
        bool registered = false;
        LoadAll(bytes, registered);
        if (HasFatalFailure())
            FAIL() << "round " << round;
    }
}

TEST(PackageIndexFuzzTest, ParserRefusesEveryPrefixOfAnIndexWithEntries)
{
    const std::vector<u8> full = SamplePackage();
    const u32 indexSize = BinaryReader(full.data(), 4).ReadU32();
    const std::span<const u8> index(full.data() + 4, indexSize);
    std::vector<PackageIndexEntry> entries;
    std::string error;
    ASSERT_TRUE(ParsePackageIndex(index, full.size(), entries, error)) << error;
    EXPECT_EQ(entries.size(), 4u);
    for (std::size_t length = 0; length < index.size(); ++length) {
        EXPECT_FALSE(ParsePackageIndex(index.first(length), full.size(), entries, error)) << length;
        EXPECT_FALSE(error.empty());
    }
}
