#pragma once
// A data folder of its own, empty preferences, an unloaded history and a clock the test
// moves by hand.
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "data/PlayerData.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "stats/GameHistory.h"

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::InitState(4242);
        engine::PlayerPrefs::Reload();
        GameHistory::ResetInstance();
        PlayerData::ResetInstance();
        SetClock(2026, 12, 25, 20, 0, 0);
        GameHistory::Clock = [this] { return now_; };
    }
    void TearDown() override {
        GameHistory::Clock = nullptr;
        GameHistory::OnDamaged = nullptr;
        GameHistory::ResetInstance();
        PlayerData::ResetInstance();
    }
    void SetClock(int y, int mo, int d, int h, int mi, int s) {
        now_ = *DateTime::FromParts(y, mo, d, h, mi, s, 0, DateTimeKind::Local, 60);
    }
    // A process start: what is in memory goes, the preferences file is read again.
    static void Restart() {
        GameHistory::SaveIfChanged();
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reload();
        GameHistory::ResetInstance();
    }
    static GameSetup Setup(int cardMode, int scoreMode = 2, DealKind deal = DealKind::Random) {
        GameSetup s;
        s.cardMode = cardMode;
        s.scoreMode = scoreMode;
        s.deal = deal;
        return s;
    }

    TempFolder folder_;
    DateTime now_;
};
