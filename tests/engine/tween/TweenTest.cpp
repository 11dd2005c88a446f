/*
 * Drives tweens by hand through Engine::Step and checks what they leave on nodes, which callbacks
 * run and when. A test builds a tween with chained setters, steps the engine by chosen frame
 * lengths, then reads the node or the Tweens registry. Engine, its nodes, the active tweens and
 * Time::timeScale are shared by the whole process, so the fixture resets the engine around each of
 * its tests. Most steps are sums of powers of two, which lets many results be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

// Gives each test a fresh engine with one node. The node belongs to the engine, so the pointer is
// dead after Engine::Reset, and a test that resets halfway must create new nodes.
struct TweenTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); node = Engine::Get().CreateNode("n"); }
    void TearDown() override { Engine::Reset(); }
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) Engine::Get().Step(dt);
    }
    Node* node = nullptr;
};

TEST(EasingTest, EndpointsAreExactAndDefaultIsOutQuad) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic,
                   Ease::OutBack}) {
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Times outside 0 to 1 are clamped, so an overlong frame cannot carry a value past its
        // target.
        EXPECT_EQ(Easing::Evaluate(e, -3.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 7.0f), 1.0f);
        EXPECT_EQ(Easing::FromName(Easing::Name(e)), e);
    }
    struct Case { Ease ease; float t, expected; };
    // Worked values: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad at 0.25 is 2 * 0.0625 =
    // 0.125 and at 0.75 is 1 - 0.125 = 0.875, OutCubic at 0.5 is 1 - 0.125 = 0.875. Default must
    // give the same 0.75 as OutQuad.
    for (const Case& c : {Case{Ease::Linear, 0.25f, 0.25f}, Case{Ease::InQuad, 0.5f, 0.25f},
                          Case{Ease::OutQuad, 0.5f, 0.75f}, Case{Ease::Default, 0.5f, 0.75f},
                          Case{Ease::InOutQuad, 0.25f, 0.125f}, Case{Ease::InOutQuad, 0.75f, 0.875f},
                          Case{Ease::OutCubic, 0.5f, 0.875f}}) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_FLOAT_EQ(Easing::Evaluate(c.ease, c.t), c.expected);
    }
    EXPECT_FALSE(Easing::FromName("Bounce").has_value());
}

TEST_F(TweenTest, LinearMoveIsHalfWayAtHalfTime) {
    Tweens::MoveLocal(node, {10, -20, 4}, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{5, -10, 2}));
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{10, -20, 4}));
    EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, DelayHoldsAndStartValueIsReadWhenItEnds) {
    Tweens::MoveLocalX(node, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Step(0.25f);
    EXPECT_EQ(node->LocalPosition().x, 0);
    node->SetLocalPosition({4, 0, 0});  // moved during the delay: play starts from here
    // The two quarter seconds use up the delay exactly, so no play time is left over and x stays
    // at 4. The next half second goes half of the way from 4 to 10, which is 7; a start value read
    // at creation would give 5.
    Step(0.25f);
    EXPECT_EQ(node->LocalPosition().x, 4);
    Step(0.5f);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 7);
}

TEST_F(TweenTest, DelayLeftoverGoesIntoPlay) {
    Tweens::ScaleX(node, 0, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
    Step(0.75f);  // 0.25 of delay, 0.5 of play
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0.5f);
    EXPECT_EQ(node->LocalScale().y, 1);
}

TEST_F(TweenTest, OutBackOvershootsAndSettlesExactly) {
    node->SetLocalScale({0, 0, 0});
    Tweens::Scale(node, 1.0f, 0.5f).SetEase(Ease::OutBack);
    // The peak is sampled once a frame, so the bounds leave room around the true top of the curve,
    // about 1.1. The end is compared exactly, because an overshooting ease must still settle on
    // the target.
    float peak = 0;
    for (int i = 0; i < 30; ++i) {
        Step(1.0f / 60);
        peak = std::max(peak, node->LocalScale().x);
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(peak, 1.15f);
    EXPECT_EQ(node->LocalScale(), Vec3::One());
}

TEST_F(TweenTest, RealTimeRunsWhileTimeIsFrozenAndScaledDoesNot) {
    Node* other = Engine::Get().CreateNode("other");
    // SetUpdate(true) puts the tween on real time; without it the tween follows Time::timeScale.
    Tweens::MoveLocalY(node, 100, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    Tweens::MoveLocalY(other, 100, 1.0f).SetEase(Ease::Linear);
    Time::timeScale = 0;
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition().y, 50);
    EXPECT_EQ(other->LocalPosition().y, 0);
    Time::timeScale = 0.5f;
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition().y, 100);
    // Half a second at scale 0.5 is 0.25 seconds of play, so 25 of 100; the frozen frame before it
    // added nothing.
    EXPECT_EQ(other->LocalPosition().y, 25);
}

TEST_F(TweenTest, KillWithoutCompletingKeepsValueAndSkipsCallback) {
    int calls = 0;
    Tween& t = Tweens::MoveLocalX(node, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++calls; });
    // The id is taken while the tween is alive, since Find can then be asked about it after the
    // kill without touching the tween itself.
    const int id = t.Id();
    Step(0.5f);
    t.Kill();
    EXPECT_EQ(Tweens::Find(id), nullptr);
    Step(1.0f);
    EXPECT_EQ(node->LocalPosition().x, 5);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, KillMovesLeavesOtherTweensRunning) {
    Tweens::MoveLocalX(node, 10, 1.0f);
    Tweens::MoveAnchored(node, {3, 3}, 1.0f);
    Tweens::Scale(node, 2.0f, 1.0f).SetEase(Ease::Linear);
    // Local and anchored moves both count as moves, hence 2. No frame has run yet, so the position
    // is still the starting one, while the scale goes on to 1 + 0.5 * (2 - 1) = 1.5.
    EXPECT_EQ(Tweens::KillMoves(node), 2);
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{}));
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.5f);
    EXPECT_TRUE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, CompleteJumpsToEndAndCallsBackOnce) {
    int calls = 0;
    Tweens::MoveAnchoredY(node, -63, 0.5f).SetUpdate(true).OnComplete([&] { ++calls; });
    Tweens::ScaleY(node, 2, 0.5f).SetDelay(3).OnComplete([&] { ++calls; });  // still in its delay
    Step(0.1f);
    EXPECT_EQ(Tweens::Complete(node), 2);
    EXPECT_EQ(node->AnchoredPosition().y, -63);
    EXPECT_EQ(node->LocalScale().y, 2);
    EXPECT_EQ(calls, 2);
    // Nothing is left to complete, so the count is 0 and the callbacks do not run again.
    EXPECT_EQ(Tweens::Complete(node), 0);
    Step(1.0f);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTest, LongFrameLandsExactlyAndCallsBackOnce) {
    // Values whose linear blend does not land exactly on the target in float.
    node->SetLocalPosition({0.1f, 0.3f, 0});
    int calls = 0;
    Tweens::MoveLocal(node, {0.7f, 1.9f, 0}, 0.3f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([&] { ++calls; });
    int loopCalls = 0;
    Node* other = Engine::Get().CreateNode("other");
    // All three loops of 0.1 seconds fit in the one long frame. The callback belongs to the whole
    // tween, not to each loop, so it runs once.
    Tweens::RotateLocal(other, {0, 0, 90}, 0.1f).SetLoops(3).OnComplete([&] { ++loopCalls; });
    Step(5.0f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{0.7f, 1.9f, 0}));
    EXPECT_EQ(other->LocalEulerAngles(), (Vec3{0, 0, 90}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loopCalls, 1);
    Step(5.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, IncrementalSpinAddsAFullTurnPerSecondForever) {
    // Returns the id, not the tween, so that the test can look the spin up later through Find.
    auto spin = [](Node* n) {
        return Tweens::RotateLocal(n, {0, 0, -360}, 1.0f)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetLoops(-1, LoopType::Incremental)
            .SetUpdate(true)
            .Id();
    };
    Node* oneFrame = Engine::Get().CreateNode("oneFrame");
    spin(node);
    spin(oneFrame);
    Time::timeScale = 0;  // the loading spinner turns while the game is paused
    // Five frames of half a second make 2.5 turns: 2.5 * -360 = -900.
    Step(0.5f, 5);
    EXPECT_FLOAT_EQ(node->LocalEulerAngles().z, -900);
    // This also destroys the fixture's node, so from here on only the new oneFrame may be used.
    Engine::Reset();
    oneFrame = Engine::Get().CreateNode("oneFrame");
    oneFrame->SetLocalEulerAngles({0, 0, 30});
    const int id = spin(oneFrame);
    // The same 2.5 seconds in a single frame must give the same turn, added to the starting 30
    // degrees. Two loops are complete and the third is half done.
    Step(2.5f);
    EXPECT_FLOAT_EQ(oneFrame->LocalEulerAngles().z, 30 - 900);
    ASSERT_NE(Tweens::Find(id), nullptr);
    EXPECT_EQ(Tweens::Find(id)->CompletedLoops(), 2);
    Tweens::Find(id)->Kill();
    EXPECT_FALSE(Tweens::IsTweening(oneFrame));
}

TEST_F(TweenTest, RestartLoopsRunFromStartEachTime) {
    Tweens::MoveLocalX(node, 10, 1.0f).SetEase(Ease::Linear).SetLoops(2);
    // The first loop takes 1 second, and the remaining 0.5 is halfway through the second, which
    // began again from 0. The next step runs past the end at 2 seconds and must stop on 10.
    Step(1.5f);
    EXPECT_FLOAT_EQ(node->LocalPosition().x, 5);
    Step(1.0f);
    EXPECT_EQ(node->LocalPosition().x, 10);
    EXPECT_FALSE(Tweens::IsTweening(node));
}

TEST_F(TweenTest, RelativeAndPerAxisTweensCompose) {
    node->SetLocalPosition({5, 1, 2});
    // Relative makes 10 an offset, so x runs from 5 to 15 while y runs to the absolute -1. Each
    // tween writes its own axis only; if one wrote the whole vector, it would undo the other's
    // move or disturb z.
    Tweens::MoveLocalX(node, 10, 1.0f).SetRelative().SetEase(Ease::Linear);
    Tweens::MoveLocalY(node, -1, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{10, 0, 2}));
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition(), (Vec3{15, -1, 2}));
}

TEST_F(TweenTest, AnchoredPositionOfRectNode) {
    Node* rect = node->CreateChild("button");
    rect->EnableRect();
    rect->SetAnchors({0.5f, 0}, {0.5f, 0});
    rect->SetAnchoredPosition({3, 63});
    Tweens::MoveAnchored(rect, {3, -63}, 0.5f).SetEase(Ease::Linear);
    Step(0.25f);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{3, 0}));
    Step(0.25f);
    EXPECT_EQ(rect->AnchoredPosition(), (Vec2{3, -63}));
}

TEST_F(TweenTest, FloatTweenFeedsSetterAndDiesWithOwner) {
    std::vector<float> seen;
    Tweens::Float(node, 1, 0, 1.0f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Step(0.5f);
    Step(0.5f);
    // The setter is called once a frame, and the last call passes the exact end value.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0.0f}));
    int ownerless = 0;
    Tweens::Float(nullptr, 0, 1, 1.0f, [&](float) { ++ownerless; });
    Tweens::Float(node, 0, 1, 1.0f, [&](float) { seen.push_back(-1); });
    Node::Destroy(node);
    Step(0.5f);  // destruction happens at the end of this frame; the tween ran once
    Step(0.5f);
    // Two values from the first tween plus one -1 from the frame in which the node was destroyed.
    // The tween without an owner runs in both frames.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(ownerless, 2);
}

TEST_F(TweenTest, DestroyingNodeKillsItsTweensAndChildrensSilently) {
    Node* child = node->CreateChild("child");
    int calls = 0;
    // The callbacks write to the nodes, so one that ran after the destruction would touch a dead
    // node as well as raise the count.
    Tweens::MoveLocal(node, {1, 1, 1}, 1.0f).OnComplete([&, n = node] { ++calls; n->name = "touched"; });
    Tweens::Scale(child, 2.0f, 1.0f).SetDelay(0.5f).OnComplete([&, c = child] { ++calls; c->name = "touched"; });
    Tweens::RotateLocal(child, {0, 0, -360}, 1).SetLoops(-1, LoopType::Incremental);
    Step(0.1f);
    Node::Destroy(node);
    Step(0.1f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Step(2.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
    // Tweens asked for a node already marked for destruction never run.
    Node* doomed = Engine::Get().CreateNode("doomed");
    Node::Destroy(doomed);
    Tweens::MoveLocalX(doomed, 5, 1).OnComplete([&] { ++calls; });
    EXPECT_FALSE(Tweens::IsTweening(doomed));
    Step(2.0f);
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, NullNodeIsLoggedAndInert) {
    LogCapture log;
    int calls = 0;
    // A null node still yields a Tween that takes the chained setters, so callers need no check of
    // their own. Even Kill(true), which asks for completion, runs no callback on it.
    Tween& t = Tweens::MoveLocal(nullptr, {1, 2, 3}, 0.1f).SetDelay(1).OnComplete([&] { ++calls; });
    EXPECT_FALSE(t.IsActive());
    t.Kill(true);
    Step(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.Count(LogType::Error), 1);
}

TEST_F(TweenTest, CompletionCallbacksMayStartAndKillTweens) {
    // A chain: each step starts the next from its callback, the last kills everything.
    std::vector<int> order;
    Node* other = Engine::Get().CreateNode("other");
    // An endless tween that is still running at the end of the chain, so that KillAll has exactly
    // one to count.
    Tweens::RotateLocal(other, {0, 0, 360}, 10).SetLoops(-1);
    Tweens::MoveLocalX(node, 10, 0.5f).OnComplete([&] {
        order.push_back(1);
        // Made at 0.5 seconds, this tween waits until 1.0 and plays until 1.5, which is why the
        // second entry appears only after the third step.
        Tweens::MoveLocalY(node, 10, 0.5f).SetDelay(0.5f).OnComplete([&] {
            order.push_back(2);
            EXPECT_EQ(Tweens::KillAll(), 1);  // the spinner; this tween is already over
        });
    });
    Step(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(node->LocalPosition().y, 0);  // the tween made in the callback starts next frame
    Step(0.5f);
    EXPECT_EQ(node->LocalPosition().y, 0);
    Step(0.5f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->LocalPosition(), (Vec3{10, 10, 0}));
    EXPECT_FALSE(Tweens::IsTweening(other));
}

TEST_F(TweenTest, CallbacksKillingThemselvesOrAllCompleteEachOnce) {
    std::vector<int> calls(3, 0);
    Tween* self = nullptr;
    // self is captured by reference because it is assigned only after OnComplete returns; the
    // callback first runs inside Step, when it is set.
    self = &Tweens::ScaleX(node, 0, 0.1f).OnComplete([&] { ++calls[0]; self->Kill(true); Tweens::Kill(node, true); });
    Tweens::ScaleY(node, 0, 1.0f).OnComplete([&] { ++calls[1]; Tweens::KillAll(true); });
    Tweens::RotateLocal(node, {0, 0, 10}, 1.0f).OnComplete([&] { ++calls[2]; Tweens::KillAll(true); });
    // Only the first tween is due after 0.2 seconds. Its callback completes the other two early,
    // and their callbacks try to complete everything again from inside, so a tween must count as
    // finished before its callback runs or the calls would repeat.
    Step(0.2f);
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(node->LocalScale(), (Vec3{0, 0, 1}));
    EXPECT_EQ(node->LocalEulerAngles().z, 10);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    bool second = false;
    // Both tweens end in the same frame, so the second callback shows that the exception did not
    // cut the update short.
    Tweens::MoveLocalX(node, 1, 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
    Tweens::MoveLocalY(node, 1, 0.1f).OnComplete([&] { second = true; });
    Step(0.2f);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TweenTest, ResetDropsTweensAndTheSystemComesBack) {
    int calls = 0;
    Node* persistent = Engine::Get().CreateNode("keep");
    // Being kept across scene loads does not protect a node's tweens from Engine::Reset, and
    // neither does having no owner.
    persistent->DontDestroyOnLoad();
    Tweens::MoveLocalX(persistent, 10, 1.0f).OnComplete([&] { ++calls; });
    Tweens::Float(nullptr, 0, 1, 1.0f, [&](float) { ++calls; });
    Engine::Reset();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    Node* n = Engine::Get().CreateNode("after");
    Tweens::MoveLocalX(n, 10, 1.0f).SetEase(Ease::Linear);
    Step(0.5f);
    EXPECT_EQ(n->LocalPosition().x, 5);
    // Covers the Float setter too, which counts in the same variable: neither it nor the callback
    // may run after the reset.
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ZeroDurationEndsOnFirstFrame) {
    int calls = 0;
    Tweens::MoveLocalZ(node, -3, 0).OnComplete([&] { ++calls; });
    // A negative duration is treated like zero, and even endless loops stop after one pass.
    // Otherwise a loop of no length would never use up the frame; x ends at 4, with no further
    // increments.
    Tweens::ScaleX(node, 4, -1.0f).SetLoops(-1, LoopType::Incremental);
    // A frame of zero length is enough to finish both.
    Step(0);
    EXPECT_EQ(node->LocalPosition().z, -3);
    EXPECT_EQ(node->LocalScale().x, 4);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Tweens::IsTweening(node));
}

} // namespace
