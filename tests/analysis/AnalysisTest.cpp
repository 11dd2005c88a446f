// Verdicts on games under way, and the watcher that makes them off the frame.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <map>
#include <thread>

#include "SeededDeal.h"
#include "analysis/Analysis.h"
#include "analysis/Watcher.h"
#include "solver/Rules.h"

namespace {

using analysis::Outlook;

solver::Position Dealt(uint64_t seed, int draw) { return solver::PositionFromDeal(tools::SeededDeal(seed), draw); }
// Seed 7 with draw three is won in 47 positions, seed 11 lost in a few
// thousand, seed 93 takes half a million to be proved lost.
const solver::Position kWinnable = Dealt(7, 3);
const solver::Position kLost = Dealt(11, 3);
const solver::Position kHard = Dealt(93, 3);

TEST(Analysis, TrustsOnlyWhatWasShown) {
    const analysis::Budget budget;
    const analysis::Analysis won = analysis::Analyse(kWinnable, budget);
    ASSERT_EQ(won.outlook, Outlook::Winnable) << won.note;
    EXPECT_EQ(solver::PlayLine(kWinnable, won.line), "");
    EXPECT_EQ(analysis::Analyse(kLost, budget).outlook, Outlook::Lost);

    // The caller's own model refuses the line: not winnable after all.
    const analysis::Analysis refused =
        analysis::Analyse(kWinnable, budget, [](const solver::Position&, const std::vector<solver::SolutionMove>&) {
            return false;
        });
    EXPECT_EQ(refused.outlook, Outlook::Unknown);
    EXPECT_TRUE(refused.line.empty());
    EXPECT_EQ(refused.note, "the line does not replay on the table");

    // A search cut short proves nothing.
    analysis::Budget small;
    small.nodes = 1000;
    const analysis::Analysis cut = analysis::Analyse(kHard, small);
    EXPECT_EQ(cut.outlook, Outlook::Unknown);
    EXPECT_EQ(cut.stop, solver::Stop::Nodes);
    EXPECT_EQ(cut.note, "nodes budget spent");

    solver::Position broken = kWinnable;
    broken.stock.Pop();
    const analysis::Analysis bad = analysis::Analyse(broken, budget);
    EXPECT_EQ(bad.outlook, Outlook::Unknown);
    EXPECT_EQ(bad.stop, solver::Stop::Invalid);
    EXPECT_NE(bad.note.find("is missing"), std::string::npos) << bad.note;
}

// Holds the worker in its slice hook until told to go on.
struct Gate {
    std::promise<void> entered;
    std::atomic<bool> signalled{false};
    std::atomic<int> calls{0};
    void Enter() {
        ++calls;
        if (!signalled.exchange(true)) entered.set_value();
    }
};

template <class Until>
void WaitFor(Until until) {
    while (!until()) std::this_thread::yield();
}

// On a thread of its own, and in slices on the caller's thread (where Wait works it).
class WatcherInBothModes : public ::testing::TestWithParam<bool> {};

TEST_P(WatcherInBothModes, ReportsTheLatestPosition) {
    analysis::WatcherOptions options;
    options.slices = GetParam();
    analysis::Watcher watcher(options);
    std::string error;
    ASSERT_TRUE(watcher.Start(error)) << error;
    EXPECT_EQ(watcher.Post(kLost), 1u);
    analysis::Report r;
    ASSERT_TRUE(watcher.Wait(r, 60));
    EXPECT_EQ(r.ticket, 1u);
    EXPECT_EQ(r.analysis.outlook, Outlook::Lost);
    EXPECT_EQ(watcher.Post(kWinnable), 2u);
    ASSERT_TRUE(watcher.Wait(r, 60));
    EXPECT_EQ(r.ticket, 2u);
    EXPECT_EQ(r.analysis.outlook, Outlook::Winnable);
    EXPECT_FALSE(r.analysis.line.empty());
    EXPECT_FALSE(watcher.Poll(r));
    EXPECT_EQ(watcher.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, WatcherInBothModes, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Slices" : "Thread"; });

// In slices: one slice at a time for the position under way; a newer one calls it off
// before its next slice, and the stop ends it with nothing reported.
TEST(Watcher, InSlicesANewPositionCallsOffTheOneUnderWay) {
    std::map<uint64_t, int> slices;
    analysis::WatcherOptions options;
    options.slices = true;
    options.sliceSeconds = 0.001;
    options.onSlice = [&](uint64_t ticket) { ++slices[ticket]; };
    analysis::Watcher watcher(options);
    std::string error;
    ASSERT_TRUE(watcher.Start(error)) << error;
    EXPECT_TRUE(watcher.InSlices());
    EXPECT_FALSE(watcher.RunSlice()); // nothing to do
    watcher.Post(kHard);
    EXPECT_TRUE(watcher.RunSlice());
    EXPECT_TRUE(watcher.RunSlice());
    analysis::Report r;
    EXPECT_FALSE(watcher.Poll(r)); // half a million positions take more than two slices
    EXPECT_EQ(watcher.Pending(), 1u);
    const int firstSlices = slices[1];
    EXPECT_GT(firstSlices, 0);
    watcher.Post(kHard);     // overtaken before its first slice
    watcher.Post(kWinnable); // the one that counts
    EXPECT_EQ(watcher.Pending(), 3u);
    for (int i = 0; i < 1000 && !watcher.Poll(r); ++i) watcher.RunSlice();
    EXPECT_EQ(r.ticket, 3u);
    EXPECT_EQ(r.analysis.outlook, Outlook::Winnable);
    EXPECT_EQ(slices[1], firstSlices);
    EXPECT_EQ(slices.count(2), 0u);
    EXPECT_EQ(watcher.Pending(), 0u);
    EXPECT_FALSE(watcher.RunSlice());

    watcher.Post(kHard);
    EXPECT_TRUE(watcher.RunSlice());
    watcher.Stop();
    EXPECT_FALSE(watcher.Running());
    EXPECT_EQ(watcher.Pending(), 0u);
    EXPECT_FALSE(watcher.RunSlice());
    EXPECT_FALSE(watcher.Poll(r));
    EXPECT_EQ(watcher.Post(kWinnable), 0u);
}

// A newer position lets go of the one under way at the very next slice, and
// positions overtaken before their turn are never analysed.
TEST(Watcher, ANewPositionCallsOffTheAnalysisUnderWay) {
    Gate gate;
    analysis::Watcher* self = nullptr;
    std::atomic<int> slicesOfOthers{0};
    analysis::WatcherOptions options;
    options.onSlice = [&](uint64_t ticket) {
        if (ticket != 1) {
            ++slicesOfOthers;
            return;
        }
        gate.Enter();
        WaitFor([&] { return self->LatestTicket() >= 3; });
    };
    analysis::Watcher watcher(options);
    self = &watcher;
    std::string error;
    ASSERT_TRUE(watcher.Start(error)) << error;
    watcher.Post(kHard);
    gate.entered.get_future().wait();
    EXPECT_EQ(watcher.Pending(), 1u);
    watcher.Post(kHard);     // overtaken at once
    watcher.Post(kWinnable); // the one that counts
    analysis::Report r;
    ASSERT_TRUE(watcher.Wait(r, 60));
    EXPECT_EQ(r.ticket, 3u);
    EXPECT_EQ(r.analysis.outlook, Outlook::Winnable);
    EXPECT_EQ(gate.calls, 1); // no second slice for the position called off
    EXPECT_GT(slicesOfOthers, 0);
    EXPECT_FALSE(watcher.Poll(r));
    EXPECT_EQ(watcher.Pending(), 0u);
}

TEST(Watcher, StopEndsTheAnalysisUnderWay) {
    Gate gate;
    analysis::Watcher* self = nullptr;
    analysis::WatcherOptions options;
    options.budget.seconds = 0; // nothing but the stop ends it
    options.onSlice = [&](uint64_t) {
        gate.Enter();
        WaitFor([&] { return self->StopRequested(); });
    };
    {
        analysis::Watcher watcher(options);
        self = &watcher;
        std::string error;
        ASSERT_TRUE(watcher.Start(error)) << error;
        watcher.Post(kHard);
        gate.entered.get_future().wait();
        watcher.Stop();
        EXPECT_FALSE(watcher.Running());
        EXPECT_EQ(gate.calls, 1);
        analysis::Report r;
        EXPECT_FALSE(watcher.Poll(r));
        EXPECT_EQ(watcher.Post(kWinnable), 0u); // stopped: takes nothing
        EXPECT_FALSE(watcher.Wait(r, 60));     // and waits for nothing

        // It starts again, and the destructor stops it mid-analysis too.
        ASSERT_TRUE(watcher.Start(error)) << error;
        gate.signalled = false;
        gate.entered = {};
        watcher.Post(kHard);
        gate.entered.get_future().wait();
    }
    EXPECT_EQ(gate.calls, 2);
}

TEST(Watcher, SaysSoWhenItsThreadCannotStart) {
    analysis::WatcherOptions options;
    options.startThread = [](std::thread&, std::function<void()>) { return std::string("no threads here"); };
    analysis::Watcher watcher(options);
    std::string error;
    EXPECT_FALSE(watcher.Start(error));
    EXPECT_EQ(error, "no threads here");
    EXPECT_FALSE(watcher.Running());
    EXPECT_EQ(watcher.Post(kWinnable), 0u);
    analysis::Report r;
    EXPECT_FALSE(watcher.Poll(r));
    // The defaults the game runs with.
    EXPECT_EQ(analysis::WatcherOptions{}.budget.seconds, 3);
    EXPECT_EQ(analysis::WatcherOptions{}.budget.memoryBytes, size_t{256} << 20);
    EXPECT_FALSE(analysis::WatcherOptions{}.slices);
    EXPECT_EQ(analysis::WatcherOptions{}.sliceSeconds, 0.004);
}

} // namespace
