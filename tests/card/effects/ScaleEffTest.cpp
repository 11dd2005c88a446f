/*
 * Drives ScaleEff frame by frame and reads the node's scale to check the pulse between its limits,
 * the start delay, the switch that stops it and its dependence on game time.
 */
#include "card/effects/ScaleEff.h"

#include <vector>

#include "EffectFixture.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

using ScaleEffTest = EffectFixture;

TEST_F(ScaleEffTest, PulseOvershootsByAtMostOneStepAndReverses) {
    auto& fx = node->AddComponent<ScaleEff>();
    fx.Init(1.05f, 0.95f, 0.2f, true);
    const float dt = 1.0f / 60;
    // The change per frame, about 0.0033. From 1 the top is reached after some 15 frames and a
    // full swing takes about 30, so 120 frames cover several turns.
    const float step = 0.2f * dt;
    std::vector<float> xs;
    for (int i = 0; i < 120; ++i) {
        Step(dt);
        xs.push_back(node->LocalScale().x);
    }
    size_t top = 0;
    while (top < xs.size() && xs[top] < 1.05f) ++top;
    // Two frames after the peak must exist, as the checks below read them.
    ASSERT_LT(top, xs.size() - 2);
    EXPECT_LT(xs[top], 1.05f + step + 1e-5f);
    EXPECT_EQ(xs[top + 1], xs[top]);  // the turning frame only reverses
    EXPECT_LT(xs[top + 2], xs[top + 1]);
    float low = 10;
    for (float x : xs) low = std::min(low, x);
    EXPECT_LE(low, 0.95f);
    EXPECT_GT(low, 0.95f - step - 1e-5f);
    EXPECT_EQ(xs.back() > xs[xs.size() - 2], true);  // growing again by the end
    EXPECT_EQ(node->LocalScale().y, node->LocalScale().x);
    // The pulse writes x and y and sets z to 0.
    EXPECT_EQ(node->LocalScale().z, 0);
}

TEST_F(ScaleEffTest, StartDelayAndDisabledHoldTheScale) {
    auto& fx = node->AddComponent<ScaleEff>();
    fx.delay = 0.5f;
    // Two frames of 0.25 s use up the delay exactly; the third grows the scale by 0.2 * 0.25 =
    // 0.05.
    Step(0.25f, 2);
    EXPECT_EQ(node->LocalScale(), Vec3::One());
    Step(0.25f);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.05f);
    // The last argument stops the pulse, yet the new limits are still stored.
    fx.Init(1.2f, 0.9f, 0.2f, false);
    Step(0.25f, 4);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.05f);
    EXPECT_EQ(fx.MaxScale, 1.2f);
}

TEST_F(ScaleEffTest, RunsOnGameTime) {
    node->AddComponent<ScaleEff>();
    Time::timeScale = 0;
    Step(0.25f, 4);
    EXPECT_EQ(node->LocalScale().x, 1);
    EXPECT_EQ(node->LocalScale().y, 1);
}

} // namespace
