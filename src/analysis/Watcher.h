#pragma once
// Analyses the latest position it is given on a thread of its own, at a lower
// priority than the game's, so that no frame waits for the solver.
//
// The page posts a position after every move, undo, redo and draw; a newer one
// calls off the analysis under way at its next slice (well under 10 ms), and
// only the latest position is analysed. Results come back through a queue that
// the page polls once a frame. Stop (and the destructor) ends the thread at once.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "analysis/Analysis.h"
#include "solver/Position.h"

namespace analysis {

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
    // started: the caller turns the features that need it off.
    bool Start(std::string& error);
    bool Running() const { return running_; }

    // Hands over the position to analyse next and calls off the one under way.
    // Returns its ticket (1, 2, ...); 0 when the worker is not running.
    uint64_t Post(const solver::Position& position);
    // Takes the oldest result, if there is one. Never waits.
    bool Poll(Report& out);
    // Waits until a result is there or `seconds` have passed (for the headless
    // commands that make tests deterministic; never on a frame).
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
};

} // namespace analysis
