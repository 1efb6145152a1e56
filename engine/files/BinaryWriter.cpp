/*
 * Appends values to bytes_ lowest byte first; PatchU32 goes back to fill in a value reserved
 * earlier, and Take hands the finished buffer over.
 */
#include "files/BinaryWriter.h"

#include <bit>

namespace Ostrel {

std::vector<u8> BinaryWriter::Take()
{
    std::vector<u8> taken;
    taken.swap(bytes_);
    return taken;
}

void BinaryWriter::WriteF32(f32 value) { WriteU32(std::bit_cast<u32>(value)); }

void BinaryWriter::WriteBytes(const void* data, std::size_t count)
{
    if (!count)
        return;
    const u8* bytes = static_cast<const u8*>(data);
    bytes_.insert(bytes_.end(), bytes, bytes + count);
}

bool BinaryWriter::PatchU32(std::size_t offset, u32 value)
{
    // Comparing offset first keeps the subtraction from wrapping. With 10 bytes written, offset 6
    // is accepted and 7 refused, as only 3 bytes follow it.
    if (offset > bytes_.size() || bytes_.size() - offset < 4)
        return false;
    for (std::size_t i = 0; i < 4; ++i)
        bytes_[offset + i] = static_cast<u8>(value >> (8 * i));
    return true;
}

void BinaryWriter::WriteLittleEndian(u64 value, std::size_t byteCount)
{
    for (std::size_t i = 0; i < byteCount; ++i)
        bytes_.push_back(static_cast<u8>(value >> (8 * i)));
}

} // namespace Ostrel
