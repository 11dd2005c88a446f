/*
 * Fixture that starts each test from a fixed random seed and reloaded preferences, and drops the
 * shared records both before and after it, so no loaded record leaks into the next test.
 */
#pragma once
// Each test gets its own data folder, empty preferences and unloaded shared records.
#include "support/Records.h"
#include "support/TempFolder.h"

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(20240309);
        engine::PlayerPrefs::Reload();
        ResetShared();
    }
    void TearDown() override { ResetShared(); }
    static void ResetShared() {
        testsupport::ResetRecords();
    }
    static std::string Fixture(const std::string& name) {
        return TempFolder::Read(std::filesystem::path(CARDMERE_SOURCE_DIR) / "tests/data/fixtures" / name);
    }
    // A member, so it is constructed before SetUp() reloads the preferences.
    TempFolder folder_;
};
