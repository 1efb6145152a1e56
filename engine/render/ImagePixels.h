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
// The most pixels a picture may have: the largest picture of the game's data, an atlas page of
// 2048 x 2048, so that no picture makes the decoder work or allocate beyond what the game needs.
inline constexpr u64 MaxImagePixels = u64{2048} * 2048;
// A JPEG, BMP or TGA may claim at most this many pixels per byte of its file (what the densest of
// them can reach: a progressive JPEG of one channel spends at least a bit on each block of 64
// pixels), so that a small file cannot make the decoder work and allocate for a picture it cannot
// hold. A PNG's image data is checked against the rows its header claims (ImageFileChecks.h).
inline constexpr u64 MaxPixelsPerFileByte = 512;
// The largest block the decoder may allocate: MaxImagePixels at four 16-bit channels, with room
// for the filter byte of every row of every interlacing pass. A request for more fails the decode.
inline constexpr std::size_t MaxDecoderBlock = MaxImagePixels * 8 + 8 * MaxImageSide;

// The image's pixels with the channels it has (channels 0) or converted to the number asked
// (1 to 4); nothing when the bytes are not an image the decoder reads or claim too large a size.
std::optional<ImagePixels> DecodeImagePixels(const u8* data, std::size_t size, ImageRowOrder order,
                                             i32 channels = 0);

} // namespace Ostrel
