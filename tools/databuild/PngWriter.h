#pragma once
// PNG encoding of builder pictures (the page textures of fonts and atlases).
#include "databuild/Canvas.h"

#include <vector>

namespace databuild {

// The picture as a PNG file (RGBA, 8 bits per channel). The bytes depend only on the pixels.
std::vector<u8> EncodePng(const Canvas& picture);

} // namespace databuild
