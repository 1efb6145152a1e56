#include "render/ImageFileChecks.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Ostrel {

namespace {

// A byte of the file; missing bytes read as zeros, as the decoder reads them.
u32 ByteAt(const u8* data, std::size_t size, std::size_t at)
{
    return at < size ? data[at] : 0u;
}

u32 BigEndian32(const u8* data, std::size_t size, std::size_t at)
{
    return (ByteAt(data, size, at) << 24) | (ByteAt(data, size, at + 1) << 16) | (ByteAt(data, size, at + 2) << 8) |
           ByteAt(data, size, at + 3);
}

// A Huffman table of more than 256 codes is looked for wherever the decoder could take one:
// after any 0xFF 0xC4, read as the decoder reads a table segment.
bool JpegHuffmanTablesFit(const u8* data, std::size_t size)
{
    // The decoder takes a file for a JPEG when it starts with 0xFF bytes, then 0xD8.
    std::size_t start = 0;
    while (start < size && data[start] == 0xFF)
        ++start;
    if (start == 0 || start == size || data[start] != 0xD8)
        return true;
    for (std::size_t marker = start; marker + 1 < size; ++marker) {
        if (data[marker] != 0xFF || data[marker + 1] != 0xC4)
            continue;
        std::size_t at = marker + 2;
        i64 left = static_cast<i64>((ByteAt(data, size, at) << 8) | ByteAt(data, size, at + 1)) - 2;
        at += 2;
        while (left > 0) {
            const u32 table = ByteAt(data, size, at++);
            if ((table >> 4) > 1 || (table & 15) > 3)
                break; // the decoder refuses the table itself
            u32 codes = 0;
            for (int length = 0; length < 16; ++length)
                codes += ByteAt(data, size, at++);
            if (codes > 256)
                return false;
            at += codes;
            left -= 17 + static_cast<i64>(codes);
        }
    }
    return true;
}

constexpr u8 PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The least number of bytes the rows of a PNG header unpack to (its pixels at their bits each,
// without the filter byte of each row), from the header chunk's data at at; 0 for a header the
// decoder refuses anyway.
u64 PngPixelBytes(const u8* data, std::size_t size, std::size_t at)
{
    const u64 width = BigEndian32(data, size, at);
    const u64 height = BigEndian32(data, size, at + 4);
    const u32 depth = ByteAt(data, size, at + 8);
    static constexpr u8 ChannelsOfColourType[7] = {1, 0, 3, 1, 2, 0, 4};
    const u32 colourType = ByteAt(data, size, at + 9);
    const u64 channels = colourType < 7 ? ChannelsOfColourType[colourType] : 0;
    if (width > INT32_MAX || height > INT32_MAX || depth > 16)
        return 0;
    // Below 2^62; a picture of more than 2^56 pixels is more than any file holds, and below that
    // the bits (at most 64 a pixel) cannot overflow.
    const u64 pixels = width * height;
    if (pixels > u64{1} << 56)
        return UINT64_MAX;
    return pixels * channels * depth / 8;
}

// The chunks of a PNG up to its end chunk. Each must lie inside the file (the decoder would
// otherwise reserve what a chunk claims before finding the bytes missing), the first image data
// chunk must hold bytes (the decoder copies an empty one to a null pointer), and the image data
// together must be able to unpack to the rows the header claims: deflate gives at most 1032 bytes
// for each byte of its stream.
bool PngChunksHoldTheirImage(const u8* data, std::size_t size)
{
    constexpr u32 Header = 0x49484452;    // "IHDR"
    constexpr u32 ImageData = 0x49444154; // "IDAT"
    constexpr u32 End = 0x49454E44;       // "IEND"
    u64 pixelBytes = 0;
    u64 imageData = 0;
    bool sawImageData = false;
    for (u64 at = sizeof PngSignature; at + 8 <= size;) {
        const u64 length = BigEndian32(data, size, at);
        const u32 type = BigEndian32(data, size, at + 4);
        if (type == End)
            return pixelBytes / 1032 + (pixelBytes % 1032 != 0 ? 1 : 0) <= imageData;
        if (length > size - at - 8 || size - at - 8 - length < 4)
            return false; // the chunk's data or its check sum lies beyond the end
        if (type == Header && at == sizeof PngSignature)
            pixelBytes = PngPixelBytes(data, size, at + 8);
        if (type == ImageData && !sawImageData && length == 0)
            return false;
        sawImageData = sawImageData || type == ImageData;
        imageData += length;
        at += 12 + length; // length, type, data, check sum
    }
    return false; // no end chunk: the decoder reads on past the file
}
} // namespace

bool IsPng(const u8* data, std::size_t size)
{
    return size >= sizeof PngSignature && std::equal(std::begin(PngSignature), std::end(PngSignature), data);
}

bool PassesDecoderChecks(const u8* data, std::size_t size)
{
    return JpegHuffmanTablesFit(data, size) && (!IsPng(data, size) || PngChunksHoldTheirImage(data, size));
}

} // namespace Ostrel
