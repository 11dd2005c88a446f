// Whole games through the real screens of the headless application, read back from the
// game history: a win, a loss and a game given up enter it once each; a game continued
// after the application closed is one game; a win undone and won again is one win; the
// daily deal's result goes in, and replaying it counts its day once. Then pictures of the
// cascade and the win dialog at 800 x 480 and 1920 x 1080.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AppJourney.h"
#include "KnownDeals.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/sdk/StandInSettings.h"
#include "solver/Solver.h"
#include "stats/DailyDeal.h"
#include "stats/GameHistory.h"
#include "stats/HistoryStats.h"
#include "table/GamePage.h"
#include "table/TableState.h"
#include "table/values/PokerCardsForRestart.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace testsupport;  // the known deals

// The easy deal's 52 cards in the order they go up: each stock card drawn and put up,
// then the columns from their tops.
std::vector<PokerCardsForRestart> EasyOrder(const Record& deal) {
    std::vector<PokerCardsForRestart> order;
    for (int e = 23; e >= 0; --e) order.push_back(deal[e]);
    for (int c = 6; c >= 0; --c)
        for (int row = c; row >= 0; --row) order.push_back(deal[EntryOf(row, c)]);
    return order;
}

class HistoryJourney : public testsupport::AppJourney {
protected:
    void SetUp() override {
        PrepareFolder("cardmere_history_");
        options.seed = 3;
        now = *DateTime::FromParts(2026, 12, 25, 18, 30, 0, 0, DateTimeKind::Local, 60);
        GameHistory::Clock = [this] { return now; };
        Launch();
    }
    void TearDown() override {
        AppJourney::TearDown();
        GameHistory::ResetInstance();
        GameHistory::Clock = nullptr;
    }
    // A start of the application on the data folder, to its home page.
    void Launch() {
        GameHistory::ResetInstance();
        StartApp("0.5");
    }
    // The application sent to the background (everything stored) and ended.
    void Close() {
        Run("pause");
        session.reset();
        app::App::Shutdown();
    }
    void Tap(const std::string& path) {
        Run("tap " + path);
        Run("step 0.35");
    }
    bool Exists(const std::string& path) { return json::parse(session->Execute("node " + path)).value("ok", false); }
    std::string Text(const std::string& path) { return Run("node " + path).value("text", "<none>"); }

    // From the mode dialog (already open): draw one, standard scoring, `deal`, play.
    void PlayFromModeDialog(const Record& deal) {
        ASSERT_TRUE(Exists("ModeSelectPop"));
        Tap("ModeSelectPop/panel/draw1");
        Tap("ModeSelectPop/panel/scoremode/score1");
        std::string error;
        ASSERT_TRUE(PrepareDealFromText(PokerCardsForRestart::JoinList(deal), error)) << error;
        Tap("ModeSelectPop/panel/btnPlay");
        Run("step 1.5");
        ASSERT_TRUE(Exists("GamePage"));
    }
    void NewGameFromHome(const Record& deal) {
        Tap("HomePage/btnMenu");
        PlayFromModeDialog(deal);
    }
    // Cards [from, to) of the easy deal's order up; a stock card is drawn first.
    void PutUp(const Record& deal, size_t from, size_t to) {
        const auto order = EasyOrder(deal);
        for (size_t i = from; i < to && i < order.size(); ++i) {
            if (i < 24) Tap(CardName(order[i]));  // the stock's top: a draw
            Tap(CardName(order[i]));
            Tap("cardCollection_" + std::to_string(static_cast<int>(order[i].CardSuit)));
        }
    }
    static const std::vector<HistoryEntry>& Games() { return GameHistory::Instance().Games; }

    DateTime now;
};

TEST_F(HistoryJourney, AWinALossAndAGameGivenUpEnterTheHistoryOnceEach) {
    const Record easy = EasyDeal();
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(easy));
    EXPECT_TRUE(Games().empty());
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 0, 52));
    Run("step 1.6");
    ASSERT_TRUE(Exists("WinPop"));
    Run("step 0.5");
    ASSERT_EQ(Games().size(), 1u);
    const HistoryEntry won = Games()[0];
    EXPECT_EQ(won.Result, GameResult::Won);
    EXPECT_EQ(won.CardMode, 1);
    EXPECT_EQ(won.ScoreMode, 2);
    // What the dialog shows is what went in.
    EXPECT_EQ(Text("WinPop/panel/MovesText"), std::to_string(won.Moves));
    EXPECT_EQ(won.Moves, 24 + 52);
    EXPECT_EQ(Text("WinPop/panel/ScoreText"), std::to_string(won.Score));
    EXPECT_EQ(Text("WinPop/panel/TimeText"), GamePage::ClockText(won.Seconds));
    EXPECT_EQ(Text("WinPop/panel/MarksText"), "") << "a first win beats nothing";

    // A loss: every stock card drawn, nothing to do.
    Tap("WinPop/panel/btnNewGame");
    ASSERT_NO_FATAL_FAILURE(PlayFromModeDialog(DeadDeal()));
    for (int i = 0; i < 24; ++i) {
        Run("down -318 -80");
        Run("step 0.02");
        Run("up -318 -80");
        Run("step 0.3");
    }
    ASSERT_TRUE(Exists("GameOverPop"));
    ASSERT_EQ(Games().size(), 2u);
    EXPECT_EQ(Games()[1].Result, GameResult::Lost);
    EXPECT_EQ(Games()[1].Moves, 24);
    // Back to the table and a try with undo: still the one loss.
    Tap("GameOverPop/panel/btnContinue");
    Tap("btnUndo");
    EXPECT_EQ(Games().size(), 2u);

    // A game given up: two moves, then a new game from the pause dialog.
    Tap("Canvas/GamePage/btnPause");
    Tap("PausePop/panel/btnNewGame");
    Tap("NewGamePop/statistics/btnOk");
    ASSERT_NO_FATAL_FAILURE(PlayFromModeDialog(easy));
    ASSERT_EQ(Games().size(), 2u) << "the last game was entered already";
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 0, 1));
    Tap("Canvas/GamePage/btnPause");
    Tap("PausePop/panel/btnNewGame");
    Tap("NewGamePop/statistics/btnOk");
    ASSERT_NO_FATAL_FAILURE(PlayFromModeDialog(DeadDeal()));
    ASSERT_EQ(Games().size(), 3u);
    EXPECT_EQ(Games()[2].Result, GameResult::Abandoned);
    EXPECT_EQ(Games()[2].Moves, 2);
    // A new table with no card moved is not a game yet.
    EXPECT_FALSE(GameHistory::Instance().InGame());
    // Stored, and read back by the next start.
    Close();
    Launch();
    ASSERT_EQ(Games().size(), 3u);
    EXPECT_EQ(Games()[0].Id, won.Id);
}

TEST_F(HistoryJourney, AGameContinuedAfterTheApplicationClosedCountsOnce) {
    const Record easy = EasyDeal();
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(easy));
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 0, 10));
    EXPECT_TRUE(GameHistory::Instance().InGame());
    Close();
    Launch();
    EXPECT_TRUE(GameHistory::Instance().InGame());
    EXPECT_TRUE(Games().empty());
    Tap("HomePage/btnContinue");
    Run("step 0.5");
    ASSERT_TRUE(Exists("GamePage"));
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 10, 52));
    Run("step 1.6");
    ASSERT_TRUE(Exists("WinPop"));
    Run("step 0.2");
    ASSERT_EQ(Games().size(), 1u);
    EXPECT_EQ(Games()[0].Result, GameResult::Won);
    EXPECT_EQ(Games()[0].Moves, 24 + 52);
}

TEST_F(HistoryJourney, AWinUndoneAndWonAgainIsOneWin) {
    const Record easy = EasyDeal();
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(easy));
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 0, 51));
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 51, 52));  // the win; the cards start to fly
    Tap("btnUndo");                                 // the toolbar still answers
    EXPECT_FALSE(Exists("WinPop"));
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 51, 52));   // won again
    Run("step 3");
    ASSERT_TRUE(Exists("WinPop"));
    ASSERT_EQ(Games().size(), 1u);
    EXPECT_EQ(Games()[0].Result, GameResult::Won);
    EXPECT_EQ(HistoryStats::FiguresFor(Games(), 1).wins, 1);
}


// The daily deal's solution played by drags and taps (the solver finds it).
class DailyJourney : public HistoryJourney {
protected:
    const json& Pile(const json& state, int code) {
        if (code == -2) return state["stock"];
        if (code == -1) return state["waste"];
        if (code <= 6) return state["columns"][code];
        return state["foundations"][code - 7];
    }
    void Drag(const json& state, int from, int to) {
        const json& top = Pile(state, from).back();
        const float x0 = top["x"].get<float>(), y0 = top["y"].get<float>();
        const float x1 = to <= 6 ? -163.0f + 86.0f * to : 142.0f + 70.0f * (to - 7);
        const float y1 = to <= 6 ? 0.0f : 179.0f;
        Run("down " + std::to_string(x0) + " " + std::to_string(y0));
        Run("step 0.017 1");
        for (int i = 1; i <= 6; ++i) {
            const float t = i / 6.0f;
            Run("move " + std::to_string(x0 + (x1 - x0) * t) + " " + std::to_string(y0 + (y1 - y0) * t));
            Run("step 0.017 1");
        }
        Run("up " + std::to_string(x1) + " " + std::to_string(y1));
        Run("step 0.4");
    }
    void PlayToTheWin(int draw) {
        const std::string text = PokerCardsForRestart::JoinList(GameData::Instance().PokerCardsListForRestart);
        const solver::DealParse parsed = solver::ParseDeal(text);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        solver::SolveOptions o;
        o.draw = draw;
        o.maxNodes = 2'000'000;
        const solver::SolveResult result = solver::Solve(parsed.deal, o);
        ASSERT_EQ(result.verdict, solver::Verdict::Winnable);
        for (size_t i = 0; i < result.moves.size(); ++i) {
            const solver::SolutionMove& m = result.moves[i];
            const json before = Run("state");
            const size_t journal = before["journal"].size();
            if (m.kind == solver::MoveKind::Draw) {
                const json& card = before["stock"].back();
                Run("tap " + card["suit"].get<std::string>() + std::to_string(card["number"].get<int>()));
                Run("step 0.3");
            } else if (m.kind == solver::MoveKind::Recycle) {
                Run("tap btnResetBackCards");
                Run("step " + std::to_string(0.1 * (before["waste"].size() + 2) + 0.3));
            } else {
                Drag(before, m.from, m.to);
            }
            ASSERT_EQ(Run("state")["journal"].size(), journal + 1) << "move " << i << " " << m.Text();
        }
        Run("step 2");
        ASSERT_TRUE(Exists("WinPop"));
    }
};

TEST_F(DailyJourney, TheDailyDealsResultGoesInAndItsReplayCountsTheDayOnce) {
    Tap("HomePage/daily/btnDaily1");
    Run("step 1.5");
    ASSERT_TRUE(Exists("GamePage"));
    ASSERT_NO_FATAL_FAILURE(PlayToTheWin(1));
    ASSERT_EQ(Games().size(), 1u);
    EXPECT_EQ(Games()[0].Deal, DealKind::Daily);
    EXPECT_EQ(Games()[0].DailyDate, std::optional<std::string>("2026-12-25"));
    EXPECT_TRUE(Games()[0].Won());
    Tap("WinPop/panel/btnContinue");
    Run("step 0.5");
    EXPECT_EQ(Text("HomePage/daily/btnDaily1/text"), "Draw 1 \u2713");

    // Today's deal again: a second game of the same date, its day counted once.
    Tap("HomePage/daily/btnDaily1");
    Run("step 1.5");
    ASSERT_NO_FATAL_FAILURE(PlayToTheWin(1));
    ASSERT_EQ(Games().size(), 2u);
    EXPECT_EQ(Games()[1].Deal, DealKind::Daily);
    EXPECT_EQ(Games()[1].DailyDate, Games()[0].DailyDate);
    const auto days = HistoryStats::DailyDaysWon(Games());
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(HistoryStats::DailyStreak(days, DailyDeal::Today()).current, 1);
}

// Pictures of the cascade (a strip of frames) and of the win dialog after a win that
// beat the earlier best time and streak.
class CelebrationPictures : public HistoryJourney, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        options.width = GetParam().first;
        options.height = GetParam().second;
        HistoryJourney::SetUp();
    }
    std::string Shot(const std::string& name) {
        const fs::path dir = fs::path(CARDMERE_BINARY_DIR) / "celebration-screenshots";
        fs::create_directories(dir);
        const std::string file =
            (dir / (name + "_" + std::to_string(options.width) + "x" + std::to_string(options.height) + ".png")).string();
        Run("screenshot " + file);
        EXPECT_TRUE(fs::exists(file)) << file;
        return file;
    }
};

TEST_P(CelebrationPictures, TheCascadeInFramesAndTheWinDialog) {
    GameHistory& h = GameHistory::Instance();
    for (int seconds : {400, 300}) {
        HistoryEntry e;
        e.Id = h.NextId++;
        e.Result = GameResult::Won;
        e.Seconds = seconds;
        h.Games.push_back(e);
    }
    const Record easy = EasyDeal();
    ASSERT_NO_FATAL_FAILURE(NewGameFromHome(easy));
    ASSERT_NO_FATAL_FAILURE(PutUp(easy, 0, 51));
    const auto last = EasyOrder(easy)[51];
    Tap(CardName(last));
    Run("tap cardCollection_" + std::to_string(static_cast<int>(last.CardSuit)));
    for (int frame = 1; frame <= 5; ++frame) {
        Run("step 0.25");
        Shot("cascade_" + std::to_string(frame));
    }
    Run("step 0.6");
    ASSERT_TRUE(Exists("WinPop"));
    Shot("windialog");
    EXPECT_EQ(Text("WinPop/panel/MarksText"), "New best time!   New best streak: 3");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CelebrationPictures,
                         ::testing::Values(std::make_pair(800, 480), std::make_pair(1920, 1080)),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });

} // namespace
