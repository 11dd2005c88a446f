#pragma once
// The real application booted headless on a data folder of its own and driven by
// protocol lines whose answers must be ok: the base of the end-to-end journeys.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Records.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"

namespace testsupport {

class AppJourney : public ::testing::Test {
protected:
    // A fresh data folder named by `prefix` and the running test, and every ad set to `ads`.
    void PrepareFolder(const std::string& prefix,
                       engine::sdk::LoadOutcome ads = engine::sdk::LoadOutcome::NoFill) {
        dataDir = std::filesystem::path(::testing::TempDir()) /
                  (prefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
        auto& settings = engine::sdk::StandInSettings::Current();
        settings.banner = settings.interstitial = settings.video = ads;
        options.dataDir = dataDir.string();
    }
    // A start of the application with `options` as a new process would make it (the
    // records load again), then `firstSeconds` of frames.
    void StartApp(const std::string& firstSeconds) {
        ResetRecords();
        std::string error;
        ASSERT_TRUE(app::App::Boot(options, error)) << error;
        session = std::make_unique<app::HeadlessSession>(options);
        session->Start();
        Run("step " + firstSeconds);
    }
    void TearDown() override {
        session.reset();
        app::App::Shutdown();
        engine::sdk::StandInSettings::Reset();
        engine::Application::openURLRecorder = nullptr;
        ResetRecords();
        std::filesystem::remove_all(dataDir);
    }
    nlohmann::json Run(const std::string& line) {
        nlohmann::json answer = nlohmann::json::parse(session->Execute(line));
        EXPECT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
        return answer;
    }

    std::filesystem::path dataDir;
    app::Options options;
    std::unique_ptr<app::HeadlessSession> session;
};

} // namespace testsupport
