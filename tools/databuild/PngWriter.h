#pragma once
// Image encoding of builder pictures: PNG for the page textures of fonts and atlases, JPEG for the
// screen backgrounds.
#include "databuild/Canvas.h"

#include <vector>

namespace databuild {

// The picture as a PNG file (RGBA, 8 bits per channel). The bytes depend only on the pixels.
std::vector<u8> EncodePng(const Canvas& picture);

// Rows first .. first + count - 1 of the picture, without alpha, as a JPEG file of the given
// quality (1..100).
std::vector<u8> EncodeJpeg(const Canvas& picture, int first, int count, int quality);

} // namespace databuild
