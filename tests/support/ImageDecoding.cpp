#include "support/ImageDecoding.h"

#include <SOIL/SOIL.h>

namespace testsupport {

std::array<u8, 4> DecodedImage::Pixel(int x, int y) const
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

DecodedImage DecodeImage(const std::vector<u8>& bytes)
{
    DecodedImage image;
    int channels = 0;
    unsigned char* pixels = SOIL_load_image_from_memory(bytes.data(), static_cast<int>(bytes.size()), &image.width,
                                                        &image.height, &channels, SOIL_LOAD_RGBA);
    if (!pixels)
        return {};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    SOIL_free_image_data(pixels);
    return image;
}

} // namespace testsupport
