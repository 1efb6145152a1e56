/*
 * Builds and combines transforms held as sixteen floats, returning new arrays except where a
 * product is written back into its left operand. The product loop is written for row-major arrays;
 * given two column-major ones, it yields the transform that applies a first and b second.
 */
#include "render/Matrix4.h"

#include <cmath>

namespace Ostrel::Matrix4 {

Matrix16 FromTransform2D(f32 x, f32 y, f32 scaleX, f32 scaleY, f32 degrees)
{
    // Row x carries scaleX and row y scaleY, so scaling follows the turn: with scales 2 and 3 at
    // 90 degrees, (1, 0) goes to (0, 3) before the move.
    const f32 radians = degrees * 0.01745329238474369f;
    const f32 c = std::cos(radians);
    const f32 s = std::sin(radians);
    Matrix16 out{};
    out[0] = scaleX * c;
    out[1] = scaleY * s;
    out[4] = -scaleX * s;
    out[5] = scaleY * c;
    out[10] = 1.0f;
    out[12] = x;
    out[13] = y;
    out[15] = 1.0f;
    return out;
}

Matrix16 Multiply(const f32* a, const f32* b)
{
    Matrix16 out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            f32 sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * i + k] * b[4 * k + j];
            out[4 * i + j] = sum;
        }
    }
    return out;
}

Matrix16 Transpose(const f32* m)
{
    Matrix16 out{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            out[4 * i + j] = m[4 * j + i];
    }
    return out;
}

void MultiplyInPlace(f32* a, const f32* b)
{
    // The product is completed apart from a, since each element of a is read for four results;
    // this also lets b be a itself.
    const Matrix16 product = Multiply(a, b);
    for (int i = 0; i < 16; ++i)
        a[i] = product[i];
}

Matrix16 FromPositionScaleRotation(const f32* position, const f32* scale, const f32* rotation)
{
    const f32 x = rotation[0], y = rotation[1], z = rotation[2], w = rotation[3];
    Matrix16 out{};
    out[0] = scale[0];
    out[5] = scale[1];
    out[10] = scale[2];
    out[15] = 1.0f;
    // These terms assume a unit quaternion; another length distorts the result, though all zeros
    // gives the identity. A quarter turn about z (z = w = 0.7071) makes the first row about 0, -1,
    // 0.
    const Matrix16 r = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (y * w + x * z),     0,
                        2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),     0,
                        2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y), 0,
                        0,                       0,                       0,                       1};
    MultiplyInPlace(out.data(), r.data());
    out[3] = position[0];
    out[7] = position[1];
    out[11] = position[2];
    return out;
}

} // namespace Ostrel::Matrix4
