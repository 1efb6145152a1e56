/*
 * Feeds byte vectors through an in-memory filesystem to a distance file reader and checks what
 * lands in a small hex map. A correct file must fill the hexes row by row; one of the wrong size,
 * a missing file or a missing map must give an error, and wrong sizes must leave the table alone.
 */
#include "CampaignFixtures.h"
#include "campaign/DistFileReader.h"
#include "campaign/HexMap.h"
#include "support/MemoryFilesystem.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class DistFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The table sizes match the 2 cities and 1 defend point that Read passes to the reader.
        map.AllocateCityDistances(2);
        map.AllocateDefendPointDistances(1);
    }
    void TearDown() override { campaigntest::DeleteCampaignSingletons(); }

    bool Read(std::vector<u8> bytes)
    {
        files.AddFile("Four.dist", std::move(bytes));
        DistFileReader reader(&map, 2, 1);
        const bool read = reader.Read(files, "Four.dist");
        // Holds for each read: the error text is empty exactly when the read succeeds.
        EXPECT_EQ(read, reader.Error().empty()) << reader.Error();
        return read;
    }
    // Every hex's first city distance is still the 255 of a fresh table.
    bool Untouched() const
    {
        // IsOnMap ends the column loop, so the odd row stops after 3 hexes instead of 4.
        for (u8 row = 0; row < 3; ++row)
            for (u8 column = 0; map.IsOnMap(column, row); ++column)
                if (map.HexAt(column, row)->DistanceToCityIndex(0) != 255)
                    return false;
        return true;
    }

    HexMap map{4, 3};
    testsupport::MemoryFilesystem files;
};

// A 4 x 3 map holds 4 + 3 + 4 hexes; each record is two city bytes and one defend point byte.
TEST_F(DistFileReaderTest, RecordsFollowTheRowsOfTheMap)
{
    std::vector<u8> bytes{0xAB, 0xCD};
    for (u8 hex = 0; hex < 11; ++hex)
        bytes.insert(bytes.end(), {hex, static_cast<u8>(100 + hex), static_cast<u8>(200 + hex)});
    ASSERT_EQ(bytes.size(), 35u);
    EXPECT_EQ(DistFileReader::ExpectedSize(4, 3, 2, 1), 35u);
    ASSERT_TRUE(Read(bytes));
    struct Case {
        HexCoord hex;
        u8 record;
    };
    // A record's number is the hexes in the earlier rows plus the column: {2, 1} is 4 + 2 = 6 and
    // {0, 2} is 4 + 3 = 7.
    const Case cases[] = {{{0, 0}, 0}, {{3, 0}, 3}, {{0, 1}, 4}, {{2, 1}, 6}, {{0, 2}, 7}, {{3, 2}, 10}};
    for (const Case& c : cases) {
        const CampaignNode* node = map.HexAtCoord(c.hex);
        EXPECT_EQ(node->DistanceToCityIndex(0), c.record) << int(c.hex.column) << "," << int(c.hex.row);
        EXPECT_EQ(node->DistanceToCityIndex(1), 100 + c.record);
    }
    // Storage keeps a fourth cell in row 1, but the file has no record for it.
    EXPECT_EQ(map.StorageAt(3, 1)->DistanceToCityIndex(0), 255) << "the odd row's missing hex";
}

TEST_F(DistFileReaderTest, FilesOfAnotherSizeAreRefusedUntouched)
{
    std::mt19937 random(35);
    // The right size is 2 + 11 x 3 = 35, so 34 and 36 test both sides of it.
    const std::vector<size_t> sizes = {0, 1, 2, 34, 36, 70, 1000};
    for (size_t size : sizes) {
        std::vector<u8> bytes(size);
        for (u8& byte : bytes)
            byte = static_cast<u8>(random());
        EXPECT_FALSE(Read(bytes)) << size << " bytes";
        EXPECT_TRUE(Untouched()) << size << " bytes";
    }
    DistFileReader noMap(nullptr, 2, 1);
    files.AddFile("Four.dist", std::vector<u8>(35));
    EXPECT_FALSE(noMap.Read(files, "Four.dist"));
    EXPECT_FALSE(noMap.Error().empty());
    DistFileReader missing(&map, 2, 1);
    EXPECT_FALSE(missing.Read(files, "Missing.dist"));
    EXPECT_FALSE(missing.Error().empty());
}

} // namespace
