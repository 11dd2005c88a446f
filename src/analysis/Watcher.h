#pragma once
// Analyses the latest position it is given on a thread of its own, at a lower
// priority than the game's, so that no frame waits for the solver.
//
// The page posts a position after every move, undo, redo and draw; a newer one
// calls off the analysis under way at its next slice (well under 10 ms), and
// only the latest position is analysed. Results come back through a queue that
// the page polls once a frame. Stop (and the destructor) ends the thread at once.
//
// Where no thread can run (a browser build without them), or when asked, the same
// watcher works in slices on the caller's thread instead: RunSlice, called once a
// frame, works the analysis under way for a few milliseconds. Post, Poll, Pending and
// Stop mean the same in both.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "analysis/Analysis.h"
#include "solver/Position.h"

namespace analysis {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreadsAvailable = false;
#else
constexpr bool kThreadsAvailable = true;
#endif

struct WatcherOptions {
    Budget budget;          // per position: 3 s and 256 MB by default
    LineCheck check;        // the caller's model, replaying every winning line (optional)
    bool lowerPriority = true;
    // Starts the worker thread; replaced in tests to fail on purpose. Returns
    // "" when the thread runs, else why it does not.
    std::function<std::string(std::thread& thread, std::function<void()> body)> startThread;
    // Called on the worker before every slice of every analysis, with the
    // position's ticket: tests hold the worker at a known point with it.
    std::function<void(uint64_t ticket)> onSlice;
    // In slices on the caller's thread (RunSlice) rather than on a thread of its own.
    // The budget's seconds then count the time spent in slices: the same search as on
    // a thread, spread over more frames.
    bool slices = !kThreadsAvailable;
    double sliceSeconds = 0.004; // a frame's slice
    // Seconds on a steady clock for the slices and the budget (null: the system's).
    std::function<double()> clock;
};

struct Report {
    uint64_t ticket = 0; // what Post returned for the position
    Analysis analysis;
};

class Watcher {
public:
    explicit Watcher(WatcherOptions options = {});
    ~Watcher();
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Starts the worker. False (and why, in `error`) when the thread cannot be
    // started: the caller turns the features that need it off. In slices nothing
    // needs starting.
    bool Start(std::string& error);
    bool Running() const { return running_; }
    bool InSlices() const { return options_.slices; }
    // In slices: works the analysis under way (or the next position) for a slice.
    // False when there was nothing to do; a no-op on a thread.
    bool RunSlice();

    // Hands over the position to analyse next and calls off the one under way.
    // Returns its ticket (1, 2, ...); 0 when the worker is not running.
    uint64_t Post(const solver::Position& position);
    // Takes the oldest result, if there is one. Never waits.
    bool Poll(Report& out);
    // Waits until a result is there or `seconds` have passed (for the headless
    // commands that make tests deterministic; never on a frame). In slices it works
    // the analysis to its end meanwhile.
    bool Wait(Report& out, double seconds);
    // The ticket whose analysis has not reported yet, 0 when idle.
    uint64_t Pending() const;

    // Ends the worker: the analysis under way is called off at its next slice.
    void Stop();
    bool StopRequested() const { return stop_; }
    // The latest ticket handed over (for tests holding the worker in onSlice).
    uint64_t LatestTicket() const { return latest_; }

private:
    void Run();
    // Takes a finished analysis in, unless a newer position or the stop overtook it.
    void Deliver(uint64_t ticket, Analysis analysis);

    WatcherOptions options_;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;    // a position or the stop for the worker
    std::condition_variable arrived_; // a result for Wait
    solver::Position next_;
    bool hasNext_ = false;
    uint64_t working_ = 0; // the ticket under analysis
    std::deque<Report> results_;
    std::atomic<uint64_t> latest_{0};
    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::unique_ptr<AnalysisRun> run_; // in slices: the analysis under way
};

} // namespace analysis
