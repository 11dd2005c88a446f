// The resting loop: when the engine says the next frame is due, and which frames FramePacer draws.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "engine/core/Component.h"
#include "engine/core/FramePacer.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct Waiter : Component {
    enum class Kind { GameSeconds, RealSeconds, Frame, Until } kind = Kind::GameSeconds;
    float seconds = 2;
    bool done = false;
    Text* text = nullptr;
    Routine Run() {
        if (kind == Kind::GameSeconds) co_await WaitForSeconds{seconds};
        if (kind == Kind::RealSeconds) co_await WaitForRealSeconds{seconds};
        if (kind == Kind::Frame) co_await NextFrame{};
        if (kind == Kind::Until) {
            WaitUntil never{[] { return false; }};
            co_await never;
        }
        done = true;
        if (text) text->text = "done";
    }
};

struct RestTest : uitest::UiTest {
    Engine& engine = Engine::Get();
    Waiter& Wait(Waiter::Kind kind, float seconds = 2) {
        auto& w = engine.CreateNode("w")->AddComponent<Waiter>();
        w.kind = kind;
        w.seconds = seconds;
        w.StartCoroutine(w.Run());
        return w;
    }
};

} // namespace

TEST_F(RestTest, TheNextFrameIsDueWhenTheFirstWaitEnds) {
    EXPECT_EQ(engine.SecondsToNextFrame(), kNever);

    Wait(Waiter::Kind::GameSeconds, 2);
    EXPECT_NEAR(engine.SecondsToNextFrame(), 2, 1e-6);
    Time::timeScale = 0.5f;  // game time runs at half speed: twice the real time
    EXPECT_NEAR(engine.SecondsToNextFrame(), 4, 1e-6);
    Time::timeScale = 0;  // stopped: only a real-time wait or an event can wake it
    EXPECT_EQ(engine.SecondsToNextFrame(), kNever);
    Wait(Waiter::Kind::RealSeconds, 1.5f);
    EXPECT_NEAR(engine.SecondsToNextFrame(), 1.5, 1e-6);
    Time::timeScale = 1;

    // A delayed tween wakes at its start, a playing one every frame.
    Node* box = engine.CreateNode("box");
    Tween& later = Tweens::MoveLocalX(box, 10, 1).SetDelay(0.75f);
    EXPECT_NEAR(engine.SecondsToNextFrame(), 0.75, 1e-6);
    later.Kill();
    Tweens::MoveLocalX(box, 10, 1);
    EXPECT_EQ(engine.SecondsToNextFrame(), 0);
    Tweens::KillAll();
    EXPECT_NEAR(engine.SecondsToNextFrame(), 1.5, 1e-6);

    // Wake sources, and a frame asked for outright (until the next frame runs).
    const int id = engine.AddWakeSource([] { return 0.25; });
    EXPECT_NEAR(engine.SecondsToNextFrame(), 0.25, 1e-6);
    engine.RemoveWakeSource(id);
    engine.RequestFrame();
    EXPECT_EQ(engine.SecondsToNextFrame(), 0);
    engine.Step(0.1f);
    EXPECT_NEAR(engine.SecondsToNextFrame(), 1.4, 1e-5);
}

TEST_F(RestTest, FrameByFrameWaitsKeepFramesComingUnlessTheirNodeIsInactive) {
    Waiter& w = Wait(Waiter::Kind::Until);
    EXPECT_EQ(engine.SecondsToNextFrame(), 0);
    w.node()->SetActive(false);  // its routine does not run, so it wakes nothing
    EXPECT_EQ(engine.SecondsToNextFrame(), kNever);
    w.node()->SetActive(true);
    Wait(Waiter::Kind::Frame);
    EXPECT_EQ(engine.SecondsToNextFrame(), 0);
}

TEST_F(RestTest, OnlyFramesThatLookDifferentAreDrawn) {
    Node* canvas = MakeCanvas();
    Node* card = canvas->CreateChild("card");
    card->SetSizeDelta({80, 110});
    auto& img = card->AddComponent<Image>();
    auto& label = canvas->CreateChild("label")->AddComponent<Text>();
    label.text = "00:00:00";

    FramePacer pacer;
    EXPECT_TRUE(pacer.RunFrame(1.0f / 60));  // nothing drawn yet
    pacer.Drawn();
    EXPECT_FALSE(pacer.RunFrame(1.0f / 60));
    img.color = {1, 0, 0, 1};
    EXPECT_TRUE(pacer.RunFrame(1.0f / 60));
    pacer.Drawn();
    card->SetLocalPosition({1, 0, 0});
    EXPECT_TRUE(pacer.RunFrame(1.0f / 60));
    pacer.Drawn();
    label.text = "00:00:01";
    EXPECT_TRUE(pacer.RunFrame(1.0f / 60));
    pacer.Drawn();
    Screen::width = 1000;  // a resized window shows the same nodes differently
    EXPECT_TRUE(pacer.RunFrame(1.0f / 60));
    pacer.Drawn();
    EXPECT_FALSE(pacer.RunFrame(1.0f / 60));
    pacer.Invalidate();  // the window was covered: draw again whatever it shows
    EXPECT_TRUE(pacer.RunFrame(1.0f / 60));
    pacer.Drawn();
    EXPECT_EQ(pacer.FramesRun(), 8);
    EXPECT_EQ(pacer.FramesDrawn(), 6);
}

// A loop on a simulated clock, run as the window runs it: 10 s with a routine that
// changes a text after 2 s and a tap at 5 s take a handful of frames, not 600.
TEST_F(RestTest, ARestingLoopRunsAHandfulOfFramesAndWakesOnTime) {
    Node* canvas = MakeCanvas();
    auto& label = canvas->CreateChild("label")->AddComponent<Text>();
    label.text = "waiting";
    Waiter& w = Wait(Waiter::Kind::GameSeconds, 2);
    w.text = &label;

    FramePacer pacer;
    double now = 0, last = 0, doneAt = -1;
    bool tapped = false;
    int drawn = 0;
    while (now < 10) {
        double wait = pacer.SecondsToWait(now);
        if (!tapped && now + (wait > 0 ? wait : 1.0 / 60) >= 5) {  // the tap arrives first
            now = 5;
            tapped = true;
            pacer.NoteEvent(now);
        } else {
            now += wait > 0 ? std::min(wait, 10 - now) : 1.0 / 60;
        }
        if (pacer.RunFrame(static_cast<float>(now - last))) {
            pacer.Drawn();
            ++drawn;
        }
        last = now;
        if (w.done && doneAt < 0) doneAt = now;
    }
    EXPECT_NEAR(doneAt, 2, 1e-3);
    EXPECT_NEAR(Time::time, 10, 1e-3);  // no time lost while resting
    // First frame, the wake at 2 s and one look after it, the settle after the tap (30),
    // and a look at least once a second.
    EXPECT_LE(pacer.FramesRun(), 50);
    EXPECT_EQ(drawn, 2);
}
