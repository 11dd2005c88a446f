#pragma once
// Fixture of the advertising tests: a fresh engine and stand-ins with short loads,
// the maker's debug lines switched on and captured, preferences in a temporary folder
// and store links recorded instead of opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ads/AdIds.h"
#include "data/CommonSetting.h"
#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "resources/Config.h"

namespace adstest {

struct AdsTest : ::testing::Test {
    std::filesystem::path dataDir;
    std::vector<std::string> opened;
    std::unique_ptr<engine::LogCapture> log;

    void SetUp() override {
        engine::Engine::Reset();
        engine::Input::Reset();
        engine::Input::Install();
        engine::sdk::StandInSettings::Reset();
        engine::sdk::StandInSettings::Current().loadDelayFrames = 3;
        AdIds::Reset();
        Config::VungleAndroidAppId = std::string(engine::sdk::kTestVideoAppId);
        Config::VungleAndroidPlacementId = std::string(engine::sdk::kTestVideoPlacementId);
        // The test's name is part of the folder's, so what a run that never reached TearDown left
        // behind is found again by the same test and removed before use.
        dataDir = std::filesystem::temp_directory_path() /
                  ("cardmere-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dataDir);
        engine::DataFolder::Set(dataDir);
        CommonSetting::ResetInstance();
        QuennUtilities::Debugger::SetDevelopmentBuild(true);
        engine::Application::openURLRecorder = [this](const std::string& url) { opened.push_back(url); };
        log = std::make_unique<engine::LogCapture>();
    }
    void TearDown() override {
        // The engine goes down while the log capture still exists. The recorder holds this, so it
        // has to be cleared before the fixture is gone, and the data folder is let go before it is
        // deleted.
        engine::Engine::Reset();
        log.reset();
        engine::Application::openURLRecorder = nullptr;
        engine::sdk::StandInSettings::Reset();
        CommonSetting::ResetInstance();
        engine::DataFolder::Set({});
        std::filesystem::remove_all(dataDir);
    }

    static void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Step(dt);
    }
    // The maker's lines ("#### ..."), without the prefix, in order.
    std::vector<std::string> AdLines() const {
        std::vector<std::string> out;
        for (const auto& l : log->Lines())
            if (l.text.rfind("#### ", 0) == 0) out.push_back(l.text.substr(5));
        return out;
    }
    // Whole lines only, with or without the prefix, so a longer line that merely contains the text
    // does not count.
    int CountLines(const std::string& text) const {
        int n = 0;
        for (const auto& l : log->Lines())
            if (l.text == text || l.text == "#### " + text) ++n;
        return n;
    }
    static void Tap(const engine::Node* n) {
        // A failed assert returns from Tap alone; the calling test runs on.
        ASSERT_NE(n, nullptr);
        const engine::Vec2 min = n->RectMin(), size = n->RectSize();
        const engine::Vec2 centre = n->WorldMatrix().Apply({min.x + size.x * 0.5f, min.y + size.y * 0.5f});
        const engine::Vec2 px = engine::Screen::DesignToPixels(centre);
        engine::Input::PushPointer(engine::PointerAction::Down, px);
        // Down and up are both queued before the frame, so one step sees the whole tap.
        engine::Input::PushPointer(engine::PointerAction::Up, px);
        Frames(1);
    }
};

} // namespace adstest
