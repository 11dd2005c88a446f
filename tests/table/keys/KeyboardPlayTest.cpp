// The table played by the keyboard alone, in the real headless application: solver
// solutions of seeded deals played to the win dialog with `key` commands only, picking
// up / stepping / dropping / putting back, the table's shortcuts and the keys panel,
// and pictures of the focus frame (written to <build>/keyboard-screenshots/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SeededDeal.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "solver/Solver.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The pile a focus path names, by its node's name; -99 for anything else.
int PileOfPath(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    if (name == "washstoreage") return -2;
    if (name == "openstoreage") return -1;
    if (name.rfind("cardCollection_", 0) == 0) return 7 + std::stoi(name.substr(15));
    if (name.rfind("carddealPosition_", 0) == 0) return std::stoi(name.substr(17));
    return -99;
}

bool TopRow(int code) { return code < 0 || code >= 7; }
// Left to right along each row.
int RowPlace(int code) {
    if (code == -2) return 0;
    if (code == -1) return 1;
    if (code >= 7) return code - 5;
    return code;
}

const json& PileIn(const json& state, int code) {
    if (code == -2) return state["stock"];
    if (code == -1) return state["waste"];
    if (code <= 6) return state["columns"][code];
    return state["foundations"][code - 7];
}

bool HasDialog(const json& state, const std::string& name) {
    for (auto& d : state["dialogs"])
        if (d == name) return true;
    return false;
}

class KeyboardPlay : public ::testing::Test {
protected:
    void TearDown() override { Shut(); }
    void Shut() {
        session.reset();
        app::App::Shutdown();
        GameData::ResetInstance();
        PlayerData::ResetInstance();
        CommonSetting::ResetInstance();
        if (!dir.empty()) fs::remove_all(dir);
    }
    // The play scene straight away with `deal` (list form), draw mode `draw`, standard score.
    void Boot(const std::string& deal, int draw, int width = 1280, int height = 768) {
        Shut();
        dir = fs::path(::testing::TempDir()) /
              ("cardmere_tablekeys_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        app::Options o;
        o.dataDir = dir.string();
        o.seed = 5;
        o.deal = deal;
        o.hasDeal = !deal.empty();
        o.width = width;
        o.height = height;
        std::string error;
        ASSERT_TRUE(app::App::Boot(o, error)) << error;
        session = std::make_unique<app::HeadlessSession>(o);
        GameData::Instance().cardMode = draw;
        GameData::Instance().scoreMode = 2;
        session->Start();
        Run("step 2.5");
        ASSERT_TRUE(State()["ok"].get<bool>()) << "no table";
    }
    json Run(const std::string& line) {
        json a = json::parse(session->Execute(line));
        EXPECT_TRUE(a.value("ok", false)) << line << ": " << a.dump();
        return a;
    }
    json State() { return json::parse(session->Execute("state")); }
    void Key(const std::string& k, const char* wait = "step 0.02") {
        Run("key " + k);
        Run(wait);
    }
    std::string FocusPath() {
        const json a = Run("focus");
        return a["path"].is_string() ? a["path"].get<std::string>() : "";
    }
    int Focused() { return PileOfPath(FocusPath()); }
    void Shot(const std::string& name) {
        const auto out = fs::path(CARDMERE_BINARY_DIR) / "keyboard-screenshots";
        fs::create_directories(out);
        Run("screenshot " + (out / name).string());
    }

    // Arrow keys (and Tab to get onto the piles) until `code` has the focus; a column
    // ends with its whole face-up run framed.
    void FocusOn(int code) {
        for (int i = 0; i < 20 && Focused() == -99; ++i) Key("Tab");
        ASSERT_NE(Focused(), -99) << FocusPath();
        for (int i = 0; i < 30 && TopRow(Focused()) != TopRow(code); ++i) Key(TopRow(code) ? "Up" : "Down");
        ASSERT_EQ(TopRow(Focused()), TopRow(code)) << FocusPath();
        for (int i = 0; i < 10 && Focused() != code; ++i) Key(RowPlace(Focused()) < RowPlace(code) ? "Right" : "Left");
        ASSERT_EQ(Focused(), code) << FocusPath();
        // Arriving by Up/Down leaves a narrowed frame; Left then Right frames the whole run.
        if (!TopRow(code)) {
            Key(code > 0 ? "Left" : "Right");
            Key(code > 0 ? "Right" : "Left");
        }
    }
    // One move of a solution: focus the source, narrow a column to `count`, pick up,
    // step to the target, drop.
    void MoveByKeys(int from, int to, int count) {
        ASSERT_NO_FATAL_FAILURE(FocusOn(from));
        if (from >= 0 && from <= 6) {
            const json state = State();
            const json& column = PileIn(state, from);
            int run = 0;
            for (auto it = column.rbegin(); it != column.rend() && (*it)["faceUp"].get<bool>(); ++it) ++run;
            ASSERT_GE(run, count) << column.dump();
            for (int i = count; i < run; ++i) Key("Down");
        }
        Key("Return");
        ASSERT_FALSE(State()["held"].empty()) << "nothing picked up from " << from;
        for (int i = 0; i < 14 && Focused() != to; ++i) Key("Tab");
        ASSERT_EQ(Focused(), to) << "the place " << to << " is not offered";
        Key("Return", "step 0.3");
    }
    void PlaySolution(const solver::SolveResult& result, bool& autoUsed) {
        for (size_t i = 0; i < result.moves.size(); ++i) {
            const solver::SolutionMove& m = result.moves[i];
            const json before = State();
            ASSERT_FALSE(HasDialog(before, "GameOverPop")) << "move " << i;
            if (!autoUsed && before["autoCompleteHeight"].get<float>() >= 50) {
                // Offered: A plays the rest.
                Key("a", "step 4");
                autoUsed = true;
                return;
            }
            const size_t journal = before["journal"].size();
            if (m.kind == solver::MoveKind::Draw || m.kind == solver::MoveKind::Recycle) {
                ASSERT_NO_FATAL_FAILURE(FocusOn(-2));
                Key("Return", m.kind == solver::MoveKind::Draw ? "step 0.3" : "step 3");
            } else {
                ASSERT_NO_FATAL_FAILURE(MoveByKeys(m.from, m.to, m.count)) << "move " << i << " " << m.Text();
            }
            const json after = State();
            ASSERT_TRUE(after["held"].empty()) << "move " << i << " " << m.Text();
            ASSERT_EQ(after["journal"].size(), journal + 1) << "move " << i << " " << m.Text();
        }
    }
    void WinByKeys(int draw, bool& autoUsed) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            const solver::Deal deal = tools::SeededDeal(seed);
            solver::SolveOptions options;
            options.draw = draw;
            options.maxNodes = 2'000'000;
            const solver::SolveResult result = solver::Solve(deal, options);
            if (result.verdict != solver::Verdict::Winnable) continue;
            SCOPED_TRACE("seed " + std::to_string(seed) + " draw " + std::to_string(draw));
            ASSERT_NO_FATAL_FAILURE(Boot(solver::FormatDeal(deal), draw));
            ASSERT_NO_FATAL_FAILURE(PlaySolution(result, autoUsed));
            Run("step 2");
            const json end = State();
            for (auto& f : end["foundations"]) EXPECT_EQ(f.size(), 13u);
            EXPECT_TRUE(HasDialog(end, "WinPop")) << end["dialogs"].dump();
            return;
        }
        FAIL() << "no winnable seed";
    }

    fs::path dir;
    std::unique_ptr<app::HeadlessSession> session;
};

TEST_F(KeyboardPlay, SolvedDealsWonByKeysInBothDrawModes) {
    bool autoUsed = false;
    ASSERT_NO_FATAL_FAILURE(WinByKeys(1, autoUsed));
    ASSERT_NO_FATAL_FAILURE(WinByKeys(3, autoUsed));
    EXPECT_TRUE(autoUsed) << "auto-complete was never offered";
}

// Column 0 holds the King of hearts alone, column 1 the Queen of spades over the King of
// diamonds; the other tops are 2D, 10C, 6C, 3C, QH; the first card drawn is the Ace of clubs.
std::string SmallDeal() {
    std::string deal;
    // Entry 51 is dealt first (row 0 of column 0), then row 0 of columns 1..6, and so on.
    std::vector<std::string> e(52);
    std::vector<std::string> rest;
    const char* suits[] = {"Spade", "Heart", "Club", "Diamond"};
    std::map<std::string, bool> used;
    auto put = [&](int i, const std::string& c) { e[i] = c; used[c] = true; };
    put(51, "13|Heart");   // column 0, row 0
    put(44, "12|Spade");   // column 1, row 1 (row 0 takes 51..45)
    put(23, "1|Club");     // the stock's top: drawn first
    for (const char* s : suits)
        for (int n = 1; n <= 13; ++n) {
            const std::string c = std::to_string(n) + "|" + s;
            if (!used.count(c)) rest.push_back(c);
        }
    size_t k = 0;
    for (auto& x : e)
        if (x.empty()) x = rest[k++];
    for (size_t i = 0; i < e.size(); ++i) deal += (i ? "_" : "") + e[i];
    return deal;
}

TEST_F(KeyboardPlay, PickUpStepDropAndPutBack) {
    ASSERT_NO_FATAL_FAILURE(Boot(SmallDeal(), 1));
    // Column 1's Queen of spades onto column 0's King of hearts.
    ASSERT_NO_FATAL_FAILURE(FocusOn(1));
    Key("Return");
    json s = State();
    ASSERT_EQ(s["held"].size(), 1u);
    EXPECT_EQ(Focused(), 0) << "the first place offered";
    // Only column 0 and the Queen's own column are offered: Tab goes round the two.
    Key("Tab");
    EXPECT_EQ(Focused(), 1);
    Key("Tab");
    EXPECT_EQ(Focused(), 0);
    Shot("holding_over_target.png");
    // Escape puts it back: nothing recorded, no pause dialog.
    Key("Escape", "step 0.3");
    s = State();
    EXPECT_TRUE(s["held"].empty());
    EXPECT_TRUE(s["journal"].empty());
    EXPECT_FALSE(HasDialog(s, "PausePop"));
    EXPECT_EQ(s["columns"][1].back()["suit"], "Spade");
    EXPECT_EQ(Focused(), 1);
    // Again, dropped: the same record, score and flight as a drop, and the uncovered card turns up.
    Key("Return");
    Key("Return", "step 0.4");
    s = State();
    ASSERT_EQ(s["journal"].size(), 1u);
    EXPECT_EQ(s["journal"][0], "1_0_1_True_False");
    EXPECT_EQ(s["score"], 5);
    EXPECT_EQ(s["columns"][0].size(), 2u);
    EXPECT_TRUE(s["columns"][1].back()["faceUp"].get<bool>());
    EXPECT_EQ(Focused(), 0);

    // The stock draws on Enter; the waste's Ace then goes only to a foundation or back.
    ASSERT_NO_FATAL_FAILURE(FocusOn(-2));
    Key("Return", "step 0.3");
    s = State();
    ASSERT_EQ(s["waste"].size(), 1u);
    EXPECT_EQ(s["waste"][0]["number"], 1);
    ASSERT_NO_FATAL_FAILURE(FocusOn(-1));
    Key("Return");
    EXPECT_EQ(Focused(), 7);
    // The four empty foundations, the 2 of diamonds, its own pile, round again.
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        Key("Right");
        seen.push_back(Focused());
    }
    EXPECT_EQ(seen, (std::vector<int>{8, 9, 10, 2, -1, 7}));
    Key("Left");
    EXPECT_EQ(Focused(), -1);
    // Enter on its own pile puts it back too.
    Key("Return", "step 0.3");
    s = State();
    EXPECT_TRUE(s["held"].empty());
    EXPECT_EQ(s["waste"].size(), 1u);
    EXPECT_EQ(s["journal"].size(), 2u);

    // Nothing held: Escape is the back key.
    Key("Escape", "step 0.4");
    EXPECT_TRUE(HasDialog(State(), "PausePop"));
}

TEST_F(KeyboardPlay, ColumnDepthChoosesThePartAndItsPlaces) {
    ASSERT_NO_FATAL_FAILURE(Boot(SmallDeal(), 1));
    ASSERT_NO_FATAL_FAILURE(MoveByKeys(1, 0, 1));
    // Column 0 now holds K, Q: framed whole, then its Queen alone.
    ASSERT_NO_FATAL_FAILURE(FocusOn(0));
    Shot("frame_whole_run.png");
    Key("Down");
    Shot("frame_top_card.png");
    // Down again leaves the column for what lies below; Up comes back to the top card,
    // then takes the whole run, then goes to the top row.
    Key("Down");
    EXPECT_NE(Focused(), 0);
    ASSERT_NO_FATAL_FAILURE(FocusOn(0));
    Key("Up");
    EXPECT_TRUE(TopRow(Focused())) << FocusPath();
    // With only the Queen chosen: the press lifts the whole run, as a tap does, and the
    // Queen may go onto the King of diamonds turned up in column 1.
    ASSERT_NO_FATAL_FAILURE(FocusOn(0));
    Key("Down");
    Key("Return");
    EXPECT_EQ(State()["held"].size(), 2u);
    EXPECT_EQ(Focused(), 1);
    Key("Escape", "step 0.3");
    EXPECT_EQ(State()["columns"][0].size(), 2u);
    EXPECT_EQ(State()["journal"].size(), 1u);

    // Tab walks the piles in order, then the table's buttons, and comes round to the stock.
    ASSERT_NO_FATAL_FAILURE(FocusOn(5));
    Key("Tab");
    EXPECT_EQ(Focused(), 6);
    std::vector<std::string> buttons;
    for (int i = 0; i < 10 && Focused() != -2; ++i) {
        Key("Tab");
        if (Focused() == -99) buttons.push_back(FocusPath());
    }
    EXPECT_EQ(Focused(), -2);
    for (const char* b : {"Canvas/GamePage/btnPause", "Canvas/GamePage/btnUndo", "Canvas/GamePage/btnHint"})
        EXPECT_NE(std::find(buttons.begin(), buttons.end(), b), buttons.end()) << b << " " << testing::PrintToString(buttons);
    Key("Tab shift");
    EXPECT_EQ(Focused(), -99);
    Key("Tab");
    EXPECT_EQ(Focused(), -2);
}

TEST_F(KeyboardPlay, ShortcutsAndTheKeysPanel) {
    ASSERT_NO_FATAL_FAILURE(Boot(SmallDeal(), 1));
    // A does nothing while auto-complete is not offered.
    Key("a", "step 0.5");
    EXPECT_TRUE(State()["journal"].empty());

    // H shows a hint and hands its cards to the keys: Enter makes the move.
    Key("h", "step 0.2");
    json s = State();
    ASSERT_FALSE(s["held"].empty());
    EXPECT_NE(Focused(), -99);
    Key("Return", "step 0.4");
    s = State();
    EXPECT_EQ(s["journal"].size(), 1u);
    EXPECT_TRUE(s["held"].empty());
    EXPECT_FALSE(s["hintMask"].get<bool>());

    // F1 and ? open the keys panel; Enter and Escape close it, and the table is back.
    Key("F1", "step 0.5");
    ASSERT_TRUE(HasDialog(State(), "KeysPop"));
    Shot("keys_panel.png");
    Key("Return", "step 0.5");
    EXPECT_FALSE(HasDialog(State(), "KeysPop"));
    Key("?", "step 0.5");
    ASSERT_TRUE(HasDialog(State(), "KeysPop"));
    // The table's keys do nothing under the panel.
    Key("h", "step 0.2");
    EXPECT_FALSE(State()["hintMask"].get<bool>());
    Key("Escape", "step 0.5");
    s = State();
    EXPECT_FALSE(HasDialog(s, "KeysPop"));
    EXPECT_FALSE(HasDialog(s, "PausePop"));

    // Ctrl+N asks through the game's confirmation; cancelling it leads to the pause
    // dialog as it does from there.
    Key("n", "step 0.2");
    EXPECT_FALSE(HasDialog(State(), "NewGamePop"));
    Key("n ctrl", "step 0.5");
    ASSERT_TRUE(HasDialog(State(), "NewGamePop"));
    Key("Escape", "step 0.5");
    s = State();
    EXPECT_FALSE(HasDialog(s, "NewGamePop"));
    EXPECT_TRUE(HasDialog(s, "PausePop"));
    EXPECT_EQ(s["journal"].size(), 1u);
}

TEST_F(KeyboardPlay, FocusFrameAtTheSmallestAndALargeWindow) {
    for (auto [w, h] : {std::pair{800, 480}, std::pair{1920, 1080}}) {
        ASSERT_NO_FATAL_FAILURE(Boot(SmallDeal(), 3, w, h));
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        ASSERT_NO_FATAL_FAILURE(FocusOn(6));
        Shot("frame_column_" + size + ".png");
        ASSERT_NO_FATAL_FAILURE(FocusOn(-2));
        Shot("frame_stock_" + size + ".png");
        ASSERT_NO_FATAL_FAILURE(FocusOn(10));
        Shot("frame_foundation_" + size + ".png");
        ASSERT_NO_FATAL_FAILURE(FocusOn(1));
        Key("Return");
        Shot("frame_holding_" + size + ".png");
        Key("F1", "step 0.5");
        Shot("keys_panel_" + size + ".png");
    }
}

}  // namespace
