#pragma once
// Pictures for atlas frames that carry no art of their own. A placeholder stands in for art that
// belongs to a screen not drawn yet: a tinted tile with the atlas name, the frame number and an
// optional caption, so that a screen showing one is easy to recognise. A spare frame, which no
// screen shows, is a plain unlabelled tile in the atlas's style.
#include "databuild/Canvas.h"

#include <string>

namespace databuild {

Canvas DrawPlaceholderFrame(int width, int height, const std::string& atlas, u32 index, Rgba colour,
                            const std::string& caption);
Canvas DrawSpareFrame(int width, int height, Rgba colour);

} // namespace databuild
