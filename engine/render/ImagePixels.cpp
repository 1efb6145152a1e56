// stb_image is compiled here, its functions private to this file: libraries the game links may
// carry their own, older stbi_ functions, which must not be the ones called.
#include <cstdlib>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MAX_DIMENSIONS 8192
// The decoder's memory starts zeroed: this release reads the Huffman tables of a JPEG scan even
// when the file never defined them, and would otherwise take whatever an earlier allocation left.
// No block passes Ostrel::MaxDecoderBlock.
namespace Ostrel {
namespace {
void* DecoderAllocate(std::size_t size);
void* DecoderReallocate(void* block, std::size_t size);
} // namespace
} // namespace Ostrel
#define STBI_MALLOC(size) Ostrel::DecoderAllocate(size)
#define STBI_REALLOC(block, size) Ostrel::DecoderReallocate(block, size)
#define STBI_FREE(block) std::free(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "render/ImagePixels.h"

#include "render/ImageFileChecks.h"

#include <climits>
#include <cstring>
#include <memory>

static_assert(STBI_MAX_DIMENSIONS == Ostrel::MaxImageSide);

namespace Ostrel {

namespace {

void* DecoderAllocate(std::size_t size)
{
    return size <= MaxDecoderBlock ? std::calloc(1, size) : nullptr;
}

void* DecoderReallocate(void* block, std::size_t size)
{
    return size <= MaxDecoderBlock ? std::realloc(block, size) : nullptr;
}

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Whether the size the header claims is one the game takes and the file can hold (see
// MaxImagePixels and MaxPixelsPerFileByte; a PNG's data is weighed in PassesDecoderChecks).
bool PlausibleSize(const u8* data, int size)
{
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels))
        return false;
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide)
        return false;
    const u64 pixels = static_cast<u64>(width) * static_cast<u64>(height);
    return pixels <= MaxImagePixels &&
           (IsPng(data, static_cast<std::size_t>(size)) || pixels <= static_cast<u64>(size) * MaxPixelsPerFileByte);
}

} // namespace

std::optional<ImagePixels> DecodeImagePixels(const u8* data, std::size_t size, ImageRowOrder order, i32 channels)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX) || channels < 0 || channels > 4)
        return std::nullopt;
    const int length = static_cast<int>(size);
    if (!PassesDecoderChecks(data, size) || !PlausibleSize(data, length))
        return std::nullopt;
    ImagePixels image;
    // The decoder keeps its flip setting per thread, and textures also load on a loader thread.
    stbi_set_flip_vertically_on_load_thread(order == ImageRowOrder::BottomFirst ? 1 : 0);
    const std::unique_ptr<stbi_uc, StbFree> pixels(
        stbi_load_from_memory(data, length, &image.width, &image.height, &image.channels, channels));
    if (!pixels)
        return std::nullopt;
    if (channels != 0)
        image.channels = channels;
    const std::size_t bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) *
                              static_cast<std::size_t>(image.channels);
    image.bytes.assign(pixels.get(), pixels.get() + bytes);
    return image;
}

} // namespace Ostrel
