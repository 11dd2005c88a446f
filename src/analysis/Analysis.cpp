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

Analysis Analyse(const solver::Position& position, const Budget& budget, const LineCheck& check,
                 std::function<bool()> keepGoing) {
    Analysis a;
    const std::string problem = solver::CheckPosition(position);
    if (!problem.empty()) {
        a.stop = solver::Stop::Invalid;
        a.note = "position not taken: " + problem;
        return a;
    }
    solver::SolveOptions options;
    options.maxSeconds = budget.seconds;
    options.maxMemoryBytes = budget.memoryBytes;
    options.maxNodes = budget.nodes;
    options.wideKeys = true;
    options.keepGoing = std::move(keepGoing);
    solver::SolveResult r = solver::Solve(position, options);
    a.stop = r.stop;
    a.nodes = r.nodes;
    a.seconds = r.seconds;
    a.peakMemoryBytes = r.peakMemoryBytes;
    switch (r.verdict) {
    case solver::Verdict::Winnable: {
        const std::string why = solver::PlayLine(position, r.moves);
        if (!why.empty()) {
            a.note = "the line does not replay: " + why;
        } else if (check && !check(position, r.moves)) {
            a.note = "the line does not replay on the table";
        } else {
            a.outlook = Outlook::Winnable;
            a.line = std::move(r.moves);
        }
        break;
    }
    case solver::Verdict::Unwinnable:
        if (r.stop == solver::Stop::None) a.outlook = Outlook::Lost;
        else a.note = "search ended early";
        break;
    case solver::Verdict::Undecided:
        a.note = r.stop == solver::Stop::Cancelled ? "cancelled"
                 : r.stop == solver::Stop::None   ? "the solver's line did not come out"
                                                  : std::string(solver::StopName(r.stop)) + " budget spent";
        break;
    }
    return a;
}

} // namespace analysis
