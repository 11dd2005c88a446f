// Storing and loading the three records with a full saved game: 52 cards over the 13
// snapshot lists and a 500-step journal. Storing all three is what the application
// does when it goes to the background, so it has to stay far below a frame (16.7 ms;
// the goal is well under 2 ms). The flush (file write with fsync) is measured apart:
// it is disk-bound and runs once after the three stores.
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/core/Random.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {
using QuennUtilities::SerializerHelper;
using QuennUtilities::Security::Security;

void FillFullGame(GameData& g) {
    engine::RandomGenerator r(11);
    g.PokerCardsListForRestart.clear();
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) g.PokerCardsListForRestart.emplace_back(static_cast<Suit>(s), n);
    for (std::size_t i = 52; i > 1; --i)
        std::swap(g.PokerCardsListForRestart[i - 1], g.PokerCardsListForRestart[static_cast<std::size_t>(r.Range(0, static_cast<int>(i)))]);
    // A mid-game table: 20 in the stock, 3 in the waste, the columns, two foundations.
    const int sizes[13] = {20, 3, 1, 2, 3, 4, 5, 3, 4, 4, 3, 0, 0};
    g.PokerCardOptionsLists.assign(13, {});
    int k = 0;
    for (int list = 0; list < 13; ++list)
        for (int i = 0; i < sizes[list]; ++i, ++k) {
            PokerCardOptions o;
            o.Id = i;
            o.CardSuit = g.PokerCardsListForRestart[k].CardSuit;
            o.CardNumber = g.PokerCardsListForRestart[k].CardNumber;
            o.CardColumn = list == 0 ? -2 : list == 1 ? -1 : list - 2;
            o.CardPosition = {-163.37f + 86.0f * static_cast<float>(list), 49.0f - 6.1f * static_cast<float>(i), 0.0f};
            o.Isback = list == 0 || (list >= 2 && list <= 8 && i + 1 < sizes[list]);
            g.PokerCardOptionsLists[list].push_back(o);
        }
    g.stepActions->clear();
    for (int i = 0; i < 500; ++i) {
        StepAction a;
        a.From = r.Range(-2, 7);
        a.To = r.Range(-1, 11);
        a.CardCount = r.Range(0, 4);
        a.PreCardIsBack = r.Range(0, 4) == 0;
        a.IsResetWashedList = r.Range(0, 30) == 0;
        g.stepActions->push_back(a);
    }
    g.IsContinue = true;
    g.state = GameState::Playing;
    g.steps = 500;
    g.cardMode = 3;
    g.scoreMode = 3;
    g.score = -12;
    g.flipCardCount = 2;
    g.playTimeShow = "00:41:07";
    g.playTotalTime = 2467;
    g.CardBackNew = 6;
}

struct Setup {
    Setup() {
        folder = std::filesystem::path(CARDMERE_BINARY_DIR) / "bench-records-data";
        std::filesystem::remove_all(folder);
        engine::DataFolder::Set(folder);
        engine::Random::InitState(1);
        FillFullGame(GameData::Instance());
        PlayerData::Instance().OneCardPlayCounts = 41;
        CommonSetting::Instance().OpenGameTime = DateTime::Now();
        StoreAll();
    }
    static void StoreAll() {
        PlayerData::Instance().Save();
        GameData::Instance().Save();
        CommonSetting::Instance().Save();
    }
    std::filesystem::path folder;
};
Setup& Once() {
    static Setup s;
    return s;
}

void BM_StoreAllThreeRecords(benchmark::State& state) {
    Once();
    for (auto _ : state) Setup::StoreAll();
    state.counters["GameData_value_bytes"] = static_cast<double>(engine::PlayerPrefs::GetString("GameData").size());
}
BENCHMARK(BM_StoreAllThreeRecords)->Unit(benchmark::kMicrosecond);

void BM_LoadAllThreeRecords(benchmark::State& state) {
    Once();
    for (auto _ : state) {
        GameData::ResetInstance();
        PlayerData::ResetInstance();
        CommonSetting::ResetInstance();
        benchmark::DoNotOptimize(GameData::Instance().stepActions->size());
        benchmark::DoNotOptimize(PlayerData::Instance().OneCardPlayCounts);
        benchmark::DoNotOptimize(CommonSetting::Instance().LaunchCount);
    }
    if (GameData::Instance().stepActions->size() != 500) state.SkipWithError("saved game did not load");
}
BENCHMARK(BM_LoadAllThreeRecords)->Unit(benchmark::kMicrosecond);

// The parts of storing and loading the saved game.
void BM_SerializeGameData(benchmark::State& state) {
    Once();
    std::size_t bytes = 0;
    for (auto _ : state) bytes = SerializerHelper::Serialize(GameData::Instance()).size();
    state.counters["xml_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SerializeGameData)->Unit(benchmark::kMicrosecond);

void BM_EncryptGameData(benchmark::State& state) {
    Once();
    const std::string xml = SerializerHelper::Serialize(GameData::Instance());
    for (auto _ : state) benchmark::DoNotOptimize(Security::Encrypt(xml));
}
BENCHMARK(BM_EncryptGameData)->Unit(benchmark::kMicrosecond);

void BM_DecryptGameData(benchmark::State& state) {
    Once();
    const std::string value = engine::PlayerPrefs::GetString("GameData");
    for (auto _ : state) benchmark::DoNotOptimize(Security::Decrypt(value));
}
BENCHMARK(BM_DecryptGameData)->Unit(benchmark::kMicrosecond);

void BM_DeserializeGameData(benchmark::State& state) {
    Once();
    const std::string xml = SerializerHelper::Serialize(GameData::Instance());
    for (auto _ : state) benchmark::DoNotOptimize(SerializerHelper::Deserialize<GameData>(xml));
}
BENCHMARK(BM_DeserializeGameData)->Unit(benchmark::kMicrosecond);

// The flush after the stores: JSON of every preference, temporary file, fsync, rename,
// fsync of the folder. Disk-bound; the figure depends on the file system under the
// build folder.
void BM_FlushPreferences(benchmark::State& state) {
    Once();
    for (auto _ : state) {
        engine::PlayerPrefs::SetInt("LaunchCount", static_cast<int>(state.iterations()));
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_FlushPreferences)->Unit(benchmark::kMicrosecond);

// The whole pause path: three stores and the flush.
void BM_StoreAllAndFlush(benchmark::State& state) {
    Once();
    for (auto _ : state) {
        Setup::StoreAll();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_StoreAllAndFlush)->Unit(benchmark::kMicrosecond);

// A game of 100,000 steps (far past any real one), at the save point and at the next
// start: the journal is cut to its newest GameData::MaxStoredSteps steps by the store,
// so the file stays a few MB, far below the 64 MiB the reader takes.
void FillLongGame() {
    GameData& g = GameData::Instance();
    FillFullGame(g);
    g.stepActions->clear();
    for (int i = 0; i < 100000; ++i) {
        StepAction a;
        a.To = -1;
        a.CardCount = 1;
        a.IsResetWashedList = i % 25 == 24;
        g.stepActions->push_back(a);
    }
    g.steps = 100000;
}

struct LongGame {
    LongGame() {
        Once();
        folder = std::filesystem::path(CARDMERE_BINARY_DIR) / "bench-records-long";
        std::filesystem::remove_all(folder);
        engine::DataFolder::Set(folder);
        FillLongGame();
        Setup::StoreAll();
        engine::PlayerPrefs::Save();
    }
    std::filesystem::path folder;
};
LongGame& Long() {
    static LongGame l;
    return l;
}

void BM_LongGameStoreAndFlush(benchmark::State& state) {
    Long();
    for (auto _ : state) {
        state.PauseTiming();
        FillLongGame();
        state.ResumeTiming();
        Setup::StoreAll();
        if (!engine::PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
    state.counters["stored_steps"] = static_cast<double>(GameData::Instance().stepActions->size());
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(engine::PlayerPrefs::FilePath())) / 1e6;
}
BENCHMARK(BM_LongGameStoreAndFlush)->Unit(benchmark::kMillisecond);

// What a start does: read the file, then the three records.
void BM_LongGameLoad(benchmark::State& state) {
    Long();
    for (auto _ : state) {
        engine::PlayerPrefs::Reload();
        GameData::ResetInstance();
        PlayerData::ResetInstance();
        CommonSetting::ResetInstance();
        benchmark::DoNotOptimize(GameData::Instance().stepActions->size());
        benchmark::DoNotOptimize(PlayerData::Instance().OneCardPlayCounts);
        benchmark::DoNotOptimize(CommonSetting::Instance().LaunchCount);
    }
    if (GameData::Instance().stepActions->size() != GameData::MaxStoredSteps || GameData::Instance().steps != 100000)
        state.SkipWithError("the long game did not load");
}
BENCHMARK(BM_LongGameLoad)->Unit(benchmark::kMillisecond);
}
