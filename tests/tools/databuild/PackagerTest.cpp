/*
 * Checks how built files are gathered, packed and found again. An OutputSet collects files by
 * path, BuildPackages sorts them into one package per top folder, and PackageWriter lays out the
 * bytes of a single package. The round-trip test writes the packages to disk and reads them with
 * the engine's own file system, so builder and engine must agree on names and layout.
 */
#include "databuild/BuildError.h"
#include "databuild/OutputSet.h"
#include "databuild/PackageWriter.h"
#include "databuild/Packager.h"
#include "files/CompressedFilesystemManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace databuild;
using testsupport::ScopedCurrentFolder;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

std::vector<u8> Bytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

// Writes the packages into a folder and reads paths back through the engine's file system.
class PackagedFolder {
public:
    explicit PackagedFolder(const std::map<std::string, std::vector<u8>>& packages)
    {
        for (const auto& [name, bytes] : packages)
            WriteFileBytes(folder_ / name, bytes);
    }

    // Gives the file's bytes, or nullopt when it cannot be read, so that a missing file differs
    // from an empty one.
    std::optional<std::vector<u8>> Read(const std::string& path)
    {
        std::vector<u8> bytes;
        if (Ostrel::FilesystemManager::ReadWholeFile(fileSystem_, path, &bytes) != Ostrel::FileResult::Ok) {
            // A result other than Ok may still belong to a file without content. If the path opens
            // and its size is 0, the empty vector is the right answer; no handle, or a size above
            // 0, counts as a failed read.
            std::unique_ptr<Ostrel::FileHandle> handle =
                fileSystem_.Open(path, Ostrel::FileMode::Read, Ostrel::FileKind::Package);
            if (!handle || handle->Size() != 0)
                return std::nullopt;
        }
        return bytes;
    }

private:
    // The order of these members matters: inFolder_ needs the path of folder_, and the file system
    // is built last and destroyed first, before the folder it reads from.
    TempFolder folder_;
    ScopedCurrentFolder inFolder_{folder_.Path()};
    Ostrel::CompressedFilesystemManager fileSystem_;
};

} // namespace

TEST(PackageWriterTest, WritesTheKnownLayout)
{
    PackageWriter writer;
    writer.Add("ab", Bytes("xyz"));
    // Numbers are little-endian. The index size leaves out its own four bytes, so the content
    // starts at 4 + 26 = 30, the offset stored for "ab".
    const std::vector<u8> expected = {
        26, 0, 0, 0,                               // index size: 12 + (12 + 2)
        0, 0, 0, 0, 0, 0, 0, 0,                    // unused word, empty skipped block
        1, 0, 0, 0,                                // count
        2, 0, 0, 0, 'a', 'b', 30, 0, 0, 0, 3, 0, 0, 0, // "ab" at 30, 3 bytes
        'x', 'y', 'z'};
    EXPECT_EQ(writer.Finish(), expected);
    // Other content does not help: the key alone decides that this is a repeat.
    EXPECT_THROW(writer.Add("ab", Bytes("again")), BuildError);
}

TEST(PackagerTest, EveryFileReadsBackThroughTheEngine)
{
    OutputSet output;
    // Multiplying by 7 runs through all 256 byte values before repeating, zero included, so a
    // reader that stops at or alters some byte is noticed.
    std::vector<u8> binary(300);
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<u8>(i * 7);
    output.Add("config/config.xml", std::string("<config/>"));
    output.Add("params.cfg", std::string("root file"));
    output.Add("snd/mus/theme.ogg", binary);
    output.Add("snd/fx/click.wav", std::vector<u8>{});
    const auto packages = BuildPackages(output);
    // The two snd/ files share a package, and params.cfg, which has no folder, goes into "Root".
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_TRUE(packages.count("config") && packages.count("Root") && packages.count("snd"));

    PackagedFolder folder(packages);
    // The empty click.wav must come back as an empty vector; nullopt would not compare equal to
    // it.
    for (const auto& [path, bytes] : output.Files())
        EXPECT_EQ(folder.Read(path), bytes) << path;
    EXPECT_EQ(folder.Read("snd/missing.ogg"), std::nullopt);
}

TEST(PackagerTest, SameFilesGiveTheSameBytesWhateverTheOrderOfAdding)
{
    // The two lang/ files end up in one package, so their order inside it is tested as well as the
    // order of the packages.
    OutputSet first, second;
    first.Add("lang/en/a.clng", std::string("A"));
    first.Add("lang/fr/b.clng", std::string("B"));
    first.Add("z.txt", std::string("Z"));
    second.Add("z.txt", std::string("Z"));
    second.Add("lang/fr/b.clng", std::string("B"));
    second.Add("lang/en/a.clng", std::string("A"));
    EXPECT_EQ(BuildPackages(first), BuildPackages(second));
}

TEST(PackagerTest, KeysSharedAcrossPackagesAreRefused)
{
    OutputSet output;
    // Keys drop the folder separators, so both paths become "abc.dat" although they belong to the
    // packages "a" and "ab".
    output.Add("a/bc.dat", std::string("1"));
    output.Add("ab/c.dat", std::string("2"));
    try {
        BuildPackages(output);
        FAIL() << "the shared key abc.dat was accepted";
    } catch (const BuildError& error) {
        EXPECT_NE(std::string(error.what()).find("abc.dat"), std::string::npos) << error.what();
    }
}

TEST(OutputSetTest, RefusesBadAndRepeatedPaths)
{
    OutputSet output;
    output.Add("a/b.txt", std::string("x"));
    // The last entry is well formed and fails only because it was added above. The size check
    // afterwards shows that a refused path leaves nothing behind.
    for (const char* bad : {"", "/abs.txt", "a//b.txt", "a/../b.txt", "./a.txt", "folder/", "a/b.txt"})
        EXPECT_THROW(output.Add(bad, std::string("y")), BuildError) << bad;
    EXPECT_EQ(output.Files().size(), 1u);
}
