// The game headless on a real data folder: what the player sees after a damaged start
// or a failed save, what the protocol answers, and counters at their limits.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/GameData.h"
#include "data/RecordStore.h"
#include "data/StoreNotice.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

class StoreEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("cardmere_store_e2e_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        StoreNotice::Clear();
    }
    void TearDown() override {
        Stop();
        fs::remove_all(dir);
    }
    // A start of the game on the folder: the home page, or the table of a scene.
    void Start(const std::string& scene = "") {
        app::Options o;
        o.dataDir = dir.string();
        o.seed = 11;
        o.scene = scene;
        std::string error;
        ASSERT_TRUE(app::App::Boot(o, error)) << error;
        session = std::make_unique<app::HeadlessSession>(o);
        session->Start();
        Run("step 1.5");
    }
    void Stop() {
        if (!session) return;
        session.reset();
        app::App::Shutdown();
    }
    json Run(const std::string& line) { return json::parse(session->Execute(line)); }
    std::string AlertText() {
        json desc = Run("node AlertPanel/title/desc");
        return desc.value("ok", false) ? desc["text"].get<std::string>() : "";
    }
    fs::path Prefs() const { return dir / "prefs.json"; }

    fs::path dir;
    std::unique_ptr<app::HeadlessSession> session;
};

// A file damaged between two runs is restored from its backup, and the player is told
// once, in the game's alert.
TEST_F(StoreEndToEnd, ADamagedFileIsRestoredAndThePlayerToldOnce) {
    Start("playScene");
    Run("down -324 -80");
    Run("up -324 -80");
    Run("step 0.5");
    ASSERT_TRUE(Run("pause")["ok"]);
    const int steps = Run("state")["steps"];
    ASSERT_EQ(steps, 1);
    Stop();
    const auto size = fs::file_size(Prefs());
    fs::resize_file(Prefs(), size / 2);

    Start();
    EXPECT_EQ(AlertText(), StoreNotice::RestoredText);
    session->Backend().Screenshot((dir / "restored.png").string(), nullptr);
    ASSERT_TRUE(Run("tap AlertPanel/title/btnPlay")["ok"]);
    Run("step 0.5");
    EXPECT_EQ(AlertText(), "");
    EXPECT_TRUE(Run("node btnContinue")["active"]) << "the saved game is there to continue";
    EXPECT_TRUE(Run("pause")["ok"]) << "a save point writes the file whole again";
    Stop();
    Start();
    EXPECT_EQ(AlertText(), "") << "told once";
    Stop();

    // Both copies unreadable: the records start afresh, and the player hears of it.
    std::ofstream(Prefs(), std::ios::trunc) << "damaged";
    std::ofstream(dir / "prefs.json.bak", std::ios::trunc) << "damaged";
    Start();
    EXPECT_EQ(AlertText(), std::string(StoreNotice::ResetText) + "settings, the saved game and statistics.");
    EXPECT_FALSE(Run("node btnContinue")["active"]);
}

// A save that cannot be written is no ok: the pause says so, the player sees a short
// notice once per run of failures, and the next good save writes what was kept.
TEST_F(StoreEndToEnd, FailedSavesAreReportedAndRetried) {
    Start("playScene");
    ASSERT_EQ(Run("pause")["saved"], true);
    Run("resume");
    fs::remove(Prefs());
    fs::create_directories(Prefs() / "in the way");
    Run("down -324 -80");
    Run("up -324 -80");
    Run("step 0.5");

    json a = Run("pause");
    EXPECT_FALSE(a["ok"]);
    EXPECT_EQ(a["saved"], false);
    EXPECT_NE(a["error"].get<std::string>().find("could not be saved"), std::string::npos) << a.dump();
    Run("resume");
    Run("step 0.5");
    EXPECT_EQ(AlertText(), StoreNotice::SaveFailedText);
    session->Backend().Screenshot((dir / "savefailed.png").string(), nullptr);
    json state = Run("state");
    EXPECT_EQ(state["storage"]["saved"], false);
    EXPECT_EQ(state["storage"]["failedSaves"], 1);
    ASSERT_TRUE(Run("tap AlertPanel/title/btnPlay")["ok"]);
    Run("step 0.5");
    EXPECT_FALSE(Run("pause")["ok"]);
    Run("resume");
    Run("step 0.5");
    EXPECT_EQ(AlertText(), "") << "once per run of failures";

    fs::remove_all(Prefs());
    EXPECT_EQ(Run("pause")["saved"], true);
    Run("resume");
    EXPECT_EQ(Run("state")["storage"]["saved"], true);
    Stop();
    engine::PlayerPrefs::Reload();
    const auto game = RecordStore::Decode<GameData>(engine::PlayerPrefs::GetString("GameData"), nullptr);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->steps, 1) << "the draw made while saves failed was kept";
}

// A stored game with counters at the 32-bit limit: the undo button neither wraps the
// move counter nor the Vegas passes (the sanitizer build stops on signed overflow).
TEST_F(StoreEndToEnd, UndoOnCountersAtTheLimit) {
    Start("playScene");
    Run("down -324 -80");
    Run("up -324 -80");
    Run("step 0.5");
    ASSERT_TRUE(Run("pause")["ok"]);
    Stop();

    engine::PlayerPrefs::Reload();
    auto game = RecordStore::Decode<GameData>(engine::PlayerPrefs::GetString("GameData"), nullptr);
    ASSERT_TRUE(game);
    game->steps = INT_MAX;
    game->flipCardCount = INT_MAX;
    game->scoreMode = 3;
    game->score = INT_MAX;
    StepAction recycle;
    recycle.IsResetWashedList = true;
    game->stepActions->push_back(recycle);
    RecordStore::Store("GameData", *game);
    ASSERT_TRUE(engine::PlayerPrefs::Save());

    Start("playScene");
    ASSERT_EQ(Run("state")["steps"], INT_MAX);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Run("tap btnUndo")["ok"]);
        Run("step 0.5");
    }
    json s = Run("state");
    EXPECT_EQ(s["steps"], INT_MAX) << "the counter stops at the limit";
    EXPECT_EQ(s["flipCardCount"], 4) << "passes read back as at most 3, one given back";
    EXPECT_EQ(s["journal"].size(), 0u);
    EXPECT_LE(s["score"].get<int64_t>(), 1'000'000'000);
}

} // namespace
