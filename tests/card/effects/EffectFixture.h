#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

// A fresh engine with one node to carry the effect under test.
struct EffectFixture : ::testing::Test {
    void SetUp() override { engine::Engine::Reset(); node = engine::Engine::Get().CreateNode("fx"); }
    void TearDown() override { engine::Engine::Reset(); }
    static void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Engine::Get().Step(dt);
    }
    engine::Node* node = nullptr;
};
