// The browser page's loop: which display callbacks run a frame, how long the frame is,
// and when the loop rests on a timer instead of asking for callbacks.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/CallbackPacer.h"

using namespace engine;

namespace {

constexpr double kFrame = CallbackPacer::kDisplayFrameMs;
constexpr double kNever = std::numeric_limits<double>::infinity();

} // namespace

TEST(CallbackPacerTest, AfterAFrameTheLoopKeepsCallbacksOnlyForWhatIsDueWithinAFrameAndAHalf) {
    struct Case {
        double waitMs;
        double restMs;  // 0: the callbacks keep coming
        std::string what;
    };
    const Case cases[] = {
        {0, 0, "a frame wanted at once (tween, input settling)"},
        {5, 0, "due before the next callback"},
        {kFrame + 8, 0, "due at the next callback but one"},
        {kFrame * 2, kFrame * 2, "due later: a timer"},
        {983, 983, "the clock's next second"},
        {kNever, kNever, "nothing waits: no timer at all"},
    };
    for (const Case& c : cases) {
        CallbackPacer p;
        p.Restart(1000);
        p.BeginFrame(1000);
        const double rest = p.AfterFrame(1000, c.waitMs);
        if (c.restMs == kNever) EXPECT_GE(rest, CallbackPacer::kForeverMs) << c.what;
        else EXPECT_NEAR(rest, c.restMs, 1e-9) << c.what;
        EXPECT_EQ(p.Resting(), c.restMs > 0) << c.what;
    }
}

TEST(CallbackPacerTest, ACallbackRunsTheFrameWhenDueWithinHalfAFrameOrWhenTheGameAsksNow) {
    CallbackPacer p;
    p.Restart(0);
    p.BeginFrame(0);
    ASSERT_EQ(p.AfterFrame(0, 20), 0);  // the callbacks keep coming for it
    struct Case {
        double now, waitMs;
        bool run;
        std::string what;
    };
    const Case cases[] = {
        {kFrame, 20 - kFrame, true, "the next callback is within half a frame of the due time"},
        {4, 16, false, "an early callback (a display faster than 60 Hz) waits"},
        {4, 0, true, "input arrived: at once"},
    };
    for (const Case& c : cases) EXPECT_EQ(p.RunNow(c.now, c.waitMs), c.run) << c.what;
    // A skipped callback far from the due time rests to it.
    p.AfterFrame(0, 500);
    EXPECT_FALSE(p.RunNow(100, 400));
    EXPECT_EQ(p.AfterSkip(100), 400);
    EXPECT_TRUE(p.Resting());
}

TEST(CallbackPacerTest, AFrameAfterARestIsAsLongAsTheRestAndAStallIsCut) {
    CallbackPacer p;
    p.Restart(0);
    EXPECT_FLOAT_EQ(p.BeginFrame(16), 0.016f);
    // A one-second rest on the clock's timer: the clock moves on by the whole second.
    p.AfterFrame(16, 984);
    EXPECT_FLOAT_EQ(p.BeginFrame(1000), 0.984f);
    // The callbacks kept coming but the page stalled: the game does not leap ahead.
    p.AfterFrame(1000, 0);
    EXPECT_FLOAT_EQ(p.BeginFrame(1900), static_cast<float>(CallbackPacer::kMaxFrameSeconds));
    // A rest far beyond the longest one (a page stalled meanwhile) is cut too.
    p.AfterFrame(1900, 900);
    EXPECT_FLOAT_EQ(p.BeginFrame(9900), static_cast<float>(CallbackPacer::kMaxRestSeconds));
    // Back from a hidden page: the time away is not played through.
    p.AfterFrame(9900, 900);
    p.Restart(60000);
    EXPECT_TRUE(p.RunNow(60000, 900));
    EXPECT_FLOAT_EQ(p.BeginFrame(60016), 0.016f);
}
