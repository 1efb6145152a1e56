/*
 * Checks a bounds-checked little-endian reader and the writer that produces its input. The reader
 * moves a position through a fixed buffer, and a read past the end returns zero or empty and marks
 * the reader as failed for good. A caller can therefore make a series of reads and check Failed
 * once at the end. Because the failed state stays, tests that go on after a failure build a new
 * reader. The writer appends to a growing buffer and can patch values already written.
 */
#include "files/BinaryReader.h"
#include "files/BinaryWriter.h"

#include <gtest/gtest.h>

#include <limits>

using Ostrel::BinaryReader;
using Ostrel::BinaryWriter;

TEST(BinaryReaderTest, ReadsLittleEndianValuesOfEveryWidth)
{
    // The widths add up to 1 + 2 + 4 + 8 + 4 + 1 + 2 = 22 bytes without padding, so the 16-bit
    // value starts at odd offset 1.
    const u8 bytes[] = {0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xF0, 0xDE, 0xBC, 0x9A,
                        0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x80, 0x3F, 0xFF, 0xFE, 0xFF};
    BinaryReader reader(bytes, sizeof(bytes));
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadU16(), 0x1234);
    EXPECT_EQ(reader.ReadU32(), 0x12345678u);
    EXPECT_EQ(reader.ReadU64(), 0x123456789ABCDEF0ull);
    EXPECT_EQ(reader.ReadF32(), 1.0f);
    EXPECT_EQ(reader.ReadI8(), -1);
    EXPECT_EQ(reader.ReadI16(), -2);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Failed());
}

TEST(BinaryReaderTest, ReadPastTheEndFailsReturnsZeroAndStaysFailed)
{
    const u8 bytes[] = {0xAA, 0xBB, 0xCC};
    BinaryReader reader(bytes, sizeof(bytes));
    EXPECT_EQ(reader.ReadU8(), 0xAA);
    EXPECT_EQ(reader.ReadU32(), 0u); // only two bytes left: nothing is read
    EXPECT_TRUE(reader.Failed());
    // Reports 0 although two bytes are unread, so a loop that runs while bytes remain ends after a
    // failure.
    EXPECT_EQ(reader.Remaining(), 0u);
    EXPECT_EQ(reader.ReadU8(), 0); // the two bytes still there are not handed out after a failure
    EXPECT_EQ(reader.ReadString(1), "");
    EXPECT_TRUE(reader.ReadSpan(1).empty());
}

TEST(BinaryReaderTest, ShortBulkReadsZeroFillTheDestination)
{
    const u8 bytes[] = {1, 0, 2, 0, 3};
    BinaryReader reader(bytes, sizeof(bytes));
    u16 values[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    // Three values need 6 bytes and there are 5. The whole array is zeroed, including the two
    // values that would have fitted.
    EXPECT_FALSE(reader.ReadArray(values, 3));
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[2], 0);

    BinaryReader second(bytes, sizeof(bytes));
    u8 raw[8];
    std::fill(std::begin(raw), std::end(raw), 0x55);
    EXPECT_FALSE(second.ReadBytes(raw, sizeof(raw)));
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[7], 0);
}

TEST(BinaryReaderTest, HasRoomForChecksCountsWithoutOverflow)
{
    const u8 bytes[24] = {};
    BinaryReader reader(bytes, sizeof(bytes));
    // 2 x 12 is exactly the 24 bytes available; 3 x 12 = 36 is too many.
    EXPECT_TRUE(reader.HasRoomFor(2, 12));
    EXPECT_FALSE(reader.HasRoomFor(3, 12));
    EXPECT_FALSE(reader.HasRoomFor(std::numeric_limits<u64>::max(), 8)); // no wrap-around to "fits"
    // Cut to 32 bits this count would be 0 and seem to fit.
    EXPECT_FALSE(reader.HasRoomFor(0x100000000ull, 1));
    EXPECT_FALSE(reader.Failed()); // asking does not fail the reader
}

TEST(BinaryReaderTest, SeekAndSkipStayInsideTheBuffer)
{
    const u8 bytes[] = {1, 2, 3, 4};
    BinaryReader reader(bytes, sizeof(bytes));
    EXPECT_TRUE(reader.Seek(4)); // the end itself
    EXPECT_TRUE(reader.AtEnd());
    // Seek takes an absolute position, so it can go back from the end. Skipping 2 from there leads
    // to offset 3, the last byte.
    EXPECT_TRUE(reader.Seek(1));
    EXPECT_TRUE(reader.Skip(2));
    EXPECT_EQ(reader.ReadU8(), 4);
    EXPECT_FALSE(reader.Skip(1));
    EXPECT_TRUE(reader.Failed());

    BinaryReader other(bytes, sizeof(bytes));
    EXPECT_FALSE(other.Seek(5));
    EXPECT_TRUE(other.Failed());
}

TEST(BinaryReaderTest, EmptyAndNullBuffersReadNothing)
{
    BinaryReader empty;
    // Asking for zero bytes succeeds even at the end of an empty buffer; only a read that needs a
    // byte fails.
    EXPECT_TRUE(empty.Skip(0));
    EXPECT_EQ(empty.ReadString(0), "");
    EXPECT_FALSE(empty.Failed());
    EXPECT_EQ(empty.ReadU8(), 0);
    EXPECT_TRUE(empty.Failed());

    BinaryReader null(nullptr, 100); // a null buffer has no bytes whatever size is claimed
    EXPECT_EQ(null.Size(), 0u);
}

TEST(BinaryWriterTest, WritesWhatTheReaderReadsBack)
{
    BinaryWriter writer;
    writer.WriteBool(true);
    writer.WriteU8(200);
    writer.WriteI16(-300);
    writer.WriteU32(0xDEADBEEF);
    writer.WriteI32(-5);
    writer.WriteU64(0x0102030405060708ull);
    writer.WriteF32(-2.5f);
    writer.WriteChar16(u'\u00E9');
    // Writes the three characters alone, with no length or terminator. The reader must know the
    // length, and a further byte would make the AtEnd check below fail.
    writer.WriteString("abc");
    writer.WriteZeros(2);

    BinaryReader reader(writer.Bytes());
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadU8(), 200);
    EXPECT_EQ(reader.ReadI16(), -300);
    EXPECT_EQ(reader.ReadU32(), 0xDEADBEEFu);
    EXPECT_EQ(reader.ReadI32(), -5);
    EXPECT_EQ(reader.ReadU64(), 0x0102030405060708ull);
    EXPECT_EQ(reader.ReadF32(), -2.5f);
    EXPECT_EQ(reader.ReadChar16(), u'\u00E9');
    EXPECT_EQ(reader.ReadString(3), "abc");
    EXPECT_EQ(reader.ReadU16(), 0);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_FALSE(reader.Failed());
}

TEST(BinaryWriterTest, WritesLittleEndianBytesAndPatchesInPlace)
{
    BinaryWriter writer;
    writer.WriteU32(0);
    writer.WriteU16(0x0102);
    EXPECT_TRUE(writer.PatchU32(0, 0xA1B2C3D4));
    // Four bytes from offset 3 would end at 7, but only 6 are written. The refused patch changes
    // nothing, so 0xA1 is still at offset 3 below.
    EXPECT_FALSE(writer.PatchU32(3, 1)); // would pass the end of what was written
    EXPECT_EQ(writer.Bytes(), (std::vector<u8>{0xD4, 0xC3, 0xB2, 0xA1, 0x02, 0x01}));
    EXPECT_EQ(writer.Take().size(), 6u);
    // Take hands the bytes over and leaves the writer empty.
    EXPECT_EQ(writer.Size(), 0u);
}
