/*
 * Samples a B-spline by building its knots once and summing the weighted control points at evenly
 * spaced parameters. SplineCurve drives the other three functions. The order t must be at least 1,
 * where the recursion ends, and control must hold n + 1 points.
 */
#include "battle/BattleSpline.h"

#include <cstddef>

void SplineKnots(std::vector<i32>& knots, i32 n, i32 t)
{
    knots.assign(static_cast<std::size_t>(n + t + 1), 0);
    // For n = 3 and t = 3 the knots are 0, 0, 0, 1, 2, 2, 2.
    for (i32 j = 0; j <= n + t; ++j) {
        if (j < t)
            knots[static_cast<std::size_t>(j)] = 0;
        else if (j <= n)
            knots[static_cast<std::size_t>(j)] = j - t + 1;
        else
            knots[static_cast<std::size_t>(j)] = n - t + 2;
    }
}

f32 SplineBlend(i32 k, i32 t, const std::vector<i32>& knots, f32 v)
{
    const auto knot = [&knots](i32 j) { return static_cast<f32>(knots[static_cast<std::size_t>(j)]); };
    // The span is open at its upper end, so at v = n - t + 2 every weight is 0.
    if (t == 1)
        return knot(k) <= v && v < knot(k + 1) ? 1.0f : 0.0f;
    f32 value = 0.0f;
    // Repeated knots would make this 0 / 0.
    if (knot(k + t - 1) != knot(k))
        value += (v - knot(k)) / (knot(k + t - 1) - knot(k)) * SplineBlend(k, t - 1, knots, v);
    if (knot(k + t) != knot(k + 1))
        value += (knot(k + t) - v) / (knot(k + t) - knot(k + 1)) * SplineBlend(k + 1, t - 1, knots, v);
    return value;
}

Ostrel::Vector2 SplinePoint(const std::vector<i32>& knots, i32 n, i32 t, f32 v, const Ostrel::Vector2* control)
{
    Ostrel::Vector2 point{0.0f, 0.0f};
    for (i32 k = 0; k <= n; ++k) {
        const f32 weight = SplineBlend(k, t, knots, v);
        point.x += weight * control[k].x;
        point.y += weight * control[k].y;
    }
    return point;
}

std::vector<Ostrel::Vector2> SplineCurve(i32 n, i32 t, const Ostrel::Vector2* control, u32 count)
{
    std::vector<Ostrel::Vector2> samples;
    if (count == 0)
        return samples;
    std::vector<i32> knots;
    SplineKnots(knots, n, t);
    // With n = 3, t = 3 and 5 samples the step is 2 / 4 = 0.5. A single sample has no step, which
    // avoids dividing by zero.
    const f32 step = count > 1 ? static_cast<f32>(n - t + 2) / static_cast<f32>(count - 1) : 0.0f;
    f32 v = 0.0f;
    for (u32 i = 0; i + 1 < count; ++i) {
        samples.push_back(SplinePoint(knots, n, t, v, control));
        v += step;
    }
    // Taken straight from the control point, since the weights vanish at the end of the range; a
    // count of 1 yields just this point.
    samples.push_back(control[n]);
    return samples;
}
