#pragma once
// Pictures written by the data builder (PNG, JPEG), decoded back to RGBA pixels for checks.
#include "core/Types.h"

#include <array>
#include <vector>

namespace testsupport {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<u8> rgba;  // rows from the top
    std::array<u8, 4> Pixel(int x, int y) const;
    u8 Alpha(int x, int y) const { return Pixel(x, y)[3]; }
};

// An empty image (0 x 0) when the bytes are not a picture the texture loader reads.
DecodedImage DecodeImage(const std::vector<u8>& bytes);

} // namespace testsupport
