#include "card/effects/ShakeEff.h"

#include "EffectFixture.h"
#include "engine/core/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

using ShakeEffTest = EffectFixture;

TEST_F(ShakeEffTest, EqualDelaysPauseThreeSecondsThenWiggleOnGameTime) {
    auto& fx = node->AddComponent<ShakeEff>();
    fx.DelayMin = fx.DelayMax = 5;
    fx.ScaleIntial = 1.5f;
    Step(0.25f);  // chooses the pause
    EXPECT_EQ(fx.phase, 0);
    EXPECT_EQ(fx.countdown, 3.0f);
    Step(0.25f, 12);  // the 3 s run out
    EXPECT_FALSE(Tweens::IsTweening(node));
    EXPECT_EQ(node->LocalScale(), Vec3::One());

    Step(0.1f);  // the wiggle; its first tween advances in this frame with the default easing
    EXPECT_EQ(node->LocalScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(fx.phase, -1);
    EXPECT_FLOAT_EQ(node->LocalEulerAngles().z, -20 * Easing::Evaluate(Ease::OutQuad, 0.5f));
    Time::timeScale = 0;
    Step(0.1f);
    EXPECT_FLOAT_EQ(node->LocalEulerAngles().z, -15);
    Time::timeScale = 1;
    Step(0.1f);
    EXPECT_EQ(node->LocalEulerAngles().z, -20);
    Step(0.2f);  // holds at -20 until 0.4 s after the wiggle began
    EXPECT_EQ(node->LocalEulerAngles().z, -20);
    Step(0.1f);
    EXPECT_FLOAT_EQ(node->LocalEulerAngles().z, -5);
    Step(0.1f);
    EXPECT_EQ(node->LocalEulerAngles().z, 0);
    EXPECT_FALSE(Tweens::IsTweening(node));
    EXPECT_FLOAT_EQ(fx.countdown, 3.0f - 0.1f - 0.2f - 0.1f - 0.1f);  // the next pause began the frame after
}

TEST_F(ShakeEffTest, PauseIsDrawnBetweenTheDelays) {
    Random::InitState(7);
    auto& fx = node->AddComponent<ShakeEff>();
    fx.IsRotate = false;
    for (int round = 0; round < 20; ++round) {
        Step(0.01f);
        ASSERT_EQ(fx.phase, 0);
        EXPECT_GE(fx.countdown, 4.0f);
        EXPECT_LE(fx.countdown, 6.0f);
        fx.countdown = 0;
        Step(0.01f);  // wiggle without rotation
        EXPECT_EQ(fx.phase, -1);
        EXPECT_FALSE(Tweens::IsTweening(node));
    }
}

} // namespace
