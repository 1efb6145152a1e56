#pragma once
// The deflate stream inside the builder's PNG files. The pictures' bytes were fixed by the image
// writer's own small compressor (one block of the fixed Huffman codes, three-byte hashes whose
// chains keep at most 2 * quality places, a one-step lazy match); this makes the very same bytes
// several times faster, comparing eight bytes at a time and keeping its chains in flat arrays.
#include "core/Types.h"

#include <span>
#include <vector>

namespace databuild {

// The zlib stream of data (header, deflate data, Adler-32), byte for byte what the image writer's
// compressor makes at that quality (values below 5 count as 5).
std::vector<u8> DeflateAsImageWriter(std::span<const u8> data, int quality);

} // namespace databuild
