#pragma once
// Drawing from client-side vertex arrays: positions and texture coordinates, enabled for the one
// draw and disabled after it.
#include "core/Types.h"

namespace Ostrel {

// count vertices of the OpenGL primitive mode: positions of positionSize floats each (2 or 3),
// and two texture coordinates each.
void DrawTexturedArrays(u32 mode, const f32* positions, i32 positionSize, const f32* texCoords, i32 count);

} // namespace Ostrel
