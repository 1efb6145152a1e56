#pragma once
// The decode step of textures: an image file held in memory (PNG, JPEG, BMP, TGA) turned into
// 8-bit pixels, without any OpenGL.
#include "core/Types.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace Ostrel {

struct ImagePixels {
    i32 width = 0;
    i32 height = 0;
    i32 channels = 0;      // 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA
    std::vector<u8> bytes; // rows packed without padding
};

enum class ImageRowOrder : u8 {
    TopFirst,    // as stored in the file
    BottomFirst, // flipped, as OpenGL takes texture rows (the top row at t = 1)
};

// The largest width or height decoded; an image claiming more is refused before anything is
// allocated for it.
inline constexpr i32 MaxImageSide = 8192;
// An image may claim at most this many pixels per byte of its file (a little above what the
// densest compression of the formats, deflate's 1032:1 on 1-bit pixels, can reach), so that a
// small file cannot make the decoder allocate for a picture it cannot hold.
inline constexpr u64 MaxPixelsPerFileByte = 8 * 1032;

// The image's pixels with the channels it has (channels 0) or converted to the number asked
// (1 to 4); nothing when the bytes are not an image the decoder reads or claim too large a size.
std::optional<ImagePixels> DecodeImagePixels(const u8* data, std::size_t size, ImageRowOrder order,
                                             i32 channels = 0);

} // namespace Ostrel
