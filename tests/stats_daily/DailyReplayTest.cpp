// The daily deal of fixed dates is winnable: the solver wins it and its solution, played
// in the real game by drags and taps, ends in the win dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/GameData.h"
#include "solver/Solver.h"
#include "stats/DailyDeal.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// One booted game on the given deal, alive as long as the object. PlayDaily returns early when an
// ASSERT fails, and the destructor still ends session and application, so nothing of the game is
// left running.
struct Game {
    std::unique_ptr<app::HeadlessSession> session;
    fs::path dir;

    Game(const std::string& deal, int draw, const std::string& tag) {
        // The process id and the tag keep the folders of parallel runs and of different deals
        // apart.
        dir = fs::path(::testing::TempDir()) / ("cardmere_daily_" + std::to_string(::getpid()) + "_" + tag);
        fs::remove_all(dir);
        app::Options o;
        o.dataDir = dir.string();
        o.seed = 1;
        o.deal = deal;
        o.hasDeal = true;
        std::string error;
        EXPECT_TRUE(app::App::Boot(o, error)) << error;
        session = std::make_unique<app::HeadlessSession>(o);
        // Both modes go in after Boot and before Start, so that they are in place when the session
        // begins to run.
        GameData::Instance().cardMode = draw;
        GameData::Instance().scoreMode = 2;
        session->Start();
        Run("step 1.5");
    }
    ~Game() {
        session.reset();
        app::App::Shutdown();
        fs::remove_all(dir);
    }
    json Run(const std::string& line) { return json::parse(session->Execute(line)); }
};

// Turns a pile code of the solver's moves into a pile of the state: -2 stock, -1 waste, 0 to 6
// columns, 7 to 10 foundations, so 9 gives foundations[2]. The result refers into `state`, which
// has to outlive it.
const json& Pile(const json& state, int code) {
    if (code == -2) return state["stock"];
    if (code == -1) return state["waste"];
    if (code <= 6) return state["columns"][code];
    return state["foundations"][code - 7];
}

bool HasDialog(const json& state, const std::string& name) {
    for (auto& d : state["dialogs"]) if (d == name) return true;
    for (auto& d : state["requestedDialogs"]) if (d == name) return true;
    return false;
}

// The top card of `from` dragged until it rests over pile `to`.
void Drag(Game& g, const json& state, int from, int to) {
    const json& top = Pile(state, from).back();
    const float x0 = top["x"].get<float>(), y0 = top["y"].get<float>();
    // Column 3 gives x = -163 + 258 = 95 and foundation 8 gives 142 + 70 = 212. `to` has to be 0
    // to 10, as -1 and -2 would be reckoned as columns.
    const float x1 = to <= 6 ? -163.0f + 86.0f * to : 142.0f + 70.0f * (to - 7);
    const float y1 = to <= 6 ? 0.0f : 179.0f;
    g.Run("down " + std::to_string(x0) + " " + std::to_string(y0));
    g.Run("step 0.017 1");
    for (int i = 1; i <= 6; ++i) {
        const float t = i / 6.0f;
        // The sixth move has t = 1 and so already lies on the point of the release.
        g.Run("move " + std::to_string(x0 + (x1 - x0) * t) + " " + std::to_string(y0 + (y1 - y0) * t));
        g.Run("step 0.017 1");
    }
    g.Run("up " + std::to_string(x1) + " " + std::to_string(y1));
    g.Run("step 0.4");
}

void PlayDaily(CivilDate date, int draw) {
    SCOPED_TRACE(date.ToString() + " draw " + std::to_string(draw));
    const auto deal = DailyDeal::DealFor(date, draw);
    ASSERT_TRUE(deal);
    // The solver and the game get the same text, so the moves found fit the table that is played.
    const std::string text = PokerCardsForRestart::JoinList(*deal);
    const solver::DealParse parsed = solver::ParseDeal(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    solver::SolveOptions options;
    options.draw = draw;
    options.maxNodes = 2'000'000;
    const solver::SolveResult result = solver::Solve(parsed.deal, options);
    ASSERT_EQ(result.verdict, solver::Verdict::Winnable);

    Game g(text, draw, date.ToString() + "_" + std::to_string(draw));
    for (size_t i = 0; i < result.moves.size(); ++i) {
        const solver::SolutionMove& m = result.moves[i];
        const json before = g.Run("state");
        ASSERT_FALSE(HasDialog(before, "GameOverPop")) << "game over before move " << i;
        const size_t journal = before["journal"].size();
        if (m.kind == solver::MoveKind::Draw) {
            const json& card = before["stock"].back();
            g.Run("tap " + card["suit"].get<std::string>() + std::to_string(card["number"].get<int>()));
            g.Run("step 0.3");
        } else if (m.kind == solver::MoveKind::Recycle) {
            g.Run("tap btnResetBackCards");
            // The wait grows with the waste: 24 cards give 0.1 * 26 + 0.3 = 2.9 seconds.
            g.Run("step " + std::to_string(0.1 * (before["waste"].size() + 2) + 0.3));
        } else {
            Drag(g, before, m.from, m.to);
        }
        // A move that is taken adds one journal entry, so an unchanged length means a refusal.
        ASSERT_EQ(g.Run("state")["journal"].size(), journal + 1) << "the game refused move " << i << " " << m.Text();
    }
    g.Run("step 2");
    const json end = g.Run("state");
    for (auto& f : end["foundations"]) EXPECT_EQ(f.size(), 13u);
    EXPECT_TRUE(HasDialog(end, "WinPop"));
}

TEST(DailyReplay, FixedDatesGiveWinnableDealsInBothModes) {
    for (const CivilDate d : {*CivilDate::FromParts(2026, 12, 25), *CivilDate::FromParts(2027, 1, 1)})
        for (int draw : {1, 3}) {
            PlayDaily(d, draw);
            // A failed ASSERT leaves PlayDaily but not this test, so the loop has to be stopped
            // here.
            if (::testing::Test::HasFatalFailure()) return;
        }
}

} // namespace
