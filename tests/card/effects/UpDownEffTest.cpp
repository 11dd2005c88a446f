/*
 * Drives the UpDownEff component on the fixture's node and reads back its direction, its start and
 * the node's position. One test calls Intial without advancing time; the other steps through one
 * full bob.
 */
#include "card/effects/UpDownEff.h"

#include <algorithm>

#include "EffectFixture.h"

using namespace engine;

namespace {

using UpDownEffTest = EffectFixture;

TEST_F(UpDownEffTest, IntialCleansTheDirectionAndDoesNotMove) {
    struct Case { int given, expected; };
    // Of these inputs just -1 keeps its sign: -7 becomes 1, so a negative number alone does not
    // mean down.
    for (const Case& c : {Case{5, 1}, Case{0, 1}, Case{-7, 1}, Case{1, 1}, Case{-1, -1}}) {
        auto& fx = node->AddComponent<UpDownEff>();
        fx.Intial({3, 4}, 50, 20, 7, c.given);
        EXPECT_EQ(fx.direction, c.expected) << c.given;
        EXPECT_EQ(fx.startPos, (Vec2{3, 4}));
        EXPECT_EQ(fx.shift, 7);
        EXPECT_EQ(node->LocalPosition(), (Vec3{}));
    }
}

TEST_F(UpDownEffTest, BobsBetweenTheBoundsKeepingXAndZ) {
    node->SetLocalPosition({12, 0, 3});
    auto& fx = node->AddComponent<UpDownEff>();  // start (0, 0), 100 per second, range 100
    float high = -1000, low = 1000;
    for (int i = 0; i < 40; ++i) {  // up 10, turn, down 20, turn, up
        Step(0.1f);
        const Vec3 p = node->LocalPosition();
        high = std::max(high, p.y);
        low = std::min(low, p.y);
        EXPECT_EQ(p.x, 12);
        EXPECT_EQ(p.z, 3);
    }
    // At 100 per second a 0.1 s step moves 10 units, so ten steps reach 100 and twenty more reach
    // -100.
    EXPECT_FLOAT_EQ(high, 100);
    EXPECT_FLOAT_EQ(low, -100);
    EXPECT_EQ(fx.direction, 1);  // turned up again at the bottom
}

} // namespace
