/*
 * Leaves the computation to zlib's crc32_z, which takes a size_t length.
 */
#include "files/Checksum.h"

#include <zlib.h>

namespace Ostrel {

u32 Crc32(std::span<const u8> bytes, u32 start)
{
    return static_cast<u32>(::crc32_z(start, bytes.data(), bytes.size()));
}

} // namespace Ostrel
