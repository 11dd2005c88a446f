#pragma once
// A verdict on a game under way that a player can trust:
// - "winnable" only with a line that was played from the position to a win on
//   the rules model (and on the caller's own model, when it gives one);
// - "lost" only from a search that ended within its budget, on 128-bit position
//   keys (the odds that a false one is ever shown are in the README);
// - anything else is "unknown".
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "solver/Position.h"
#include "solver/SolutionMove.h"
#include "solver/Solver.h"

namespace analysis {

enum class Outlook { Winnable, Lost, Unknown };
const char* OutlookName(Outlook outlook); // "winnable", "lost", "unknown"

struct Budget {
    double seconds = 3;
    size_t memoryBytes = size_t{256} << 20;
    uint64_t nodes = 0; // 0: no node limit
};

// Plays a line on the caller's model of the table; true when it ends in a win.
// Runs on the analysing thread, so it may touch only its arguments.
using LineCheck = std::function<bool(const solver::Position&, const std::vector<solver::SolutionMove>&)>;

struct Analysis {
    Outlook outlook = Outlook::Unknown;
    std::vector<solver::SolutionMove> line; // the winning line, when Winnable
    solver::Stop stop = solver::Stop::None;  // why it is Unknown, when a budget or the caller ended it
    uint64_t nodes = 0;
    double seconds = 0;
    size_t peakMemoryBytes = 0;
    std::string note; // why it is Unknown, in one line ("" otherwise)
};

// An analysis worked in slices (solver::SolveRun): the budget's seconds count the time
// spent in Step. It ends with the Analysis that Analyse gives for the position.
class AnalysisRun {
public:
    // keepGoing: as SolveOptions::keepGoing (asked before every round of the search);
    // clock: as SolveOptions::clock.
    AnalysisRun(const solver::Position& position, const Budget& budget, LineCheck check = {},
                std::function<bool()> keepGoing = {}, std::function<double()> clock = {});
    // Works on for about `seconds` (0: to the end); true once the analysis is done.
    bool Step(double seconds = 0);
    bool Done() const { return done_; }
    // Once Done.
    Analysis& Result() { return result_; }

private:
    void Finish();

    solver::Position position_;
    LineCheck check_;
    std::unique_ptr<solver::SolveRun> run_;
    Analysis result_;
    bool done_ = false;
};

// keepGoing: as SolveOptions::keepGoing (asked before every slice).
Analysis Analyse(const solver::Position& position, const Budget& budget, const LineCheck& check = {},
                 std::function<bool()> keepGoing = {});

} // namespace analysis
