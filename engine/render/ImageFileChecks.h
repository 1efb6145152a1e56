#pragma once
// Checks made on an image file before the decoder sees it, for faults of the stb_image release
// Debian ships (2.27) that a damaged file would reach.
#include "core/Types.h"

#include <cstddef>

namespace Ostrel {

// Whether the bytes start with the PNG signature.
bool IsPng(const u8* data, std::size_t size);

// False for a file the decoder would mishandle: a JPEG with a Huffman table of more than 256
// codes (the decoder writes past its tables); a PNG with a chunk that passes the end of the file
// or no end chunk (the decoder reserves what a chunk claims before it finds the bytes missing), whose
// image data starts with an empty chunk (the decoder copies it to a null pointer), or whose image
// data is too short to unpack to the rows its header claims. Files of other kinds pass.
bool PassesDecoderChecks(const u8* data, std::size_t size);

} // namespace Ostrel
