/*
 * Packs fields of up to 32 bits into a byte buffer and reads them back, highest bit first and
 * without padding between fields. Reading must repeat the widths and order of writing. A field
 * that does not fit sets failed_, after which reads give 0 and writes do nothing until Reset.
 */
#include "campaign/Serializable.h"

#include <algorithm>
#include <utility>

namespace {
constexpr u8 MaxFieldBits = 32;

// The low n bits of value (n 0..32).
u32 LowBits(u32 value, u8 n)
{
    // The test avoids a shift by 32, which is undefined for a 32-bit value.
    return n >= 32 ? value : value & ((u32{1} << n) - 1);
}
} // namespace

std::vector<u8> Serializable::SerializeToBytes()
{
    u16 size = 0;
    const u8* image = Serialize(size);
    std::vector<u8> bytes;
    // Copied before Reset, which frees the buffer.
    if (image)
        bytes.assign(image, image + size);
    Reset();
    return bytes;
}

bool Serializable::DeserializeFrom(std::span<const u8> bytes)
{
    const bool accepted = Deserialize(std::vector<u8>(bytes.begin(), bytes.end()));
    Reset();
    return accepted;
}

void Serializable::Reset()
{
    std::vector<u8>().swap(buffer_);
    bytePosition_ = 0;
    bitsLeft_ = 8;
    failed_ = false;
}

void Serializable::Allocate(u16 n)
{
    Reset();
    buffer_.assign(n, 0);
}

void Serializable::Attach(std::vector<u8> image)
{
    Reset();
    buffer_ = std::move(image);
}

bool Serializable::Claim(u8 n)
{
    if (failed_ || n > MaxFieldBits) {
        failed_ = true;
        return false;
    }
    const std::size_t available = bytePosition_ < buffer_.size()
                                      ? (buffer_.size() - bytePosition_ - 1) * 8 + bitsLeft_
                                      : 0;
    if (n > available)
        failed_ = true;
    return !failed_;
}

void Serializable::NextByte()
{
    ++bytePosition_;
    bitsLeft_ = 8;
}

void Serializable::WriteBits(u32 value, u8 n)
{
    if (n == 0 || !Claim(n))
        return;
    value = LowBits(value, n);
    // With 5 bits left, writing 0x41 in 7 bits puts 10000 here and 01 at the top of the next byte.
    // Bits are only ORed in, so the buffer must start zeroed, as Allocate leaves it.
    while (n > bitsLeft_) {
        const u8 b = bitsLeft_;
        buffer_[bytePosition_] |= static_cast<u8>(value >> (n - b));
        n = static_cast<u8>(n - b);
        value = LowBits(value, n);
        NextByte();
    }
    buffer_[bytePosition_] |= static_cast<u8>(value << (bitsLeft_ - n));
    bitsLeft_ = static_cast<u8>(bitsLeft_ - n);
    if (bitsLeft_ == 0)
        NextByte();
}

u32 Serializable::ReadBits(u8 n)
{
    if (n == 0 || !Claim(n))
        return 0;
    u32 result = 0;
    while (n > 0) {
        const u8 k = std::min(n, bitsLeft_);
        const u32 bits = LowBits(static_cast<u32>(buffer_[bytePosition_] >> (bitsLeft_ - k)), k);
        result = (result << k) | bits;
        n = static_cast<u8>(n - k);
        bitsLeft_ = static_cast<u8>(bitsLeft_ - k);
        if (bitsLeft_ == 0)
            NextByte();
    }
    return result;
}
