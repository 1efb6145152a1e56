#include "render/Matrix4.h"

#include <gtest/gtest.h>

namespace Ostrel {
namespace {

struct Point {
    f32 x;
    f32 y;
};

// The column-major matrix applied to the point (x, y, 0, 1).
Point Apply2D(const Matrix16& m, f32 x, f32 y)
{
    return {m[0] * x + m[4] * y + m[12], m[1] * x + m[5] * y + m[13]};
}

// The row-major matrix applied to the column vector (x, y, z, 1).
std::array<f32, 3> ApplyRowMajor(const Matrix16& m, f32 x, f32 y, f32 z)
{
    return {m[0] * x + m[1] * y + m[2] * z + m[3], m[4] * x + m[5] * y + m[6] * z + m[7],
            m[8] * x + m[9] * y + m[10] * z + m[11]};
}

TEST(Matrix4Test, Transform2DRotatesThenScalesThenMoves)
{
    struct Case {
        f32 x, y, scaleX, scaleY, degrees;
        Point in;
        Point expected;
    };
    const Case cases[] = {
        {0, 0, 2, 1, 90, {1, 0}, {0, 1}},
        {0, 0, 2, 1, 90, {0, 1}, {-2, 0}},
        {0, 0, 1, 1, 0, {3, 4}, {3, 4}},
        {5, -2, 3, 0.5f, 0, {1, 2}, {8, -1}},
        {1, 1, 1, 1, 180, {1, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        const Matrix16 m = Matrix4::FromTransform2D(c.x, c.y, c.scaleX, c.scaleY, c.degrees);
        const Point out = Apply2D(m, c.in.x, c.in.y);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.degrees << " degrees, point " << c.in.x << "," << c.in.y;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.degrees << " degrees, point " << c.in.x << "," << c.in.y;
        EXPECT_EQ(m[10], 1.0f);
        EXPECT_EQ(m[15], 1.0f);
        EXPECT_EQ(m[2], 0.0f);
        EXPECT_EQ(m[3], 0.0f);
    }
}

TEST(Matrix4Test, MultiplyIsTheRowMajorProductAndTransposeSwapsIndices)
{
    Matrix16 a{}, b{};
    for (int i = 0; i < 16; ++i) {
        a[i] = static_cast<f32>(i + 1);
        b[i] = static_cast<f32>(16 - i);
    }
    const Matrix16 product = Matrix4::Multiply(a.data(), b.data());
    // Row 0 of a is 1, 2, 3, 4; column 0 of b is 16, 12, 8, 4.
    EXPECT_EQ(product[0], 1 * 16 + 2 * 12 + 3 * 8 + 4 * 4);
    // Row 2 of a is 9..12; column 3 of b is 13, 9, 5, 1.
    EXPECT_EQ(product[11], 9 * 13 + 10 * 9 + 11 * 5 + 12 * 1);

    Matrix16 inPlace = a;
    Matrix4::MultiplyInPlace(inPlace.data(), b.data());
    EXPECT_EQ(inPlace, product);

    const Matrix16 transposed = Matrix4::Transpose(a.data());
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(transposed[4 * i + j], a[4 * j + i]);
    }
    EXPECT_EQ(Matrix4::Transpose(transposed.data()), a);
}

TEST(Matrix4Test, PositionScaleRotationRotatesThenScalesThenMoves)
{
    // A quarter turn about z (x, y, z, w = 0, 0, sin 45, cos 45), scale (2, 3, 4), moved by
    // (10, 20, 30): (1, 0, 0) turns to (0, 1, 0), is scaled to (0, 3, 0), then moved.
    const f32 half = 0.70710678f;
    const f32 position[3] = {10, 20, 30};
    const f32 scale[3] = {2, 3, 4};
    const f32 rotation[4] = {0, 0, half, half};
    const Matrix16 m = Matrix4::FromPositionScaleRotation(position, scale, rotation);
    const auto moved = ApplyRowMajor(m, 1, 0, 0);
    EXPECT_NEAR(moved[0], 10.0f, 1e-5f);
    EXPECT_NEAR(moved[1], 23.0f, 1e-5f);
    EXPECT_NEAR(moved[2], 30.0f, 1e-5f);
    const auto up = ApplyRowMajor(m, 0, 0, 1);
    EXPECT_NEAR(up[2], 34.0f, 1e-5f);
    EXPECT_EQ(m[15], 1.0f);

    // The identity quaternion with unit scale leaves only the translation.
    const f32 one[3] = {1, 1, 1};
    const f32 identity[4] = {0, 0, 0, 1};
    const Matrix16 plain = Matrix4::FromPositionScaleRotation(position, one, identity);
    const Matrix16 expected = {1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1};
    EXPECT_EQ(plain, expected);
}

TEST(Matrix4Test, PositionScaleRotationDoesNotNormaliseTheQuaternion)
{
    // The quaternion (2, 0, 0, 0) is used as given: R00 = 1 and R11 = R22 = 1 - 2 x 4.
    const f32 position[3] = {0, 0, 0};
    const f32 scale[3] = {1, 1, 1};
    const f32 rotation[4] = {2, 0, 0, 0};
    const Matrix16 m = Matrix4::FromPositionScaleRotation(position, scale, rotation);
    EXPECT_EQ(m[0], 1.0f);
    EXPECT_EQ(m[5], -7.0f);
    EXPECT_EQ(m[10], -7.0f);
}

} // namespace
} // namespace Ostrel
