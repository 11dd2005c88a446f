#include "solver/Solver.h"

#include "solver/Search.h"

namespace solver {

SolveResult Solve(const Deal& deal, const SolveOptions& options) {
    SolveOptions o = options;
    if (o.draw != 3) o.draw = 1;
    if (o.maxPasses < 0) o.maxPasses = 0;
    if (o.maxPasses > 200) o.maxPasses = 200; // beyond this a limit changes nothing in practice
    Search search(deal, o);
    return search.Run();
}

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Winnable: return "winnable";
    case Verdict::Unwinnable: return "unwinnable";
    case Verdict::Undecided: return "undecided";
    }
    return "?";
}

const char* StopName(Stop stop) {
    switch (stop) {
    case Stop::None: return "";
    case Stop::Nodes: return "nodes";
    case Stop::Time: return "time";
    case Stop::Memory: return "memory";
    }
    return "?";
}

} // namespace solver
