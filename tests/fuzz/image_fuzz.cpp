// The decode step of the texture loader (PNG, JPEG, BMP, TGA), as it runs before the
// upload: the pixels must be exactly what the size and channels say.
#include "FuzzSupport.h"
#include "render/ImagePixels.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<Ostrel::ImagePixels> image =
        Ostrel::DecodeImagePixels(data, size, Ostrel::ImageRowOrder::BottomFirst);
    if (!image)
        return 0;
    const u64 expected = static_cast<u64>(image->width) * static_cast<u64>(image->height) *
                         static_cast<u64>(image->channels);
    if (image->width < 1 || image->height < 1 || image->channels < 1 || image->channels > 4 ||
        image->bytes.size() != expected)
        std::abort();
    return 0;
}
