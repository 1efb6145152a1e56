#pragma once
// Bounds-checked little-endian reader over bytes in memory: the one reader every binary format
// of the engine and the game goes through (packages, atlases, fonts, rules, maps, saves).
//
// It knows how many bytes remain. A read that would pass the end reads nothing, returns zero
// and sets the failure flag; once failed, every later read also returns zero, so a reader can
// read a whole record and test Failed() once. Counts read from a file are checked with
// HasRoomFor before anything is allocated for them.
#include "core/Types.h"

#include <cstddef>
#include <span>
#include <string>

namespace Ostrel {

class BinaryReader {
public:
    BinaryReader() = default;
    BinaryReader(const void* data, std::size_t size);
    explicit BinaryReader(std::span<const u8> bytes);

    std::size_t Size() const { return size_; }
    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return failed_ ? 0 : size_ - position_; }
    bool AtEnd() const { return Remaining() == 0; }
    bool Failed() const { return failed_; }
    // Marks the data as bad (for checks of values, not of lengths, made by the caller).
    void Fail() { failed_ = true; }

    // True when count elements of elementSize bytes each are left (no overflow for any count).
    bool HasRoomFor(u64 count, std::size_t elementSize = 1) const;

    // Moves to an absolute position (the end itself is allowed); past the end fails.
    bool Seek(std::size_t position);
    bool Skip(std::size_t count);

    bool ReadBool();  // 1 when the byte is non-zero
    u8 ReadU8();
    i8 ReadI8();
    u16 ReadU16();
    i16 ReadI16();
    u32 ReadU32();
    i32 ReadI32();
    u64 ReadU64();
    i64 ReadI64();
    f32 ReadF32();  // IEEE 754 single
    char ReadChar();
    char16_t ReadChar16();

    // Copies count bytes; on a short buffer the destination is zero-filled and the read fails.
    bool ReadBytes(void* destination, std::size_t count);
    // count bytes as a narrow text (no terminator in the data); empty on failure.
    std::string ReadString(std::size_t count);
    // A view of the next count bytes, valid while the underlying buffer lives; empty on failure.
    std::span<const u8> ReadSpan(std::size_t count);

    // Array forms: count little-endian elements into destination; zero-filled on failure.
    bool ReadArray(u8* destination, std::size_t count) { return ReadBytes(destination, count); }
    bool ReadArray(u16* destination, std::size_t count);
    bool ReadArray(i16* destination, std::size_t count);
    bool ReadArray(u32* destination, std::size_t count);
    bool ReadArray(i32* destination, std::size_t count);
    bool ReadArray(f32* destination, std::size_t count);
    bool ReadArray(char16_t* destination, std::size_t count);

private:
    // The next count bytes, advancing past them; sets the failure flag when they are not there.
    const u8* Take(std::size_t count);
    u64 ReadLittleEndian(std::size_t byteCount);
    template <class T>
    bool ReadElements(T* destination, std::size_t count);

    const u8* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    bool failed_ = false;
};

} // namespace Ostrel
