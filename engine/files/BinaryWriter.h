#pragma once
// Little-endian writer into a growing byte buffer: the counterpart of BinaryReader, used by the
// data builder and by the save code to build a file in memory before it is written out.
#include "core/Types.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace Ostrel {

class BinaryWriter {
public:
    BinaryWriter() = default;

    std::size_t Size() const { return bytes_.size(); }
    const std::vector<u8>& Bytes() const { return bytes_; }
    // Hands the bytes over and leaves the writer empty.
    std::vector<u8> Take();

    void WriteBool(bool value) { WriteU8(value ? 1 : 0); }
    void WriteU8(u8 value) { bytes_.push_back(value); }
    void WriteI8(i8 value) { WriteU8(static_cast<u8>(value)); }
    void WriteU16(u16 value) { WriteLittleEndian(value, 2); }
    void WriteI16(i16 value) { WriteU16(static_cast<u16>(value)); }
    void WriteU32(u32 value) { WriteLittleEndian(value, 4); }
    void WriteI32(i32 value) { WriteU32(static_cast<u32>(value)); }
    void WriteU64(u64 value) { WriteLittleEndian(value, 8); }
    void WriteI64(i64 value) { WriteU64(static_cast<u64>(value)); }
    void WriteF32(f32 value);
    void WriteChar16(char16_t value) { WriteU16(static_cast<u16>(value)); }

    void WriteBytes(const void* data, std::size_t count);
    void WriteBytes(std::span<const u8> data) { WriteBytes(data.data(), data.size()); }
    // The characters only, no length and no terminator.
    void WriteString(std::string_view text) { WriteBytes(text.data(), text.size()); }
    void WriteZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }

    // Overwrites 4 bytes already written at offset (for sizes known only later); false when
    // they lie beyond what was written.
    bool PatchU32(std::size_t offset, u32 value);

private:
    void WriteLittleEndian(u64 value, std::size_t byteCount);

    std::vector<u8> bytes_;
};

} // namespace Ostrel
