// Whole journeys through the real screens of the headless application: the home page,
// the mode dialog, the table and the dialogs, driven by the line protocol's taps.
//
// Known deals: a deal record is put in place (PrepareDealFromText, as `--deal` does)
// just before the mode dialog's play button, so the new game it starts deals that
// record instead of a shuffle; the game is still started, counted and played through
// the real screens. The ad stand-ins answer "no fill", so no creative covers a button.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppJourney.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"
#include "table/GamePage.h"
#include "table/TableState.h"
#include "table/values/PokerCardsForRestart.h"

#include "KnownDeals.h"

namespace dialogtest {
namespace {

using namespace testsupport;  // the known deals

namespace fs = std::filesystem;
using nlohmann::json;

class Journey : public testsupport::AppJourney {
protected:
    void SetUp() override {
        // The records are process-wide: each journey starts from a new installation.
        PrepareFolder("cardmere_dialogs_");
        engine::Application::openURLRecorder = [this](const std::string& url) { opened.push_back(url); };
        options.seed = 3;
        StartApp("0.5");
    }
    // A tap, then time for flights, turns and dialogs opening.
    void Tap(const std::string& path) {
        Run("tap " + path);
        Run("step 0.35");
    }
    std::string Text(const std::string& path) { return Run("node " + path).value("text", "<none>"); }
    bool Exists(const std::string& path) {
        return json::parse(session->Execute("node " + path)).value("ok", false);
    }
    json State() { return Run("state"); }

    // From the home page: the mode dialog, draw one and standard scoring, `deal` in
    // place, play; the deal is over when this returns.
    void NewGameFromHome(const Record& deal) {
        Tap("HomePage/btnMenu");
        ASSERT_TRUE(Exists("ModeSelectPop"));
        Tap("ModeSelectPop/panel/draw1");
        Tap("ModeSelectPop/panel/scoremode/score1");
        std::string error;
        ASSERT_TRUE(PrepareDealFromText(PokerCardsForRestart::JoinList(deal), error)) << error;
        Tap("ModeSelectPop/panel/btnPlay");
        Run("step 1.5");
        ASSERT_TRUE(Exists("GamePage"));
    }
    // Every pile as "KS#"-style names, bottom first.
    static std::vector<std::vector<std::string>> Piles(const json& s) {
        std::vector<std::vector<std::string>> out;
        auto add = [&](const json& pile) {
            std::vector<std::string> names;
            for (auto& c : pile)
                names.push_back(std::to_string(c["number"].get<int>()) + c["suit"].get<std::string>() +
                                (c["faceUp"].get<bool>() ? "" : "#"));
            out.push_back(names);
        };
        add(s["stock"]);
        add(s["waste"]);
        for (auto& col : s["columns"]) add(col);
        for (auto& f : s["foundations"]) add(f);
        return out;
    }

    std::vector<std::string> opened;  // URLs handed to the system
};


TEST_F(Journey, ANewGameWonAndBackHomeWithTheStatisticsUpdated) {
    const Record deal = EasyDeal();
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(deal));
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 1);

    const int foundationOf[4] = {0, 1, 2, 3};  // spades, hearts, clubs, diamonds
    auto toFoundation = [&](const PokerCardsForRestart& c) {
        Tap(CardName(c));  // picks it up
        Tap("cardCollection_" + std::to_string(foundationOf[static_cast<int>(c.CardSuit)]));
    };
    // The stock, drawn one by one, each card straight up.
    for (int e = 23; e >= 0; --e) {
        Tap(CardName(deal[e]));  // the stock's top card: a draw
        toFoundation(deal[e]);
    }
    // The columns, each from its top down.
    for (int c = 6; c >= 0; --c)
        for (int row = c; row >= 0; --row) toFoundation(deal[EntryOf(row, c)]);
    json s = State();
    for (auto& f : s["foundations"]) ASSERT_EQ(f.size(), 13u) << s.dump();
    // 52 cards up at 10 each and 21 turned up at 5 each.
    EXPECT_EQ(s["score"], 625);
    EXPECT_FALSE(Exists("WinPop"));  // 1.5 s after the last card
    Run("step 1.6");
    ASSERT_TRUE(Exists("WinPop"));
    Run("step 0.5");

    // The time bonus for the clock as the dialog showed it.
    const std::string shown = Text("WinPop/panel/TimeText");
    ASSERT_EQ(shown.size(), 8u) << shown;
    const int seconds = std::stoi(shown.substr(0, 2)) * 3600 + std::stoi(shown.substr(3, 2)) * 60 + std::stoi(shown.substr(6, 2));
    ASSERT_GT(seconds, 0);
    const int score = 625 + 700000 / seconds;
    EXPECT_EQ(Text("WinPop/panel/ScoreText"), std::to_string(score));
    EXPECT_TRUE(Run("node WinPop/panel/NewScore")["active"].get<bool>());
    const PlayerData& player = PlayerData::Instance();
    EXPECT_EQ(player.OneCardWonCounts, 1);
    EXPECT_EQ(player.OneCardStandardHighScore, score);
    EXPECT_EQ(CommonSetting::Instance().WinCount, 1);
    EXPECT_FALSE(Exists("RatePop"));

    Tap("WinPop/panel/btnContinue");
    Run("step 0.5");
    ASSERT_TRUE(Exists("HomePage"));
    EXPECT_FALSE(Exists("GamePage"));
    EXPECT_EQ(Text("HomePage/statistics/wongameText"), "1");
    EXPECT_EQ(Text("HomePage/statistics/playgameText"), "1");
    EXPECT_EQ(Text("HomePage/statistics/standardText"), std::to_string(score));
    EXPECT_EQ(Text("HomePage/statistics/winpercentText"), "100<size=40>%</size>");
    // A won game is not offered to continue.
    EXPECT_FALSE(Run("node HomePage/btnContinue")["active"].get<bool>());

    // The board's reset clears it at once.
    Tap("HomePage/statistics/btnReset");
    ASSERT_TRUE(Exists("ResetPop"));
    Tap("ResetPop/statistics/btnOk");
    EXPECT_FALSE(Exists("ResetPop"));
    EXPECT_EQ(Text("HomePage/statistics/wongameText"), "0");
    EXPECT_EQ(Text("HomePage/statistics/playgameText"), "0");
    EXPECT_EQ(Text("HomePage/statistics/standardText"), "0");
    EXPECT_EQ(Text("HomePage/statistics/vegasText"), "$-52");

    // Rating from the home page: the store page, and the dialog goes.
    Tap("HomePage/btnRate");
    ASSERT_TRUE(Exists("RatePop"));
    Tap("RatePop/panel/btnOk");
    EXPECT_FALSE(Exists("RatePop"));
    EXPECT_TRUE(CommonSetting::Instance().IsRated);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("market://details?id=", 0), 0u) << opened[0];
}

TEST_F(Journey, GameOverThenReplayDealsTheSameOrderAgain) {
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(DeadDeal()));
    const json first = State();
    for (int i = 0; i < 24; ++i) {
        // On the stock (its cards lie 0 to 12 units left of its place).
        Run("down -318 -80");
        Run("step 0.02");
        Run("up -318 -80");
        Run("step 0.3");
    }
    json s = State();
    // The last draw found nothing to do.
    ASSERT_TRUE(Exists("GameOverPop")) << s["dialogs"].dump();
    EXPECT_FALSE(GameData::Instance().IsContinue);
    Run("step 0.5");
    Tap("GameOverPop/panel/btnReplay");
    Run("step 1.5");
    ASSERT_TRUE(Exists("GamePage"));
    EXPECT_FALSE(Exists("GameOverPop"));
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 2);
    s = State();
    EXPECT_EQ(Piles(s), Piles(first));
    EXPECT_EQ(s["steps"], 0);
    EXPECT_EQ(s["stateName"], "Playing");
}

// Waits for the page to store and rebuild the table (GameDataSave, GameDataGet).
TEST_F(Journey, PauseSaveAndExitThenContinueTheSameTable) {
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(EasyDeal()));
    // A few moves: two draws, the ace of spades up, the ace of clubs up.
    Tap("Spade1");
    Tap("Spade1");
    Tap("cardCollection_0");
    Tap("Spade2");
    Tap("Club1");
    Tap("cardCollection_2");
    const json before = State();
    ASSERT_EQ(before["foundations"][2].size(), 1u);

    Tap("Canvas/GamePage/btnPause");
    ASSERT_TRUE(Exists("PausePop"));
    Tap("PausePop/panel/btnSave");
    Run("step 0.5");
    ASSERT_TRUE(Exists("HomePage"));
    ASSERT_TRUE(Run("node HomePage/btnContinue")["active"].get<bool>());

    Tap("HomePage/btnContinue");
    Run("step 0.5");
    ASSERT_TRUE(Exists("GamePage"));
    const json after = State();
    EXPECT_EQ(Piles(after), Piles(before));
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(after["steps"], before["steps"]);
    EXPECT_EQ(after["journal"], before["journal"]);
    // Continuing does not count another game.
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 1);
}

} // namespace
} // namespace dialogtest
