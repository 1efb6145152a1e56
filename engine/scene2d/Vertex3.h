#pragma once
// Three tightly packed f32: point lists are handed to OpenGL as they are.
#include "core/Types.h"

namespace Ostrel {

struct Vertex3 {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
};
static_assert(sizeof(Vertex3) == 3 * sizeof(f32));

} // namespace Ostrel
