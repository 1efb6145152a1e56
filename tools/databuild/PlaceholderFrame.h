#pragma once
// Stand-in pictures for atlas frames whose real art belongs to screens not drawn yet: a tinted
// tile with the atlas name, the frame number and an optional caption,
// so that a screen showing one is easy to recognise.
#include "databuild/Canvas.h"

#include <string>

namespace databuild {

Canvas DrawPlaceholderFrame(int width, int height, const std::string& atlas, u32 index, Rgba colour,
                            const std::string& caption);

} // namespace databuild
