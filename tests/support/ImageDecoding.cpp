/*
 * Decodes picture bytes to four-channel pixels with the engine's own decoder and looks up single
 * pixels.
 */
#include "support/ImageDecoding.h"

#include "render/ImagePixels.h"

namespace testsupport {

std::array<u8, 4> DecodedImage::Pixel(int x, int y) const
{
    // Four bytes per pixel: in an image 10 pixels wide, (3, 2) starts at byte 92.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

DecodedImage DecodeImage(const std::vector<u8>& bytes)
{
    std::optional<Ostrel::ImagePixels> pixels =
        Ostrel::DecodeImagePixels(bytes.data(), bytes.size(), Ostrel::ImageRowOrder::TopFirst, 4);
    if (!pixels)
        return {};
    return DecodedImage{pixels->width, pixels->height, std::move(pixels->bytes)};
}

} // namespace testsupport
