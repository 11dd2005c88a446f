#pragma once
// A fresh engine and a recording Java interop for every test; OnAndroid() makes the
// run look like a phone with a current activity.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaInterop.h"
#include "engine/platform/RecordingJavaInterop.h"

namespace bridge_test {

using Reply = engine::RecordingJavaInterop::Reply;
using Kind = engine::RecordingJavaInterop::CallKind;

struct BridgeTest : ::testing::Test {
    void SetUp() override {
        engine::Engine::Reset();  // also forgets the bridge's Java handles
        java.emplace();
    }
    void TearDown() override {
        java.reset();
        engine::Engine::Reset();
    }

    void OnAndroid() {
        engine::Application::platform = engine::RuntimePlatform::Android;
        java->Script(std::string(engine::JavaInterop::kPlayerClass), "currentActivity", Reply::Object("activity"));
    }
    // Every recorded call, as "Call pm.IsAppInstalled(string:\"x\") -> bool".
    std::vector<std::string> Trace() const {
        std::vector<std::string> out;
        for (const auto& r : java->Calls()) out.push_back(r.ToString());
        return out;
    }
    // Method calls only, object arguments by their label while the handle lives:
    // "pm.setContext(activity)", "com.x.Main.showNumber(int:3)".
    std::vector<std::string> Invocations() const {
        std::vector<std::string> out;
        for (const auto& r : java->Calls()) {
            if (r.kind != Kind::Call && r.kind != Kind::CallStatic) continue;
            std::string s = r.target + "." + r.member + "(";
            for (size_t i = 0; i < r.args.size(); ++i) {
                const engine::JavaValue& a = r.args[i];
                const std::string label =
                    a.type() == engine::JavaType::Object ? java->Label(a.AsObject()) : std::string{};
                s += (i ? ", " : "") + (label.empty() ? engine::Describe(a) : label);
            }
            out.push_back(s + ")");
        }
        return out;
    }
    int Errors() const { return log.Count(engine::LogType::Error); }

    engine::LogCapture log;
    std::optional<engine::RecordingJavaInterop> java;
};

} // namespace bridge_test
