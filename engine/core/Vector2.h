/*
 * Plain value type with component-wise arithmetic that starts at (0, 0).
 */
#pragma once
// A pair of f32: 2D positions, scales and offsets.
#include "core/Types.h"

namespace Ostrel {

struct Vector2 {
    f32 x = 0.0f;
    f32 y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(f32 x, f32 y) : x(x), y(y) {}

    constexpr Vector2 operator+(const Vector2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vector2 operator-(const Vector2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vector2 operator*(f32 factor) const { return {x * factor, y * factor}; }
    Vector2& operator+=(const Vector2& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    // Exact comparison of both components, without a tolerance: values reached by different
    // calculations may differ by rounding, and a NaN component makes a vector unequal even to
    // itself.
    constexpr bool operator==(const Vector2&) const = default;
};

} // namespace Ostrel
