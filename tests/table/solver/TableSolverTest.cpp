// The solver at the table in the headless game: real templates, real taps, the manual
// clock, and the worker the page runs, on its thread and in slices on the game's.
#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include <unistd.h>

#include "app/App.h"
#include "support/SessionSteps.h"
#include "table/TableAnalysis.h"
#include "table/TableFixture.h"
#include "data/AnalysisSettings.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "solver/SolutionMove.h"

namespace tabletest {
namespace {

using Status = TableAnalysis::Status;
using solver::MoveKind;

class SolverTableTest : public TableTest {
protected:
    void TearDown() override {
        TableAnalysis::adjustOptions = nullptr;
        TableAnalysis::inSlices = false;
        TableTest::TearDown();
    }

    TableAnalysis& Analysis() { return *Page().analysis; }
    void Wait() { ASSERT_TRUE(Analysis().WaitCurrent(60)) << "no verdict within 60 s"; }
    std::string Path(engine::Node* n) { return n ? n->Path() : std::string("<none>"); }
    void TapPath(const std::string& path) {
        std::string error;
        ASSERT_TRUE(backend.Tap(path, &error)) << path << ": " << error;
        Step();
    }
    // Where a finger taps a pile to put held cards there: its top card, else its slot.
    engine::Vec2 TargetPoint(int code) {
        const auto* pile = Page().PileOf(code);
        if (pile && !pile->empty()) return Centre(pile->back());
        engine::Node* slot = code >= 7 ? Page().CollectPositions[static_cast<size_t>(code - 7)]
                                       : Page().CardDealPositions[static_cast<size_t>(code)];
        return slot->Position().xy();
    }
    // The stock's top card, or the recycle button once the stock is empty.
    void TapStock() {
        if (Page().washedCardsList.empty()) TapPath(Path(Page().btnResetBackCards));
        else TapAt(Centre(Page().washedCardsList.back()));
    }
    // One move of a line as a player makes it: a tap on the stock, or a tap on the
    // source's top card and one on the target.
    void Play(const solver::SolutionMove& move) {
        if (move.kind != MoveKind::Move) {
            TapStock();
        } else {
            TapAt(Centre(Page().PileOf(move.from)->back()));
            TapAt(TargetPoint(move.to));
        }
        Run(0.3f);
    }
    // A recycle blocks the table until its last card has landed.
    void SettleRecycle() {
        for (int i = 0; i < 600 && Page().IsDealMaskOn(); ++i) Step();
    }
    int Wins() { return PlayerData::Instance().OneCardWonCounts + PlayerData::Instance().ThreeCardsWonCounts; }
    // A new table dealt from that seed; the frames of the deal are left to the test.
    void NewDeal(uint64_t seed) {
        engine::Random::InitState(seed);
        engine::Engine::Get().RequestScene("playScene");
        Step();
    }
    // Found by trying seeds: with draw three the analysis of this dealt table takes about
    // 70 rounds of the search, and wins.
    static constexpr uint64_t kSlowDeal = 15;
    bool Requested(const std::string& dialog) {
        const auto& d = Page().RequestedDialogs;
        return std::find(d.begin(), d.end(), dialog) != d.end();
    }
};

// What the player gets is the same whether the analysis runs on its thread or in slices.
class SolverTableModes : public SolverTableTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SolverTableTest::SetUp();
        TableAnalysis::inSlices = GetParam();
    }
};

std::string ModeName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Slices" : "Thread"; }

TEST_P(SolverTableModes, AWinnableDealShowsWinnableAfterTheDealAndTheMarkExplainsItself) {
    Boot();
    Wait();
    ASSERT_EQ(Analysis().Current(), Status::Winnable);
    const size_t moves = Analysis().Line()->size();
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(DescribeTableState(state, error)) << error;
    EXPECT_EQ(state["analysis"]["status"], "winnable");
    EXPECT_EQ(state["analysis"]["moves"], moves);
    EXPECT_EQ(Text("GamePage/analysis/mark/Text"), "Win in " + std::to_string(moves) + " moves");
    EXPECT_TRUE(Find("GamePage/analysis/mark")->ActiveInHierarchy());
    EXPECT_FALSE(Find("GamePage/analysis/explain")->ActiveSelf());
    TapPath("GamePage/analysis/mark");
    EXPECT_EQ(Text("GamePage/analysis/explain/Text"),
              "From here this game can still be won, in " + std::to_string(moves) + " moves.");
    Run(TableAnalysis::ExplainTime + 0.2f);
    EXPECT_FALSE(Find("GamePage/analysis/explain")->ActiveSelf());
    // Without the setting's default (hints keep the search's order), the hint is the search's.
    EXPECT_FALSE(AnalysisSettings::HintsFollowLine());
}

// Vegas with draw one allows one pass: drawing the stock through without playing soon
// leaves a game that cannot be won. The notice offers the way back; the demo plays the
// line from there to the win dialog, which counts no win.
TEST_P(SolverTableModes, ALostGameShowsItsNoticeAndUndoesToTheLastWinnablePointWhoseLineTheDemoPlaysToTheWin) {
    Data().scoreMode = 3;
    Data().cardMode = 1;
    Boot();
    Wait();
    // A deal that one pass can win.
    for (int seed = 1; seed < 40 && Analysis().Current() != Status::Winnable; ++seed) {
        engine::Random::InitState(static_cast<uint64_t>(seed));
        engine::Engine::Get().RequestScene("playScene");
        Step();
        Run(1.2f);
        Wait();
    }
    ASSERT_EQ(Analysis().Current(), Status::Winnable);
    ASSERT_EQ(Data().flipCardCount, 1);
    while (Analysis().Current() != Status::Lost && !Page().washedCardsList.empty()) {
        SettleRecycle();
        TapStock();
        Run(0.2f);
        Wait();
        EXPECT_FALSE(Find("GamePage/analysis/notice")->ActiveSelf() && Analysis().Current() != Status::Lost);
    }
    ASSERT_EQ(Analysis().Current(), Status::Lost);
    EXPECT_TRUE(Find("GamePage/analysis/notice")->ActiveInHierarchy());
    EXPECT_EQ(Text("GamePage/analysis/mark/Text"), "Cannot be won");
    const size_t lostAt = Page().StepActions->size();
    const int stepsBefore = Data().steps;

    TapPath("GamePage/analysis/notice/btnUndoToWinnable");
    EXPECT_FALSE(Find("GamePage/analysis/notice")->ActiveSelf());
    for (int i = 0; i < 600 && Analysis().Undoing(); ++i) {
        Analysis().WaitCurrent(60);
        Step();
    }
    ASSERT_FALSE(Analysis().Undoing());
    Run(0.5f);
    Wait();
    ASSERT_EQ(Analysis().Current(), Status::Winnable);
    const size_t back = lostAt - Page().StepActions->size();
    EXPECT_GE(back, 1u);
    // Ordinary undos: each counts as a move.
    EXPECT_EQ(Data().steps, stepsBefore + static_cast<int>(back));

    // The notice shows once a game.
    const int winsBefore = Wins();
    const int bestBefore = PlayerData::Instance().OneCardVegasHighScore;
    TapPath(Path(Find("GamePage/btnPause")));
    Run(0.6f);
    ASSERT_NE(Find("PausePop"), nullptr);
    EXPECT_EQ(Text("PausePop/panel/btnDemo/text"), "Show me how to win");
    TapPath("PausePop/panel/btnDemo");
    EXPECT_TRUE(Analysis().DemoRunning());
    for (int i = 0; i < 60 * 600 && !Requested("WinPop"); ++i) Step();
    ASSERT_TRUE(Requested("WinPop")) << Analysis().Describe().dump() << " " << Piles();
    EXPECT_TRUE(Page().Model().IsWon());
    EXPECT_TRUE(Page().demoFinished);
    EXPECT_FALSE(Analysis().DemoRunning());
    Run(0.5f);
    EXPECT_EQ(Wins(), winsBefore);
    EXPECT_EQ(PlayerData::Instance().OneCardVegasHighScore, bestBefore);
    EXPECT_FALSE(Requested("GameOverPop"));
}

TEST_P(SolverTableModes, TheDemoStopsAtATapAndTheButtonSaysWhenThereIsNothingToShow) {
    Boot();
    Wait();
    ASSERT_TRUE(Page().StartDemo());
    // A resting loop wakes for each move of it.
    EXPECT_LE(engine::Engine::Get().SecondsToNextFrame(), TableAnalysis::DemoMoveTime);
    Run(1.0f);
    const size_t made = Page().StepActions->size();
    EXPECT_GE(made, 2u);
    EXPECT_LE(made, 4u);  // about three moves a second
    TapAt({0, 0});
    EXPECT_FALSE(Analysis().DemoRunning());
    Run(0.4f);
    const std::string piles = Piles();
    Run(1.0f);
    EXPECT_EQ(Page().StepActions->size(), made);
    EXPECT_EQ(Piles(), piles);

    ASSERT_TRUE(Page().StartDemo());
    Run(0.5f);
    backend.Key(engine::KeyCode::Space, 0);
    Step();
    EXPECT_FALSE(Analysis().DemoRunning());

    // A table laid out by hand that is no whole deck: no verdict, and no demo.
    Lay("c0=KH f0=AS");
    Step();
    EXPECT_EQ(Analysis().Current(), Status::Unknown);
    std::string label;
    EXPECT_FALSE(Page().DemoOffered(label));
    EXPECT_EQ(label, "No winning line known");
    EXPECT_FALSE(Page().StartDemo());
}

TEST_P(SolverTableModes, HintsFollowTheWinningLineToAWin) {
    AnalysisSettings::SetHintsFollowLine(true);
    Boot();
    Wait();
    ASSERT_EQ(Analysis().Current(), Status::Winnable);
    const int winsBefore = Wins();
    for (int i = 0; i < 400 && !Page().Model().IsWon(); ++i) {
        ASSERT_NE(Analysis().Line(), nullptr) << "after " << i << " hints";
        const solver::SolutionMove move = Analysis().Line()->front();
        SettleRecycle();
        TapPath(Path(Page().btnHint));
        EXPECT_EQ(SoundCount("hintgame"), i + 1) << move.Text();
        if (move.kind != MoveKind::Move) {
            ASSERT_TRUE(Page().SelectedCardsList.empty());
            TapStock();
        } else {
            // The source is in the hand already: one tap on the target.
            ASSERT_FALSE(Page().SelectedCardsList.empty()) << move.Text();
            EXPECT_EQ(Page().SelectedCardsList.front()->CardColumn, move.from) << move.Text();
            TapAt(TargetPoint(move.to));
        }
        Run(0.3f);
    }
    ASSERT_TRUE(Page().Model().IsWon());
    Run(2.0f);
    EXPECT_TRUE(Requested("WinPop"));
    EXPECT_FALSE(Page().demoFinished);
    EXPECT_EQ(Wins(), winsBefore + 1);
}

// A move while the worker is in the middle of a position calls that analysis off at its
// next slice; only the new table gets a verdict.
TEST_F(SolverTableTest, AMoveDuringAnAnalysisCallsItOff) {
    std::atomic<bool> entered{false}, moved{false};
    std::atomic<int> slicesOfFirst{0};
    TableAnalysis::adjustOptions = [&](analysis::WatcherOptions& o) {
        o.onSlice = [&](uint64_t ticket) {
            if (ticket != 1) return;
            ++slicesOfFirst;
            entered = true;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!moved && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        };
    };
    Boot();
    Step();
    for (int i = 0; i < 2000 && !entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(entered);
    EXPECT_EQ(Analysis().Current(), Status::Thinking);
    TapStock();
    EXPECT_EQ(Analysis().Posted(), 2u);
    moved = true;
    Wait();
    EXPECT_EQ(slicesOfFirst, 1);
    EXPECT_NE(Analysis().Current(), Status::Thinking);
    EXPECT_NE(Analysis().Current(), Status::Off);
}

TEST_F(SolverTableTest, AWorkerThatCannotStartTurnsTheFeaturesOffWithOneLogLine) {
    engine::LogCapture log;
    TableAnalysis::adjustOptions = [](analysis::WatcherOptions& o) {
        o.startThread = [](std::thread&, std::function<void()>) { return std::string("no threads here"); };
    };
    Boot();
    EXPECT_EQ(Analysis().Current(), Status::Off);
    EXPECT_FALSE(Find("GamePage/analysis/mark")->ActiveSelf());
    EXPECT_TRUE(log.Contains("analysis: turned off, the worker did not start: no threads here"));
    nlohmann::json state;
    std::string error;
    ASSERT_TRUE(DescribeTableState(state, error));
    EXPECT_EQ(state["analysis"]["status"], "off");
    // The hint is the search's, and the game plays on.
    TapPath(Path(Page().btnHint));
    EXPECT_EQ(SoundCount("hintgame"), 1);
    TapStock();
    EXPECT_EQ(Page().StepActions->size(), 1u);
}

// In slices the analysis runs in the page's frame update on the analysis' own clock, here
// a manual one that moves only inside the slices (half a millisecond a round of the
// search): no frame's slice runs past its time by more than a round, and the engine
// keeps frames coming while a verdict is pending, then lets the loop rest again.
TEST_F(SolverTableTest, InSlicesEachFrameKeepsToItsSliceAndFramesComeUntilTheVerdict) {
    double now = 0;
    constexpr double kRound = 0.0005;
    TableAnalysis::inSlices = true;
    TableAnalysis::adjustOptions = [&](analysis::WatcherOptions& o) {
        o.clock = [&] { return now; };
        o.onSlice = [&](uint64_t) { now += kRound / 2; }; // asked twice a round with draw three
    };
    Data().cardMode = 3;
    Boot();
    NewDeal(kSlowDeal);
    ASSERT_TRUE(Analysis().WorkerRunning());
    int thinking = 0, frames = 0;
    double longest = 0;
    for (; frames < 6000; ++frames) {
        const double before = now;
        Step();
        longest = std::max(longest, now - before);
        if (Analysis().Current() == Status::Thinking) {
            ++thinking;
            EXPECT_EQ(engine::Engine::Get().SecondsToNextFrame(), 0) << "frame " << frames;
        } else if (Analysis().Posted() > 0) {
            break;
        }
    }
    EXPECT_GT(longest, 0.003);
    EXPECT_LE(longest, 0.004 + kRound + 1e-9);
    EXPECT_GE(thinking, 2) << "the verdict took one slice: no slicing seen";
    EXPECT_EQ(Analysis().Current(), Status::Winnable) << Analysis().Describe().dump();
    Run(2.0f); // the deal's last flights land
    EXPECT_GT(engine::Engine::Get().SecondsToNextFrame(), 0);
}

// In slices a move calls off the analysis under way before its next slice.
TEST_F(SolverTableTest, InSlicesAMoveCallsOffTheAnalysisUnderWay) {
    double now = 0;
    std::map<uint64_t, int> slices;
    TableAnalysis::inSlices = true;
    TableAnalysis::adjustOptions = [&](analysis::WatcherOptions& o) {
        o.clock = [&] { return now; };
        o.sliceSeconds = 0.0001; // a round a frame
        o.onSlice = [&](uint64_t ticket) {
            ++slices[ticket];
            now += 0.001;
        };
    };
    Data().cardMode = 3;
    Boot();
    NewDeal(kSlowDeal);
    for (int i = 0; i < 600 && Analysis().Posted() == 0; ++i) Step();
    ASSERT_EQ(Analysis().Posted(), 1u);
    ASSERT_EQ(Analysis().Current(), Status::Thinking);
    EXPECT_GT(slices[1], 0);
    TapStock(); // a press and a release, the card drawn in the second frame
    EXPECT_EQ(Analysis().Posted(), 2u);
    const int first = slices[1];
    EXPECT_LT(first, 10); // of about 70
    for (int i = 0; i < 6000 && Analysis().Current() == Status::Thinking; ++i) Step();
    EXPECT_EQ(slices[1], first);
    EXPECT_GT(slices[2], 0);
    EXPECT_NE(Analysis().Current(), Status::Thinking);
    EXPECT_NE(Analysis().Current(), Status::Off);
}

TEST_P(SolverTableModes, TheSettingsDialogSwitchesBothAndTheMarkGoesWithTheFirst) {
    Boot();
    Pop::PopPanel("SettingPop");
    Run(0.6f);
    EXPECT_TRUE(Find("SettingPop/panel/toggleShowOutlook/box/check")->ActiveSelf());
    EXPECT_FALSE(Find("SettingPop/panel/toggleHintsFollowLine/box/check")->ActiveSelf());
    TapPath("SettingPop/panel/toggleShowOutlook");
    TapPath("SettingPop/panel/toggleHintsFollowLine");
    EXPECT_FALSE(AnalysisSettings::ShowOutlook());
    EXPECT_TRUE(AnalysisSettings::HintsFollowLine());
    EXPECT_FALSE(Find("SettingPop/panel/toggleShowOutlook/box/check")->ActiveSelf());
    EXPECT_TRUE(Find("SettingPop/panel/toggleHintsFollowLine/box/check")->ActiveSelf());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AnalysisSettings::ShowOutlookKey, -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AnalysisSettings::HintsFollowLineKey, -1), 1);

    // A new table: no mark, but the line is still worked out for the hints.
    engine::Engine::Get().RequestScene("playScene");
    Step();
    Run(1.2f);
    Wait();
    EXPECT_FALSE(Find("GamePage/analysis/mark")->ActiveSelf());
    EXPECT_EQ(Analysis().Current(), Status::Winnable);
    AnalysisSettings::SetHintsFollowLine(false);
    engine::Engine::Get().RequestScene("playScene");
    Step();
    Run(1.2f);
    EXPECT_EQ(Analysis().Current(), Status::Off);
    EXPECT_FALSE(Analysis().WorkerRunning());
}

INSTANTIATE_TEST_SUITE_P(Modes, SolverTableModes, ::testing::Values(false, true), ModeName);

// The protocol: `analysis wait` answers once the verdict is in; `state` carries it.
class SolverSessionTest : public ::testing::TestWithParam<bool>, protected testsupport::SessionSteps {
protected:
    using testsupport::SessionSteps::Run;
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / ("cardmere_solver_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        app::Options options;
        options.dataDir = dir_.string();
        options.seed = 7;
        options.scene = "playScene";
        options.analysisSlices = GetParam();
        std::string error;
        ASSERT_TRUE(app::App::Boot(options, error)) << error;
        session = std::make_unique<app::HeadlessSession>(options);
        session->Start();
    }
    void TearDown() override {
        session.reset();
        app::App::Shutdown();
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_P(SolverSessionTest, AnalysisWaitAnswersTheVerdict) {
    EXPECT_EQ(Run("step 2")["ok"], true);
    const auto waited = Run("analysis wait 30");
    ASSERT_EQ(waited["ok"], true) << waited.dump();
    EXPECT_EQ(waited["analysis"]["status"], "winnable");
    EXPECT_GT(waited["analysis"]["moves"].get<int>(), 0);
    EXPECT_EQ(Run("state")["analysis"]["status"], "winnable");
    EXPECT_EQ(Run("analysis wait x")["error"], "usage: analysis wait [SECONDS]");
    EXPECT_EQ(Run("analysis")["error"], "usage: analysis wait [SECONDS]");
}

INSTANTIATE_TEST_SUITE_P(Modes, SolverSessionTest, ::testing::Values(false, true), ModeName);

} // namespace
} // namespace tabletest
