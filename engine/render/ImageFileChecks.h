#pragma once
// Checks made on an image file before the decoder sees it, for faults of the stb_image release
// Debian ships (2.27) that a damaged file would reach.
#include "core/Types.h"

#include <cstddef>

namespace Ostrel {

// False for a file the decoder would mishandle: a JPEG with a Huffman table of more than 256
// codes (the decoder writes past its tables), or a PNG whose image data starts with an empty
// chunk (the decoder copies it to a null pointer). Files of other kinds pass.
bool PassesDecoderChecks(const u8* data, std::size_t size);

} // namespace Ostrel
