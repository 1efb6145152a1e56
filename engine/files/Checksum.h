#pragma once
// The CRC-32 of a run of bytes (the one of zip and PNG), to tell a file the game wrote from one
// damaged on the disk.
#include "core/Types.h"

#include <span>

namespace Ostrel {

// The CRC-32 of bytes; with start the CRC of the bytes before them, the CRC of both runs as one.
u32 Crc32(std::span<const u8> bytes, u32 start = 0);

} // namespace Ostrel
