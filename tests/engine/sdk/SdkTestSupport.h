#pragma once
// Shared fixture of the stand-in tests: a fresh engine, default settings with short
// load delays, and taps that go through the real pointer dispatch.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/time/Time.h"

namespace sdktest {

struct SdkTest : ::testing::Test {
    void SetUp() override {
        engine::Engine::Reset();
        engine::Input::Reset();
        engine::Input::Install();
        engine::sdk::StandInSettings::Reset();
        engine::sdk::StandInSettings::Current().loadDelayFrames = 3;
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::sdk::StandInSettings::Reset();
    }
    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Step(dt);
    }
    // Press and release on the node's centre, through the input queue.
    static void Tap(const engine::Node* n) {
        ASSERT_NE(n, nullptr);
        const engine::Vec2 min = n->RectMin(), size = n->RectSize();
        const engine::Vec2 centre = n->WorldMatrix().Apply({min.x + size.x * 0.5f, min.y + size.y * 0.5f});
        const engine::Vec2 px = engine::Screen::DesignToPixels(centre);
        engine::Input::PushPointer(engine::PointerAction::Down, px);
        engine::Input::PushPointer(engine::PointerAction::Up, px);
        Frames(1);
    }
};

} // namespace sdktest
