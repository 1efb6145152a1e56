#include "campaign/Serializable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A stream with no record of its own: the tests drive it directly.
using BitStream = RecordStream;

// Bit i of bytes, counted from the most significant bit of byte 0.
u32 BitAt(std::span<const u8> bytes, std::size_t i)
{
    return (bytes[i / 8] >> (7 - i % 8)) & 1u;
}

u32 LowBits(u32 value, u8 n) { return n == 32 ? value : value & ((1u << n) - 1); }

// Writes ones, the field and three ones into a zeroed buffer; the bytes must hold exactly those
// bits, and the field must read back whole.
void CheckField(u8 width, u8 offset, u32 value)
{
    BitStream stream;
    stream.Allocate(6);
    stream.WriteBits(0xFF, offset);
    stream.WriteBits(value, width);
    stream.WriteBits(0x7, 3);
    ASSERT_FALSE(stream.StreamFailed());

    const std::span<const u8> bytes = stream.Buffer();
    const std::size_t end = offset + width + 3u;
    for (std::size_t i = 0; i < bytes.size() * 8; ++i) {
        u32 expected = 0;
        if (i < offset || (i >= offset + width && i < end))
            expected = 1;
        else if (i >= offset && i < offset + width)
            expected = (value >> (offset + width - 1 - i)) & 1u;
        ASSERT_EQ(BitAt(bytes, i), expected) << "bit " << i;
    }

    BitStream reader;
    reader.Deserialize(std::vector<u8>(bytes.begin(), bytes.end()));
    EXPECT_EQ(reader.ReadBits(offset), LowBits(0xFF, offset));
    EXPECT_EQ(reader.ReadBits(width), value);
    EXPECT_EQ(reader.ReadBits(3), 7u);
    EXPECT_FALSE(reader.StreamFailed());
}

} // namespace

TEST(SerializableTest, FieldSpanningThreeBytesIsSplitMostSignificantFirst)
{
    BitStream stream;
    stream.Allocate(3);
    stream.WriteBits(5, 3);
    stream.WriteBits(666, 18);
    EXPECT_EQ(std::vector<u8>(stream.Buffer().begin(), stream.Buffer().end()), (std::vector<u8>{0xA0, 0x14, 0xD0}));
    EXPECT_EQ(stream.BytePosition(), 2u);
    EXPECT_EQ(stream.BitsLeft(), 3);

    stream.Deserialize({0xA0, 0x14, 0xD0});
    EXPECT_EQ(stream.ReadBits(3), 5u);
    EXPECT_EQ(stream.ReadBits(18), 666u);
    EXPECT_FALSE(stream.StreamFailed());
}

// Every width 1..32 at every start bit 0..7, with the values at the ends of the range and a
// mixed pattern: the bytes hold exactly the expected bits, the neighbouring fields are untouched
// and the value reads back whole.
class BitFieldTest : public testing::TestWithParam<u8> {};

TEST_P(BitFieldTest, WritesAndReadsBackAtAnyBitOffset)
{
    const u8 width = GetParam();
    const u32 max = LowBits(0xFFFFFFFFu, width);
    for (u8 offset = 0; offset < 8; ++offset) {
        for (const u32 value : {0u, 1u, max, max - 1, LowBits(0xA5C3E1F7u, width)}) {
            SCOPED_TRACE(testing::Message() << "offset " << int(offset) << ", value " << value);
            CheckField(width, offset, value);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, BitFieldTest, testing::Range<u8>(1, 33),
                         [](const testing::TestParamInfo<u8>& info) {
                             return "Width" + std::to_string(info.param);
                         });

TEST(SerializableTest, FieldEndingOnAByteBoundaryMovesToTheNextByte)
{
    BitStream stream;
    stream.Allocate(2);
    stream.WriteBits(0x5, 3);
    stream.WriteBits(0x1F, 5);
    EXPECT_EQ(stream.BytePosition(), 1u);
    EXPECT_EQ(stream.BitsLeft(), 8);
    stream.WriteBits(0x3, 2);
    EXPECT_EQ(stream.Buffer()[0], 0xBF);
    EXPECT_EQ(stream.Buffer()[1], 0xC0);
}

TEST(SerializableTest, ValueWiderThanItsFieldKeepsOnlyItsLowBits)
{
    BitStream stream;
    stream.Allocate(1);
    stream.WriteBits(1, 1);
    stream.WriteBits(0xFFFFFFF2u, 4); // low bits 0010
    stream.WriteBits(0xFF, 3);
    EXPECT_EQ(stream.Buffer()[0], 0b1001'0111);
}

TEST(SerializableTest, ReadingPastTheEndFailsWithZeroAndTouchesNothingBeyond)
{
    BitStream stream;
    // A record that fills its buffer exactly reads to the end without failing.
    stream.Deserialize({0xAB, 0xCD});
    EXPECT_EQ(stream.ReadBits(12), 0xABCu);
    EXPECT_EQ(stream.ReadBits(4), 0xDu);
    EXPECT_FALSE(stream.StreamFailed());
    EXPECT_EQ(stream.ReadBits(1), 0u);
    EXPECT_TRUE(stream.StreamFailed());

    // A field longer than what is left reads nothing, and the stream stays failed.
    stream.Deserialize({0xFF, 0xFF});
    EXPECT_EQ(stream.ReadBits(9), 0x1FFu);
    EXPECT_EQ(stream.ReadBits(8), 0u);
    EXPECT_TRUE(stream.StreamFailed());
    EXPECT_EQ(stream.ReadBits(1), 0u);
    EXPECT_EQ(stream.BytePosition(), 1u);

    // No buffer at all.
    stream.Reset();
    EXPECT_EQ(stream.ReadBits(32), 0u);
    EXPECT_TRUE(stream.StreamFailed());
}

TEST(SerializableTest, WritingPastTheEndFailsAndLeavesTheBufferAsItWas)
{
    BitStream stream;
    stream.Allocate(1);
    stream.WriteBits(0x3, 2);
    stream.WriteBits(0x7F, 7);
    EXPECT_TRUE(stream.StreamFailed());
    EXPECT_EQ(stream.Buffer()[0], 0xC0);
    stream.WriteBits(0x1, 1); // a failed stream writes nothing more
    EXPECT_EQ(stream.Buffer()[0], 0xC0);
}

TEST(SerializableTest, WidthsOutsideOneToThirtyTwo)
{
    BitStream stream;
    stream.Allocate(8);
    stream.WriteBits(0xFFFFFFFF, 0);
    EXPECT_EQ(stream.BytePosition(), 0u);
    EXPECT_FALSE(stream.StreamFailed());
    stream.WriteBits(1, 33);
    EXPECT_TRUE(stream.StreamFailed());
    EXPECT_EQ(stream.Buffer()[0], 0);

    stream.Deserialize(std::vector<u8>(8, 0xFF));
    EXPECT_EQ(stream.ReadBits(0), 0u);
    EXPECT_EQ(stream.ReadBits(33), 0u);
    EXPECT_TRUE(stream.StreamFailed());
}

TEST(SerializableTest, AllocateZeroFillsAndResetFreesAndRewinds)
{
    BitStream stream;
    stream.Deserialize({0x12, 0x34});
    stream.ReadBits(3);
    stream.Allocate(3);
    EXPECT_EQ(std::vector<u8>(stream.Buffer().begin(), stream.Buffer().end()), (std::vector<u8>{0, 0, 0}));
    EXPECT_EQ(stream.BytePosition(), 0u);
    EXPECT_EQ(stream.BitsLeft(), 8);

    stream.WriteBits(1, 33);
    stream.Reset();
    EXPECT_TRUE(stream.Buffer().empty());
    EXPECT_EQ(stream.BytePosition(), 0u);
    EXPECT_EQ(stream.BitsLeft(), 8);
    EXPECT_FALSE(stream.StreamFailed());
}
