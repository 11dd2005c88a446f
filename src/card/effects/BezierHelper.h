#pragma once
// Bezier curves of any degree, and the angle of a direction vector.
#include <span>

#include "engine/core/Math.h"

class BezierHelper {
public:
    // The Bernstein basis polynomial C(m, n) * t^n * (1 - t)^(m - n). The binomial
    // coefficient is m * (m - 1) * ... * (m - n + 1) / n! in 32-bit integers (wrapping).
    static float AAA(int n, int m, float t);
    // The point at t of the curve with these control points ((0, 0) for none).
    static engine::Vec2 Bezier(std::span<const engine::Vec2> points, float t);
    // The curve's direction at t in radians: the Radian of the difference between the
    // curve of points 1..count-1 and that of points 0..count-2 (0 for fewer than two).
    static float BezierSlope(std::span<const engine::Vec2> points, float t);
    // Angle of v in radians, in [-pi, pi); exactly left is -pi; (0, 0) gives 0.
    static float Radian(engine::Vec2 v);
    // Radian(v) in degrees.
    static float Angle(engine::Vec2 v);
};
