// The one file of the builder that compiles the PNG writer; its functions stay private to this file,
// so nothing else (and never the game) links an image library for it.
#include <zlib.h>

#include <cstdlib>

namespace {

// The PNG writer's compressed stream comes from zlib: several times faster than the writer's own
// small compressor, and at zlib's fastest level the builder's flat-coloured art packs about as
// well. The writer frees what this returns.
unsigned char* CompressForPng(unsigned char* data, int size, int* outLength, int /*quality*/)
{
    uLongf length = compressBound(static_cast<uLong>(size));
    auto* out = static_cast<unsigned char*>(std::malloc(length));
    if (!out)
        return nullptr;
    if (compress2(out, &length, data, static_cast<uLong>(size), Z_BEST_SPEED) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(length);
    return out;
}

} // namespace

#define STBIW_ZLIB_COMPRESS CompressForPng
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "databuild/BuildError.h"
#include "databuild/PngWriter.h"

#include <string>

namespace databuild {

namespace {

void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<u8>*>(context);
    const auto* bytes = static_cast<const u8*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

std::vector<u8> EncodePng(const Canvas& picture)
{
    // No per-row filter search: for the builder's flat-coloured art this compresses about as well
    // and takes half the time. Set once: pictures are encoded on several threads.
    static const bool tuned = [] {
        stbi_write_force_png_filter = 0;
        return true;
    }();
    (void)tuned;
    std::vector<u8> out;
    if (!stbi_write_png_to_func(&AppendBytes, &out, picture.Width(), picture.Height(), 4, picture.Pixels().data(),
                                picture.Width() * 4))
        throw BuildError("cannot encode a PNG picture");
    return out;
}

std::vector<u8> EncodeJpeg(const Canvas& picture, int first, int count, int quality)
{
    if (first < 0 || count < 1 || first + count > picture.Height())
        throw BuildError("rows " + std::to_string(first) + " .. " + std::to_string(first + count - 1) +
                         " are not in the picture");
    std::vector<u8> out;
    const u8* rows = picture.Pixels().data() + static_cast<size_t>(first) * static_cast<size_t>(picture.Width()) * 4;
    if (!stbi_write_jpg_to_func(&AppendBytes, &out, picture.Width(), count, 4, rows, quality))
        throw BuildError("cannot encode a JPEG picture");
    return out;
}

} // namespace databuild
