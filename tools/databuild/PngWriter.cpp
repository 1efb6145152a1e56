// The one file of the builder that compiles the PNG writer; its functions stay private to this file,
// so nothing else (and never the game) links an image library for it.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "databuild/BuildError.h"
#include "databuild/PngWriter.h"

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
    std::vector<u8> out;
    if (!stbi_write_png_to_func(&AppendBytes, &out, picture.Width(), picture.Height(), 4, picture.Pixels().data(),
                                picture.Width() * 4))
        throw BuildError("cannot encode a PNG picture");
    return out;
}

} // namespace databuild
