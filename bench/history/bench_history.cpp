// The game history at its bound (1,000 games): storing it is what every game start and
// end costs (the goal: well under a frame, 16.7 ms), loading it what the first look at
// the statistics costs, and working out every figure of the screen from it.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "data/RecordStore.h"
#include "engine/core/Random.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "stats/GameHistory.h"
#include "stats/HistoryStats.h"

namespace {

// Fills the history up to MaxGames from a generator with a fixed seed, so that the benchmarks
// below all work on the same games.
GameHistory FullHistory() {
    engine::RandomGenerator r(5);
    GameHistory h;
    const DateTime start = *DateTime::FromParts(2026, 1, 1, 9, 0, 0, 1234567, DateTimeKind::Local, 60);
    for (int i = 0; i < GameHistory::MaxGames; ++i) {
        HistoryEntry e;
        // Ids are taken from the history's own counter, which therefore ends past the highest id
        // in the list.
        e.Id = h.NextId++;
        // One game every three hours, eight a day: the last, i = 999, is 2,997 hours after the
        // first and falls on 6 May. The cast comes first so that the whole product is worked out
        // in 64 bits.
        e.Date = *DateTime::FromTicks(start.WallTicks() + int64_t(i) * 3 * 3600 * DateTime::TicksPerSecond,
                                      DateTimeKind::Local, 60);
        // Both modes have to occur, as ScreenFigures asks for the figures of each.
        e.CardMode = r.Range(0, 2) ? 1 : 3;
        e.ScoreMode = r.Range(1, 4);
        e.Deal = static_cast<DealKind>(r.Range(0, 4));
        e.Result = static_cast<GameResult>(r.Range(0, 3));
        e.Moves = r.Range(80, 400);
        e.Seconds = r.Range(60, 1800);
        e.Score = r.Range(-52, 6000);
        // Only daily deals carry a date, that of the day they were played. With eight games a day,
        // several can share one.
        if (e.Deal == DealKind::Daily) e.DailyDate = CivilDate::Of(e.Date).ToString();
        h.Games.push_back(e);
    }
    return h;
}

// Points the preferences at a temporary folder for as long as it lives. Declare it before anything
// is saved.
struct Folder {
    Folder() {
        path = std::filesystem::temp_directory_path() / "cardmere-bench-history";
        std::filesystem::create_directories(path);
        engine::DataFolder::Set(path.string());
        // Has to follow the change of folder, so that the preferences are read from the new one.
        engine::PlayerPrefs::Reload();
    }
    ~Folder() {
        // The data folder is set back before the directory is deleted, so it does not name a
        // deleted one.
        engine::DataFolder::Set({});
        std::filesystem::remove_all(path);
    }
    std::filesystem::path path;
};

void StoreFullHistory(benchmark::State& state) {
    Folder folder;
    // FullHistory has its own generator; this seeds the shared one.
    engine::Random::InitState(1);
    const GameHistory h = FullHistory();
    for (auto _ : state) h.Save();
    state.counters["stored_bytes"] = static_cast<double>(engine::PlayerPrefs::GetString(GameHistory::PrefsKey).size());
}
BENCHMARK(StoreFullHistory)->Unit(benchmark::kMillisecond);

void LoadFullHistory(benchmark::State& state) {
    Folder folder;
    engine::Random::InitState(1);
    FullHistory().Save();
    // Fetched once, outside the loop: the timing covers decoding the value, not getting it from
    // the preferences.
    const std::string value = engine::PlayerPrefs::GetString(GameHistory::PrefsKey);
    for (auto _ : state) {
        std::string error;
        auto h = RecordStore::Decode<GameHistory>(value, &error);
        benchmark::DoNotOptimize(h);
    }
}
BENCHMARK(LoadFullHistory)->Unit(benchmark::kMillisecond);

void ScreenFigures(benchmark::State& state) {
    const GameHistory h = FullHistory();
    // A day inside the span of the games, which starts on 1 January, so there are months of daily
    // deals before it.
    const CivilDate today = *CivilDate::FromParts(2026, 5, 1);
    for (auto _ : state) {
        auto one = HistoryStats::FiguresFor(h.Games, 1);
        auto three = HistoryStats::FiguresFor(h.Games, 3);
        auto bars = HistoryStats::LastGames(h.Games, 1);
        // The streak and the calendar are both worked out from these days, so this step comes
        // before them.
        auto days = HistoryStats::DailyDaysWon(h.Games);
        auto streak = HistoryStats::DailyStreak(days, today);
        auto calendar = HistoryStats::LastDays(days, today);
        benchmark::DoNotOptimize(one);
        benchmark::DoNotOptimize(three);
        benchmark::DoNotOptimize(bars);
        benchmark::DoNotOptimize(streak);
        benchmark::DoNotOptimize(calendar);
    }
}
BENCHMARK(ScreenFigures)->Unit(benchmark::kMicrosecond);

} // namespace
