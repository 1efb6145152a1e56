/*
 * Builds atlas files in memory and checks what ReadAtlasFile makes of sound, damaged, cut and
 * random ones. AtlasBytes holds the parts of a file, and Build() writes them out even when they
 * contradict each other, so a test can start from a good file and spoil one thing. Region records
 * come first, then an optional block of frame records; each record names its own slot in the
 * table, so their order in the file is free. A refused file has to come with an error text.
 */
#include "files/BinaryWriter.h"
#include "scene2d/AtlasFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

using namespace Ostrel;

namespace {

// Takes 20 bytes in the file: the index and four floats.
struct Region {
    u32 index;
    AtlasRegion rect;
};
// Takes 12 bytes in the file: the index, the width and the height.
struct Frame {
    u32 index;
    AtlasFrame size;
};

// An atlas file as the format lays it out; counts default to the number of records.
struct AtlasBytes {
    std::string magic = "atl";
    std::string texture = "atlas/Test.png";
    std::vector<Region> regions;
    // Set only to announce a number that differs from the records written.
    std::optional<u32> regionCount;
    bool frameBlock = false;
    std::string frameMagic = "idi";
    std::vector<Frame> frames;
    std::optional<u32> frameCount;
    // Zero bytes written after everything else.
    std::size_t trailing = 0;

    std::vector<u8> Build() const
    {
        BinaryWriter out;
        // The header before the texture name is 9 bytes: 3 of magic, 1 single byte, 4 of region
        // count and 1 of name length. The truncation test counts on this.
        out.WriteString(magic);
        out.WriteU8(7);
        out.WriteU32(regionCount.value_or(static_cast<u32>(regions.size())));
        // The length has one byte, so names here must stay within 255 characters.
        out.WriteU8(static_cast<u8>(texture.size()));
        out.WriteString(texture);
        for (const Region& r : regions) {
            out.WriteU32(r.index);
            out.WriteF32(r.rect.u0);
            out.WriteF32(r.rect.v0);
            out.WriteF32(r.rect.u1);
            out.WriteF32(r.rect.v1);
        }
        if (frameBlock) {
            // The block opens with 8 bytes, 3 + 1 + 4, before its first record.
            out.WriteString(frameMagic);
            out.WriteU8(9);
            out.WriteU32(frameCount.value_or(static_cast<u32>(frames.size())));
            for (const Frame& f : frames) {
                out.WriteU32(f.index);
                out.WriteU32(f.size.width);
                out.WriteU32(f.size.height);
            }
        }
        out.WriteZeros(trailing);
        return out.Take();
    }
};

bool Read(const std::vector<u8>& bytes, AtlasFileContents& out, std::string& error)
{
    return ReadAtlasFile(bytes.data(), bytes.size(), out, error);
}

// The records are out of index order on purpose, so a reader that stored them by position would be
// caught. The file is 9 + 14 + 3 * 20 = 83 bytes up to the end of the regions and 83 + 8 + 2 * 12
// = 115 in all.
AtlasBytes ThreeRegionsTwoFrames()
{
    AtlasBytes file;
    file.regions = {{1, {0.5f, 0.0f, 1.0f, 0.25f}}, {0, {0.0f, 0.0f, 0.5f, 0.5f}}, {2, {0.0f, 0.5f, 0.25f, 1.0f}}};
    file.frameBlock = true;
    file.frames = {{1, {16, 8}}, {0, {32, 32}}};
    return file;
}

} // namespace

TEST(AtlasFileReaderTest, ReadsRegionsAndFramesByTheirIndex)
{
    AtlasFileContents atlas;
    std::string error;
    ASSERT_TRUE(Read(ThreeRegionsTwoFrames().Build(), atlas, error)) << error;
    EXPECT_EQ(atlas.textureName, "atlas/Test.png");
    ASSERT_EQ(atlas.regions.size(), 3u);
    EXPECT_EQ(atlas.regions[0], (AtlasRegion{0.0f, 0.0f, 0.5f, 0.5f}));
    EXPECT_EQ(atlas.regions[1], (AtlasRegion{0.5f, 0.0f, 1.0f, 0.25f}));
    EXPECT_EQ(atlas.regions[2], (AtlasRegion{0.0f, 0.5f, 0.25f, 1.0f}));
    ASSERT_EQ(atlas.frames.size(), 2u);  // the frame block's own count, not the region count
    EXPECT_EQ(atlas.frames[0], (AtlasFrame{32, 32}));
    EXPECT_EQ(atlas.frames[1], (AtlasFrame{16, 8}));
}

TEST(AtlasFileReaderTest, UnlistedEntriesKeepTheirDefaults)
{
    AtlasBytes file;
    // Three records are announced, but slot 0 comes twice and slot 1 not at all. The count fixes
    // the table's size, so slot 1 exists and holds the default.
    file.regions = {{2, {0.1f, 0.2f, 0.3f, 0.4f}}, {0, {0.5f, 0.5f, 0.6f, 0.6f}}, {0, {0.0f, 0.0f, 0.5f, 0.5f}}};
    file.frameBlock = true;
    file.frames = {{2, {4, 4}}, {2, {5, 5}}, {0, {1, 2}}};
    AtlasFileContents atlas;
    std::string error;
    ASSERT_TRUE(Read(file.Build(), atlas, error)) << error;
    EXPECT_EQ(atlas.regions[1], AtlasRegion{}) << "an unlisted region is the whole texture";
    EXPECT_EQ(atlas.regions[0], (AtlasRegion{0.0f, 0.0f, 0.5f, 0.5f})) << "a later record replaces an earlier one";
    EXPECT_EQ(atlas.frames[1], AtlasFrame{}) << "an unlisted frame is 0 x 0";
    EXPECT_EQ(atlas.frames[2], (AtlasFrame{5, 5}));
}

// The block's own opening takes 8 bytes, so a tail of that length or less cannot hold a frame
// record and is passed over, whatever it contains.
TEST(AtlasFileReaderTest, UpToEightBytesAfterTheRegionsAreNoFrameBlock)
{
    for (std::size_t trailing : {0u, 1u, 7u, 8u}) {
        AtlasBytes file;
        file.regions = {{0, {}}};
        file.trailing = trailing;
        AtlasFileContents atlas;
        std::string error;
        EXPECT_TRUE(Read(file.Build(), atlas, error)) << trailing << ": " << error;
        EXPECT_TRUE(atlas.frames.empty()) << trailing;
    }
    // This file has no regions either, so a region count of 0 is accepted too.
    AtlasBytes emptyBlock;
    emptyBlock.frameBlock = true;  // exactly 8 bytes: magic and a count of 0
    AtlasFileContents atlas;
    std::string error;
    EXPECT_TRUE(Read(emptyBlock.Build(), atlas, error)) << error;
    EXPECT_TRUE(atlas.frames.empty());
}

TEST(AtlasFileReaderTest, RejectsFilesThatDoNotHoldWhatTheyAnnounce)
{
    struct Case {
        const char* what;
        AtlasBytes file;
        const char* reason;
    };
    std::vector<Case> cases;
    // Each case starts from a fresh good file and changes one thing. The reason is a part of the
    // error text, which shows that the file was refused at the intended check and not at another.
    auto add = [&cases](const char* what, auto change, const char* reason) {
        AtlasBytes file = ThreeRegionsTwoFrames();
        change(file);
        cases.push_back({what, file, reason});
    };
    add("wrong magic", [](AtlasBytes& f) { f.magic = "atx"; }, "magic");
    // The frame block has to go as well: its 32 bytes would be long enough to pass for a fourth
    // region record of 20.
    auto noFrames = [](AtlasBytes& f, u32 regionCount) {
        f.regionCount = regionCount;
        f.frameBlock = false;
    };
    add("region count past the end", [&](AtlasBytes& f) { noFrames(f, 4); }, "region records");
    add("huge region count", [](AtlasBytes& f) { f.regionCount = 0xFFFFFFFFu; }, "region records");
    // With 3 regions the valid indices are 0 to 2. The error names the record by its position in
    // the file, not by its index.
    add("region index outside the table", [](AtlasBytes& f) { f.regions[1].index = 3; }, "region record 1");
    add("frame block without magic", [](AtlasBytes& f) { f.frameMagic = "xyz"; }, "frame block");
    add("frame count past the end", [](AtlasBytes& f) { f.frameCount = 3; }, "frame records");
    // In 32 bits, 0x80000000 * 12 wraps round to 0 and would seem to fit, so the size check must
    // not be done in that width.
    add("huge frame count", [](AtlasBytes& f) { f.frameCount = 0x80000000u; }, "frame records");
    add("frame index outside the table", [](AtlasBytes& f) { f.frames[0].index = 2; }, "frame record 0");
    for (const Case& c : cases) {
        AtlasFileContents atlas;
        std::string error;
        EXPECT_FALSE(Read(c.file.Build(), atlas, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// Cuts the file at each length short of the whole. Lengths 83 to 91 read well, as the regions are
// complete and the tail is too short for a frame block; from 92 to 114 the two announced frames
// are not all there.
TEST(AtlasFileReaderTest, EveryTruncationIsRejectedOrReadWithinTheData)
{
    const std::vector<u8> whole = ThreeRegionsTwoFrames().Build();
    const std::size_t regionsEnd = 9 + std::string("atlas/Test.png").size() + 3 * 20;
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // A copy of exactly that length, so that the sanitizer sees any read past it.
        const std::vector<u8> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        AtlasFileContents atlas;
        std::string error;
        const bool read = Read(cut, atlas, error);
        const bool shortTail = length >= regionsEnd && length <= regionsEnd + 8;
        EXPECT_EQ(read, shortTail) << "length " << length << ": " << error;
        if (!read) {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(AtlasFileReaderTest, RandomAndMutatedBytesNeverReadOutside)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const std::vector<u8> valid = ThreeRegionsTwoFrames().Build();
    for (int round = 0; round < 3000; ++round) {
        std::vector<u8> bytes;
        // Even rounds damage a good file in up to 6 places and cut it at a random length, which
        // reaches the later checks; odd rounds are random throughout.
        if (round % 2 == 0) {
            bytes = valid;
            const int changes = 1 + static_cast<int>(random() % 6);
            for (int i = 0; i < changes; ++i)
                bytes[random() % bytes.size()] = static_cast<u8>(random());
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            bytes.resize(random() % 200);
            for (u8& b : bytes)
                b = static_cast<u8>(random());
            // Half of the random rounds get the right magic, as otherwise nearly all would be
            // refused at the first check.
            if (bytes.size() >= 3 && round % 4 == 1)
                std::copy_n("atl", 3, bytes.begin());
        }
        AtlasFileContents atlas;
        std::string error;
        if (Read(bytes, atlas, error)) {
            // An accepted file must hold the bytes for each entry in its tables, so an invented
            // count cannot produce a table larger than the data.
            EXPECT_LE(atlas.regions.size() * 20, bytes.size());
            EXPECT_LE(atlas.frames.size() * 12, bytes.size());
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}
