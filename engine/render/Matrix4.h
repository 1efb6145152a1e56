#pragma once
// 4 x 4 matrices as sixteen f32. Matrices handed to OpenGL are column-major (elements 12, 13, 14
// hold the translation); node transforms are built row-major (elements 3, 7, 11) and transposed.
#include "core/Types.h"

#include <array>

namespace Ostrel {

using Matrix16 = std::array<f32, 16>;

namespace Matrix4 {

// Column-major: a point is rotated (degrees; positive turns clockwise with y pointing down), then
// scaled on the screen axes, then moved to (x, y).
Matrix16 FromTransform2D(f32 x, f32 y, f32 scaleX, f32 scaleY, f32 degrees);
// The row-major product a x b: out[4i + j] = sum over k of a[4i + k] * b[4k + j].
Matrix16 Multiply(const f32* a, const f32* b);
// out[4i + j] = m[4j + i].
Matrix16 Transpose(const f32* m);
// a = a x b, as Multiply.
void MultiplyInPlace(f32* a, const f32* b);
// Row-major: diag(scale) x R(quaternion x, y, z, w; not normalised), translation in elements 3,
// 7 and 11. A point is rotated, then scaled, then moved.
Matrix16 FromPositionScaleRotation(const f32* position, const f32* scale, const f32* rotation);

} // namespace Matrix4
} // namespace Ostrel
