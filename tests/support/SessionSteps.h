#pragma once
// Frames and input on a headless game session, shared by the end-to-end fixtures.
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/HeadlessSession.h"

namespace testsupport {

class SessionSteps {
protected:
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) session->Backend().Step();
    }
    // At least `s` seconds of 60 frames a second.
    void Seconds(float s) { Step(static_cast<int>(s * 60) + 1); }
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(session->Backend().Tap(path, &error)) << path << ": " << error;
    }
    void Back() {
        session->Backend().BackKey();
        Step();
    }
    nlohmann::json Run(const std::string& line) { return nlohmann::json::parse(session->Execute(line)); }

    std::unique_ptr<app::HeadlessSession> session;
};

} // namespace testsupport
