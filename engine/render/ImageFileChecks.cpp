#include "render/ImageFileChecks.h"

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

// The chunks up to the first image data chunk that holds bytes: none of its kind may be empty.
bool PngImageDataStartsFilled(const u8* data, std::size_t size)
{
    static constexpr u8 Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (std::size_t i = 0; i < sizeof Signature; ++i)
        if (ByteAt(data, size, i) != Signature[i])
            return true;
    constexpr u32 ImageData = 0x49444154; // "IDAT"
    for (u64 at = sizeof Signature; at + 8 <= size;) {
        const u32 length = BigEndian32(data, size, at);
        const u32 type = BigEndian32(data, size, at + 4);
        if (type == ImageData)
            return length != 0;
        at += u64{12} + length; // length, type, data, check sum
    }
    return true;
}

} // namespace

bool PassesDecoderChecks(const u8* data, std::size_t size)
{
    return JpegHuffmanTablesFit(data, size) && PngImageDataStartsFilled(data, size);
}

} // namespace Ostrel
