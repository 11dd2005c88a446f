#pragma once
// The home fixture at a chosen screen size, with a history written into the data folder
// before the game starts and a clock fixed on a known day.
#include "HomeFixture.h"

#include "data/RecordStore.h"
#include "stats/GameHistory.h"

namespace statstest {

// One game per letter (W won, L lost, A abandoned), each 7 s slower than the one before.
inline void Add(GameHistory& h, int cardMode, const std::string& results, int seconds = 120, int scoreMode = 2) {
    for (char c : results) {
        HistoryEntry e;
        e.Id = h.NextId++;
        e.CardMode = cardMode;
        e.ScoreMode = scoreMode;
        e.Result = c == 'W' ? GameResult::Won : c == 'L' ? GameResult::Lost : GameResult::Abandoned;
        e.Seconds = seconds;
        e.Moves = 90 + seconds / 10;
        e.Score = seconds * 3;
        h.Games.push_back(e);
        seconds += 7;
    }
}
inline void AddDaily(GameHistory& h, int cardMode, const char* date, bool won) {
    HistoryEntry e;
    e.Id = h.NextId++;
    e.CardMode = cardMode;
    e.Deal = DealKind::Daily;
    e.DailyDate = date;
    e.Result = won ? GameResult::Won : GameResult::Lost;
    e.Seconds = 200;
    e.Moves = 110;
    h.Games.push_back(e);
}

class StatsTest : public hometest::HomeTest {
protected:
    void SetUp() override {
        options.width = width;
        options.height = height;
        hometest::HomeTest::SetUp();
        GameHistory::ResetInstance();
        Today(2026, 12, 25);
        GameHistory::Clock = [this] { return now; };
    }
    void TearDown() override {
        GameHistory::Clock = nullptr;
        GameHistory::OnDamaged = nullptr;
        GameHistory::ResetInstance();
        hometest::HomeTest::TearDown();
    }
    void Today(int y, int m, int d) { now = *DateTime::FromParts(y, m, d, 18, 30, 0, 0, DateTimeKind::Local, 60); }

    // The record in the preferences file, as an earlier run of the game left it.
    static void WriteHistory(const GameHistory& h) {
        RecordStore::Store(GameHistory::PrefsKey, h);
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Reload();
        GameHistory::ResetInstance();
    }

    std::string Shot(const std::string& name) {
        const auto dir = std::filesystem::path(CARDMERE_BINARY_DIR) / "stats-screenshots";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / name).string();
        std::string error;
        EXPECT_TRUE(session->Backend().Screenshot(file, &error)) << error;
        return file;
    }

    int width = 1280;
    int height = 768;
    DateTime now;
};

} // namespace statstest
