#pragma once
// Decides whether a Klondike deal, or a game under way, can be won when every
// card is known.
//
// The rules are the game's: draw one or three from the stock onto the waste and
// recycle the waste when the stock is empty (unlimited unless a pass limit is set);
// any face-up run of a column onto a column whose top is one higher and of the
// other colour; only a King, or a run based on a King, onto an empty column; the
// waste top onto a column or a foundation; a foundation top back onto a column.
// Every solution is made of moves the game accepts, in an order it accepts.
//
// One call is single-threaded and shares nothing, so many threads may solve
// different deals at once. Budgets bound time, nodes and memory on every input.
// SolveRun is the same solve worked in slices, for a thread that has other work.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "solver/Deal.h"
#include "solver/Position.h"
#include "solver/SolutionMove.h"

namespace solver {

enum class Verdict { Winnable, Unwinnable, Undecided };
// Which budget ended an undecided search; or the caller called it off, or the
// position is one the solver cannot take (CheckPosition says why).
enum class Stop { None, Nodes, Time, Memory, Cancelled, Invalid };

struct SolveOptions {
    int draw = 1;              // cards turned per draw: 1 or 3
    int maxPasses = 0;         // passes through the stock; 0 = unlimited
    uint64_t maxNodes = 0;     // positions expanded; 0 = no node limit
    double maxSeconds = 0;     // wall-clock seconds; 0 = no time limit
    size_t maxMemoryBytes = size_t{768} << 20; // search tables; never unlimited
    bool chainMoves = true;    // off only to cross-check that reduction in tests
    // 128-bit position keys in place of 64-bit ones: a little slower and twice
    // the memory per position, for a verdict that is shown to a player.
    bool wideKeys = false;
    // Asked before every slice of at most 4,096 positions (about a millisecond);
    // false ends the search as cancelled. Runs on the solving thread.
    std::function<bool()> keepGoing;
    // Seconds on a steady clock, for maxSeconds and the slices of SolveRun::Step;
    // null: std::chrono::steady_clock. Tests give a manual one.
    std::function<double()> clock;
};

struct SolveResult {
    Verdict verdict = Verdict::Undecided;
    Stop stop = Stop::None;
    std::vector<SolutionMove> moves; // the winning line, when Winnable
    uint64_t nodes = 0;
    double seconds = 0;
    size_t peakMemoryBytes = 0;      // the search's own tables at their largest
};

// A solve worked in slices: each Step works for about the seconds it is given and
// returns, so the thread that calls it stays free for its own work in between. The
// time budget counts only the time spent inside Step: worked a few milliseconds at a
// time it is the same search, to the position, as one call of Solve.
class SolveRun {
public:
    SolveRun(const Position& position, const SolveOptions& options); // as Solve(position, ...)
    SolveRun(const Deal& deal, const SolveOptions& options);
    ~SolveRun();
    SolveRun(const SolveRun&) = delete;
    SolveRun& operator=(const SolveRun&) = delete;

    // Works on for at most about `seconds` (0: to the end); true once the result is in.
    // A slice ends before a round of the search that would not fit in the time left,
    // judged by the round before it, so it overruns only where one round takes much
    // longer than the one before (a transposition table growing).
    bool Step(double seconds = 0);
    bool Done() const { return !work_; }
    // Once Done.
    const SolveResult& Result() const { return result_; }
    SolveResult TakeResult() { return std::move(result_); }

    class Work;
private:
    std::unique_ptr<Work> work_;
    SolveResult result_;
};

SolveResult Solve(const Deal& deal, const SolveOptions& options);
// A game under way: draw mode and passes left come from the position, not
// from the options (whose draw and maxPasses are not used).
SolveResult Solve(const Position& position, const SolveOptions& options);

const char* VerdictName(Verdict verdict); // "winnable", "unwinnable", "undecided"
const char* StopName(Stop stop);          // "", "nodes", "time", "memory", "cancelled", "invalid"

} // namespace solver
