/*
 * Exercises the GameHelper and ExtensionMethods helpers against an engine stepped by hand, one
 * frame of a chosen length at a time. Coroutines run on a bare component that exists only to host
 * them. The engine, Time and Screen are shared by the whole process, so the fixture resets the
 * engine around each test and puts the screen size back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/time/Time.h"
#include "platform/ExtensionMethods.h"
#include "platform/GameHelper.h"

using namespace engine;
using QuennUtilities::ExtensionMethods;

namespace {

struct Host : Component {};

// The flag is written through the pointer after the wait, so the caller's bool must outlive the
// coroutine.
Routine Waiter(bool* done, float seconds) {
    co_await GameHelper::WaitForRealSeconds(seconds);
    *done = true;
}

struct GameHelperTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); Screen::width = 1280; Screen::height = 768; }
};

TEST_F(GameHelperTest, RealTimeWaitIgnoresTimeScale) {
    auto& host = Engine::Get().CreateNode("h")->AddComponent<Host>();
    bool done = false;
    host.StartCoroutine(Waiter(&done, 0.5f));
    Time::timeScale = 0;
    // Four steps make 0.4 s, short of 0.5; the fifth, after the check, completes the wait although
    // timeScale is 0.
    for (int i = 0; i < 4; ++i) Engine::Get().Step(0.1f);
    EXPECT_FALSE(done);
    Engine::Get().Step(0.1f);
    EXPECT_TRUE(done);

    bool immediate = false;
    host.StartCoroutine(Waiter(&immediate, 0));  // ends on its first step, no frame waited
    EXPECT_TRUE(immediate);
    bool negative = false;
    host.StartCoroutine(Waiter(&negative, -1));
    EXPECT_TRUE(negative);
}

TEST_F(GameHelperTest, ScreenShapes) {
    struct Case { int w, h; float ratio; bool isLong, wide; };
    // The ratio is the longer side over the shorter, whichever way the screen is held: 2160 / 1080
    // and 2340 / 1080 both count as long.
    const Case cases[] = {{1080, 2160, 2.0f, true, false}, {1536, 2048, 1.3333f, false, true},
                          {1280, 768, 1.6667f, false, true}, {2340, 1080, 2.1667f, true, false}};
    for (const auto& c : cases) {
        Screen::width = c.w; Screen::height = c.h;
        EXPECT_NEAR(GameHelper::GetRatio(), c.ratio, 1e-3);
        EXPECT_EQ(GameHelper::ScreenLong(), c.isLong);
        EXPECT_EQ(GameHelper::WideScreen(), c.wide);
    }
}

TEST_F(GameHelperTest, ClampAppliesMaxThenMin) {
    auto& g = GameHelper::Init();
    // 5 is capped to 1 and -5 raised to 0. With crossed limits, 5 first drops to 1 and then rises
    // to 2.
    EXPECT_EQ(g.Clamp({5, -5, 0.5f}, {0, 0, 0}, {1, 1, 1}), Vec3(1, 0, 0.5f));
    // With min above max the result is min.
    EXPECT_EQ(g.Clamp({5, -5, 3}, {2, 2, 2}, {1, 1, 1}), Vec3(2, 2, 2));
}

TEST_F(GameHelperTest, FloatComparisonsTreatEqualAndNaNAsEqual) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A plain nan >= nan is false in C++, so the helper cannot be swapped for the operator.
    EXPECT_TRUE(ExtensionMethods::GreaterThanOrEquals(nan, nan));
    EXPECT_TRUE(ExtensionMethods::LessThanOrEquals(nan, nan));
    EXPECT_FALSE(ExtensionMethods::GreaterThan(nan, nan));
    EXPECT_FALSE(ExtensionMethods::GreaterThan(1, 1));
    EXPECT_TRUE(ExtensionMethods::GreaterThan(2, 1));
    EXPECT_TRUE(ExtensionMethods::LessThan(1, 2));
    EXPECT_FALSE(ExtensionMethods::LessThan(nan, 1));
}

TEST_F(GameHelperTest, ValidityAndSmallHelpers) {
    auto& g = GameHelper::Init();
    Node* n = Engine::Get().CreateNode("n");
    EXPECT_TRUE(g.IsValid(n));
    n->SetActive(false);
    EXPECT_FALSE(g.IsValid(n));
    EXPECT_FALSE(g.IsValid(nullptr));
    Time::unscaledDeltaTime = 0.05f;
    // The smaller of the argument and the unscaled frame time wins: 0.5 is cut to 0.05.
    EXPECT_FLOAT_EQ(g.UnscaleDeltaTime(0.02f), 0.02f);
    EXPECT_FLOAT_EQ(g.UnscaleDeltaTime(0.5f), 0.05f);
    const auto md5 = g.GetMD5({});
    EXPECT_EQ(md5[0], 0xd4);  // md5("") = d41d8cd9...
}

} // namespace
