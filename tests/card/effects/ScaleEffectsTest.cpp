/*
 * Checks that ScaleSpecial acts only on request: one frame at 1.01 times its own localScale, the
 * next at localScale itself, whatever scale the node had before.
 */
#include "card/effects/ScaleSpecial.h"

#include "EffectFixture.h"

using namespace engine;

namespace {

using ScaleSpecialTest = EffectFixture;

TEST_F(ScaleSpecialTest, OneFrameAtOnePercentMoreThenTheBase) {
    auto& fx = node->AddComponent<ScaleSpecial>();
    fx.localScale = {0.8f, 0.8f, 1};
    node->SetLocalScale({0.5f, 0.5f, 1});
    Step(0.016f);
    EXPECT_EQ(node->LocalScale(), (Vec3{0.5f, 0.5f, 1}));  // idle until asked
    fx.SetScaleToScale();
    Step(0.016f);
    EXPECT_EQ(node->LocalScale(), (Vec3{0.8f * 1.01f, 0.8f * 1.01f, 1.01f}));
    Step(0.016f);
    EXPECT_EQ(node->LocalScale(), (Vec3{0.8f, 0.8f, 1}));
    // The effect is idle again, so a scale set from outside stays.
    node->SetLocalScale({2, 2, 2});
    Step(0.016f);
    EXPECT_EQ(node->LocalScale(), (Vec3{2, 2, 2}));
}

} // namespace
