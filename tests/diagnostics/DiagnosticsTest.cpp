/*
 * Drives the frame rate counter, the message streamer and the on-screen log by stepping the engine
 * frame by frame and reading the nodes and texts that result. Much of the work happens inside
 * Engine::Step, so a test sets a value, steps, and only then looks. The engine and the streamer's
 * message are shared between tests, so the fixture resets both before each one.
 */
#include <gtest/gtest.h>

#include "diagnostics/DebugStreamer.h"
#include "diagnostics/Debugger.h"
#include "diagnostics/DebuggerScreen.h"
#include "engine/core/Log.h"
#include "diagnostics/FpsShow.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct DiagnosticsTest : ::testing::Test {
    void SetUp() override { Engine::Reset(); DebugStreamer::message.clear(); }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(DiagnosticsTest, FrameRateOverAtLeastOneSecond) {
    FpsShow fps;
    fps.LastTime = 0;
    for (int i = 1; i < 59; ++i) fps.Count(i * 0.017f);  // 58 frames, under a second
    EXPECT_EQ(fps.FpsFrame, 0);
    fps.Count(1.02f);  // the 59th frame ends the second
    // 59 frames / 1.02 s = 57.84. The 58 frames before reached only 58 * 0.017 = 0.986 s, so they
    // set no rate.
    EXPECT_NEAR(fps.FpsFrame, 57.84f, 0.01f);
    EXPECT_EQ(fps.frame, 0);
    Screen::width = 1280;
    Screen::height = 768;
    EXPECT_EQ(fps.Label(), "1280,768,57.84");
}

TEST_F(DiagnosticsTest, FrameRateLabelShownOnlyWhenAsked) {
    Node* n = Engine::Get().CreateNode("fps");
    n->EnableRect();
    auto& fps = n->AddComponent<FpsShow>();
    // 70 frames last about 1.17 s, so a full second passes and the label is still absent.
    for (int i = 0; i < 70; ++i) Engine::Get().Step(1.0f / 60);
    EXPECT_EQ(n->Find("FpsLabel"), nullptr);
    fps.ShowFps = true;
    Engine::Get().Step(1.0f / 60);
    Node* label = n->Find("FpsLabel");
    ASSERT_NE(label, nullptr);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the measured rate open.
    EXPECT_EQ(label->GetComponent<Text>()->text.rfind("1280,768,", 0), 0u);
}

TEST_F(DiagnosticsTest, StreamerKeepsNewestLinesFirst) {
    Node* n = Engine::Get().CreateNode("streamer");
    auto& s = n->AddComponent<DebugStreamer>();
    s.numberOfLines = 3;
    s.showLineMovement = true;
    ASSERT_NE(Engine::Get().Find("Debug Streamer"), nullptr);
    for (const char* m : {"a", "a", "b", "c", "d"}) {  // a repeated message is streamed once
        DebugStreamer::message = m;
        Engine::Get().Step(0.016f);
    }
    ASSERT_EQ(s.History().size(), 3u);
    EXPECT_EQ(s.History()[0], "d\t/");
    EXPECT_EQ(s.History()[2], "b\t\\");
    EXPECT_EQ(s.Shown(), "d\t/\nc\t|\nb\t\\");
    s.SetEnabled(false);
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Engine::Get().Find("Debug Streamer"), nullptr);
}

} // namespace

namespace {

TEST_F(DiagnosticsTest, ScreenOutputQueuesLinesInsteadOfTheLog) {
    using QuennUtilities::Debugger;
    using QuennUtilities::DebuggerScreen;
    LogCapture log;
    Debugger::EnableScreenOutput();
    Debugger::Warn("first {0}", 1);
    Debugger::Error("second");
    EXPECT_EQ(log.Lines().size(), 0u);
    Engine::Get().Step(0.016f);  // one line a frame
    Node* output = Engine::Get().Find("DebugLogPanel/Output");
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->ChildCount(), 1);
    EXPECT_EQ(output->GetChild(0)->GetComponent<Text>()->text, "#### first 1");
    EXPECT_EQ(output->GetChild(0)->GetComponent<Text>()->color, Debugger::GetColor(Debugger::LogLevel::Warn));
    Engine::Get().Step(0.016f);
    EXPECT_EQ(output->ChildCount(), 2);
    // Enough lines push the column up so the newest stay in view.
    for (int i = 0; i < 40; ++i) Debugger::Error("more");
    // One line leaves the queue per frame, so 40 messages need 40 frames to appear.
    for (int i = 0; i < 40; ++i) Engine::Get().Step(0.016f);
    EXPECT_GT(output->AnchoredPosition().y, 0);
    Debugger::DisableScreenOutput();
    Engine::Get().Step(0.016f);
    EXPECT_EQ(Engine::Get().Find("DebugLogPanel"), nullptr);
    Debugger::Warn("back to the log");
    // The count is one because the earlier warning went to the screen and never reached the log.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
}

} // namespace
