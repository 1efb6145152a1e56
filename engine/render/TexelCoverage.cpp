/*
 * Turns a picture's alpha channel into a bit grid with Of, which CoveredBox then scans to shrink a
 * rectangle to the texels that show.
 */
#include "render/TexelCoverage.h"

#include "render/ImagePixels.h"

#include <algorithm>

namespace Ostrel {

// Each row starts on a new 64-bit word: a width of 65 takes (65 + 63) / 64 = 2 words.
TexelCoverage::TexelCoverage(i32 width, i32 height)
    : width_(width), height_(height), wordsPerRow_((width + 63) / 64),
      bits_(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height), 0)
{
}

std::unique_ptr<TexelCoverage> TexelCoverage::Of(const ImagePixels& image, ImageRowOrder order)
{
    // Only two- and four-channel pictures are read as having alpha, in the last byte of each
    // texel.
    if (image.channels != 2 && image.channels != 4)
        return nullptr;
    const std::size_t step = static_cast<std::size_t>(image.channels);
    auto coverage = std::unique_ptr<TexelCoverage>(new TexelCoverage(image.width, image.height));
    bool anyTransparent = false;
    for (i32 row = 0; row < image.height; ++row) {
        // The grid counts from the top, so with bottom-first rows and a height of 4, row 0 lands
        // at y = 3.
        const i32 y = order == ImageRowOrder::BottomFirst ? image.height - 1 - row : row;
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) * step;
        for (i32 x = 0; x < image.width; ++x) {
            const u8 alpha = image.bytes[start + static_cast<std::size_t>(x) * step + step - 1];
            if (alpha == 0) {
                anyTransparent = true;
                continue;
            }
            // Texel x = 70 is bit 6 of the row's word 1.
            coverage->bits_[static_cast<std::size_t>(y * coverage->wordsPerRow_ + x / 64)] |= u64{1} << (x % 64);
        }
    }
    return anyTransparent ? std::move(coverage) : nullptr;
}

bool TexelCoverage::Covered(i32 x, i32 y) const
{
    // There is no range check; CoveredBox clamps its box to the picture first.
    return (bits_[static_cast<std::size_t>(y * wordsPerRow_ + x / 64)] >> (x % 64)) & 1u;
}

TexelCoverage::Box TexelCoverage::CoveredBox(Box within) const
{
    within.x0 = std::max(within.x0, 0);
    within.y0 = std::max(within.y0, 0);
    within.x1 = std::min(within.x1, width_);
    within.y1 = std::min(within.y1, height_);
    // Starts inverted: for a span from 2 to 6 inside the picture, x0 is 6 and x1 is 2, so it stays
    // empty if no texel there shows.
    Box box{within.x1, within.y1, within.x0, within.y0};
    for (i32 y = within.y0; y < within.y1; ++y) {
        for (i32 x = within.x0; x < within.x1; ++x) {
            if (!Covered(x, y))
                continue;
            box.x0 = std::min(box.x0, x);
            // The far edge is exclusive, hence one past the texel.
            box.x1 = std::max(box.x1, x + 1);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box;
}

} // namespace Ostrel
