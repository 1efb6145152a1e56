#pragma once
// Which texels of a picture show anything (alpha above 0), one bit a texel, rows counted from the
// picture's top. A quad can then leave out the fully transparent margins of its texture rectangle:
// they blend to nothing, yet cost a software rasteriser as much as any other pixel.
#include "core/Types.h"

#include <memory>
#include <vector>

namespace Ostrel {

struct ImagePixels;
enum class ImageRowOrder : u8;

class TexelCoverage {
public:
    // A box of texels, [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
    struct Box {
        i32 x0 = 0;
        i32 y0 = 0;
        i32 x1 = 0;
        i32 y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };

    // The coverage of a picture with transparent texels; null for one without any.
    static std::unique_ptr<TexelCoverage> Of(const ImagePixels& image, ImageRowOrder order);

    i32 Width() const { return width_; }
    i32 Height() const { return height_; }
    // The smallest box holding every texel that shows within the given box (clamped to the
    // picture).
    Box CoveredBox(Box within) const;

private:
    TexelCoverage(i32 width, i32 height);
    bool Covered(i32 x, i32 y) const;

    i32 width_;
    i32 height_;
    i32 wordsPerRow_;
    std::vector<u64> bits_;
};

} // namespace Ostrel
