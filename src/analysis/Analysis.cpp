/*
 * Wraps the solver's search so that its answer is checked before it is passed on. The constructor
 * refuses a bad position or sets up the run, Step advances it in slices, and Finish turns the
 * solver's result into an Analysis once. The outlook starts as Unknown and changes only on a line
 * that replays or a completed search; the other paths leave a note.
 */
#include "analysis/Analysis.h"

#include "solver/Rules.h"

namespace analysis {

const char* OutlookName(Outlook outlook) {
    switch (outlook) {
    case Outlook::Winnable: return "winnable";
    case Outlook::Lost: return "lost";
    case Outlook::Unknown: return "unknown";
    }
    return "?";
}

AnalysisRun::AnalysisRun(const solver::Position& position, const Budget& budget, LineCheck check,
                         std::function<bool()> keepGoing, std::function<double()> clock)
    : position_(position), check_(std::move(check)) {
    const std::string problem = solver::CheckPosition(position);
    if (!problem.empty()) {
        result_.stop = solver::Stop::Invalid;
        result_.note = "position not taken: " + problem;
        // No run is created on this path, so done_ must be set: Step tests it before touching
        // run_.
        done_ = true;
        return;
    }
    solver::SolveOptions options;
    options.maxSeconds = budget.seconds;
    options.maxMemoryBytes = budget.memoryBytes;
    options.maxNodes = budget.nodes;
    options.wideKeys = true;
    options.keepGoing = std::move(keepGoing);
    options.clock = std::move(clock);
    run_ = std::make_unique<solver::SolveRun>(position_, options);
}

bool AnalysisRun::Step(double seconds) {
    if (done_) return true;
    if (!run_->Step(seconds)) return false;
    Finish();
    return true;
}

void AnalysisRun::Finish() {
    solver::SolveResult r = run_->TakeResult();
    run_.reset(); // its tables go at once
    done_ = true;
    Analysis& a = result_;
    a.stop = r.stop;
    a.nodes = r.nodes;
    a.seconds = r.seconds;
    a.peakMemoryBytes = r.peakMemoryBytes;
    switch (r.verdict) {
    case solver::Verdict::Winnable: {
        // An empty string means the line replayed; otherwise the text says what failed. The
        // caller's check runs only after this one has passed, and an absent check counts as
        // passed.
        const std::string why = solver::PlayLine(position_, r.moves);
        if (!why.empty()) {
            a.note = "the line does not replay: " + why;
        } else if (check_ && !check_(position_, r.moves)) {
            a.note = "the line does not replay on the table";
        } else {
            a.outlook = Outlook::Winnable;
            a.line = std::move(r.moves);
        }
        break;
    }
    case solver::Verdict::Unwinnable:
        // A search that was cut short proves nothing, so Unwinnable counts only with no stop
        // reason.
        if (r.stop == solver::Stop::None) a.outlook = Outlook::Lost;
        else a.note = "search ended early";
        break;
    case solver::Verdict::Undecided:
        a.note = r.stop == solver::Stop::Cancelled ? "cancelled"
                 : r.stop == solver::Stop::None   ? "the solver's line did not come out"
                                                  : std::string(solver::StopName(r.stop)) + " budget spent";
        break;
    }
}

Analysis Analyse(const solver::Position& position, const Budget& budget, const LineCheck& check,
                 std::function<bool()> keepGoing) {
    AnalysisRun run(position, budget, check, std::move(keepGoing));
    // Without an argument Step works to the end, so the result is ready to be moved out.
    run.Step();
    return std::move(run.Result());
}

} // namespace analysis
