/*
 * Decodes values from a byte range that the caller keeps alive. Scalar, text, span and array reads
 * all go through Take, which checks the length, moves position_ and sets failed_. Two rules hold
 * between calls: position_ never exceeds size_, and no method clears failed_, so a failed reader
 * stays failed, even through Seek.
 */
#include "files/BinaryReader.h"

#include <bit>
#include <cstring>
#include <limits>

namespace Ostrel {

// Null data counts as empty whatever size says, so a read of one byte or more fails instead of
// dereferencing it.
BinaryReader::BinaryReader(const void* data, std::size_t size)
    : data_(static_cast<const u8*>(data)), size_(data ? size : 0)
{
}

BinaryReader::BinaryReader(std::span<const u8> bytes) : BinaryReader(bytes.data(), bytes.size()) {}

bool BinaryReader::HasRoomFor(u64 count, std::size_t elementSize) const
{
    if (elementSize == 0)
        return !failed_;
    // Dividing the remainder avoids multiplying count, which could overflow: with 10 bytes left
    // and elements of 4, 10 / 4 is 2, so 2 elements fit and 3 do not.
    const u64 remaining = Remaining();
    return !failed_ && count <= remaining / elementSize;
}

bool BinaryReader::Seek(std::size_t position)
{
    if (failed_ || position > size_) {
        failed_ = true;
        return false;
    }
    position_ = position;
    return true;
}

bool BinaryReader::Skip(std::size_t count)
{
    Take(count);
    return !failed_;
}

const u8* BinaryReader::Take(std::size_t count)
{
    // The subtraction cannot wrap because position_ stays within size_. With size 10 and position
    // 8, asking for 4 fails and leaves position_ at 8.
    if (failed_ || count > size_ - position_) {
        failed_ = true;
        return nullptr;
    }
    const u8* at = data_ + position_;
    position_ += count;
    return at;
}

u64 BinaryReader::ReadLittleEndian(std::size_t byteCount)
{
    const u8* at = Take(byteCount);
    if (failed_)
        return 0;
    u64 value = 0;
    // The first byte is the lowest: 34 12 gives 0x34 | 0x12 << 8 = 0x1234. The cast to u64 comes
    // before the shift, since a u8 promotes to int, which cannot be shifted by 32 or more.
    for (std::size_t i = 0; i < byteCount; ++i)
        value |= static_cast<u64>(at[i]) << (8 * i);
    return value;
}

bool BinaryReader::ReadBool() { return ReadU8() != 0; }
u8 BinaryReader::ReadU8() { return static_cast<u8>(ReadLittleEndian(1)); }
i8 BinaryReader::ReadI8() { return static_cast<i8>(ReadU8()); }
u16 BinaryReader::ReadU16() { return static_cast<u16>(ReadLittleEndian(2)); }
i16 BinaryReader::ReadI16() { return static_cast<i16>(ReadU16()); }
u32 BinaryReader::ReadU32() { return static_cast<u32>(ReadLittleEndian(4)); }
i32 BinaryReader::ReadI32() { return static_cast<i32>(ReadU32()); }
u64 BinaryReader::ReadU64() { return ReadLittleEndian(8); }
i64 BinaryReader::ReadI64() { return static_cast<i64>(ReadU64()); }
f32 BinaryReader::ReadF32() { return std::bit_cast<f32>(ReadU32()); }
char BinaryReader::ReadChar() { return static_cast<char>(ReadU8()); }
char16_t BinaryReader::ReadChar16() { return static_cast<char16_t>(ReadU16()); }

bool BinaryReader::ReadBytes(void* destination, std::size_t count)
{
    const u8* at = Take(count);
    if (failed_) {
        if (destination && count)
            std::memset(destination, 0, count);
        return false;
    }
    // A reader without data yields a null pointer for count 0, which memcpy must not be given.
    if (count)
        std::memcpy(destination, at, count);
    return true;
}

std::string BinaryReader::ReadString(std::size_t count)
{
    const u8* at = Take(count);
    return failed_ || !count ? std::string() : std::string(reinterpret_cast<const char*>(at), count);
}

std::span<const u8> BinaryReader::ReadSpan(std::size_t count)
{
    const u8* at = Take(count);
    return failed_ ? std::span<const u8>() : std::span<const u8>(at, count);
}

template <class T>
bool BinaryReader::ReadElements(T* destination, std::size_t count)
{
    // The whole length is checked before the loop, so the array is either filled completely or
    // zeroed, never left half read.
    if (!HasRoomFor(count, sizeof(T))) {
        failed_ = true;
        // A count whose size in bytes would overflow std::size_t is not zeroed, since the product
        // would be a wrong length.
        if (destination && count && count <= std::numeric_limits<std::size_t>::max() / sizeof(T))
            std::memset(destination, 0, count * sizeof(T));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        using Bits = std::conditional_t<sizeof(T) == 2, u16, u32>;
        destination[i] = std::bit_cast<T>(static_cast<Bits>(ReadLittleEndian(sizeof(T))));
    }
    return true;
}

bool BinaryReader::ReadArray(u16* destination, std::size_t count) { return ReadElements(destination, count); }
bool BinaryReader::ReadArray(i16* destination, std::size_t count) { return ReadElements(destination, count); }
bool BinaryReader::ReadArray(u32* destination, std::size_t count) { return ReadElements(destination, count); }
bool BinaryReader::ReadArray(i32* destination, std::size_t count) { return ReadElements(destination, count); }
bool BinaryReader::ReadArray(f32* destination, std::size_t count) { return ReadElements(destination, count); }
bool BinaryReader::ReadArray(char16_t* destination, std::size_t count) { return ReadElements(destination, count); }

} // namespace Ostrel
