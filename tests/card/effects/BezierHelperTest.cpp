/*
 * Checks the curve arithmetic of BezierHelper from its parts upwards: the angle of a direction,
 * the weight of one control point, then points and slopes on whole curves. Expected values are
 * worked out by hand, and the tests share no state.
 */
#include "card/effects/BezierHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using engine::Vec2;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

TEST(BezierHelperTest, RadianAndAngleOfDirections) {
    struct Case { Vec2 v; float radians; };
    for (const Case& c : {Case{{-1, 0}, -kPi}, Case{{0, 1}, kPi / 2}, Case{{-1, 1}, 3 * kPi / 4},
                          Case{{1, 0}, 0}, Case{{0, -2}, -kPi / 2}, Case{{-1, -1}, -3 * kPi / 4},
                          Case{{3, 3}, kPi / 4}, Case{{0, 0}, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.v.x << "," << c.v.y);
        EXPECT_NEAR(BezierHelper::Radian(c.v), c.radians, 1e-6f);
        EXPECT_NEAR(BezierHelper::Angle(c.v), c.radians * 180 / kPi, 1e-4f);
    }
    // Straight left is the negative end of the range, where std::atan2(0, -1) would give +pi. The
    // comparison is exact to pin the sign and the value.
    EXPECT_EQ(BezierHelper::Radian({-1, 0}), -3.1415927f);
}

// The arguments are the index i, the degree n and t, giving C(n, i) * t^i * (1 - t)^(n - i). For
// (2, 4, 0.5) that is 6 * 1/16.
TEST(BezierHelperTest, BernsteinBasis) {
    EXPECT_FLOAT_EQ(BezierHelper::AAA(0, 0, 0.3f), 1);
    EXPECT_FLOAT_EQ(BezierHelper::AAA(1, 2, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(BezierHelper::AAA(2, 4, 0.5f), 6.0f / 16);
    EXPECT_FLOAT_EQ(BezierHelper::AAA(3, 3, 0.5f), 0.125f);
    EXPECT_TRUE(std::isfinite(BezierHelper::AAA(20, 40, 0.5f)));  // the wrapped coefficient stays defined
    EXPECT_TRUE(std::isfinite(BezierHelper::AAA(35, 40, 0.5f)));
}

TEST(BezierHelperTest, CurvePointsAndSlope) {
    const std::vector<Vec2> line{{0, 0}, {10, 0}};
    EXPECT_EQ(BezierHelper::Bezier(line, 0.5f), (Vec2{5, 0}));
    const std::vector<Vec2> arch{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const Vec2 start = BezierHelper::Bezier(arch, 0), end = BezierHelper::Bezier(arch, 1);
    EXPECT_EQ(start, (Vec2{0, 0}));
    EXPECT_EQ(end, (Vec2{10, 0}));
    // At t = 0.5 the four weights are 1/8, 3/8, 3/8, 1/8, so x = (30 + 10) / 8 = 5 and y = (30 +
    // 30) / 8 = 7.5.
    const Vec2 mid = BezierHelper::Bezier(arch, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 7.5f);
    EXPECT_NEAR(BezierHelper::BezierSlope(arch, 0), kPi / 2, 1e-6f);    // leaves straight up
    EXPECT_NEAR(BezierHelper::BezierSlope(arch, 0.5f), 0, 1e-6f);       // level at the top
    EXPECT_NEAR(BezierHelper::BezierSlope(arch, 1), -kPi / 2, 1e-6f);   // lands straight down
    // No points give the origin, and a single point has no direction, so its slope is 0.
    EXPECT_EQ(BezierHelper::Bezier({}, 0.5f), (Vec2{0, 0}));
    EXPECT_EQ(BezierHelper::BezierSlope(std::vector<Vec2>{{1, 1}}, 0.5f), 0);
}

} // namespace
