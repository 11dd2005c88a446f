/*
 * Evaluates Bezier curves as a sum of control points weighted by AAA, and turns direction vectors
 * into angles. BezierSlope builds on both: it subtracts two curves one degree lower and passes the
 * difference to Radian.
 */
#include "card/effects/BezierHelper.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.1415927f;

// Products wrap like the 32-bit ints they were written for, without undefined overflow.
int32_t WrapMul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// For m = 4, n = 2: num = 4 * 3 = 12, den = 2, result 6.
int32_t Binomial(int m, int n) {
    int32_t num = 1;
    for (int i = 0; i < n; ++i) num = WrapMul(num, m - i);
    int32_t den = 1;
    for (int i = 2; i <= n; ++i) den = WrapMul(den, i);
    // n! wraps to 0 from n = 34 on; it is never -1 (always even from 2 on).
    if (den == 0) return 0;
    return num / den;
}

} // namespace

// pow(0, 0) is 1, so at t = 0 the first point has weight 1 and the others 0, and the curve starts
// exactly on it.
float BezierHelper::AAA(int n, int m, float t) {
    const float c = static_cast<float>(Binomial(m, n));
    return c * std::pow(t, static_cast<float>(n)) * std::pow(1.0f - t, static_cast<float>(m - n));
}

engine::Vec2 BezierHelper::Bezier(std::span<const engine::Vec2> points, float t) {
    engine::Vec2 sum{0, 0};
    const int last = static_cast<int>(points.size()) - 1;
    for (int i = 0; i <= last; ++i) sum = sum + points[i] * AAA(i, last, t);
    return sum;
}

float BezierHelper::BezierSlope(std::span<const engine::Vec2> points, float t) {
    if (points.size() < 2) return 0;
    const engine::Vec2 head = Bezier(points.subspan(1), t);
    const engine::Vec2 tail = Bezier(points.first(points.size() - 1), t);
    return Radian(head - tail);
}

float BezierHelper::Radian(engine::Vec2 v) {
    const float len = v.Length();
    // Written as a negation so that a NaN length also returns 0.
    if (!(len > 0)) return 0;
    const float x = v.x / len;
    // Rounding could push the quotient just past 1, where asin gives NaN.
    const float y = std::fmax(-1.0f, std::fmin(1.0f, v.y / len));
    const float a = std::asin(y);
    // asin covers only the right half, so the left is mirrored: (-1, 1) has a = pi/4 and gives
    // 3pi/4, while (-1, -1) gives -3pi/4.
    if (x < 0) return y > 0 ? kPi - a : -kPi - a;
    return a;
}

float BezierHelper::Angle(engine::Vec2 v) { return Radian(v) * 180.0f / 3.1415927f; }
