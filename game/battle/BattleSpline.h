#pragma once
// Open uniform B-splines through a few control points, sampled into a fixed number of points: the
// curved flight of an arrow. Control points and samples are plain (x, y) pairs of f32; the
// parameter is advanced by repeated addition in single precision, so every run gives the same
// samples.
#include "core/Types.h"
#include "core/Vector2.h"

#include <vector>

// The open uniform knot vector for n + 1 control points of order t (degree t - 1): n + t + 1
// knots, 0 for j < t, j - t + 1 for t <= j <= n, n - t + 2 for j > n.
void SplineKnots(std::vector<i32>& knots, i32 n, i32 t);
// The Cox-de Boor basis function N(k, t) at v; a term whose two knots are equal is left out.
f32 SplineBlend(i32 k, i32 t, const std::vector<i32>& knots, f32 v);
// The curve's point at v: the control points weighted by their basis functions.
Ostrel::Vector2 SplinePoint(const std::vector<i32>& knots, i32 n, i32 t, f32 v, const Ostrel::Vector2* control);
// count samples of the curve over n + 1 control points: samples 0 .. count - 2 at v = 0, 0 + step,
// ... with step = (n - t + 2) / (count - 1), the last sample control point n itself.
std::vector<Ostrel::Vector2> SplineCurve(i32 n, i32 t, const Ostrel::Vector2* control, u32 count);
