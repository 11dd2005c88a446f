#include "solver/Solver.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "solver/Search.h"

namespace solver {
namespace {

// Positions per slice: small enough to keep to a time budget closely, large
// enough that the clock is read rarely.
constexpr uint64_t kSlice = 2048;
// The draw-one helper gets this many positions for each of the main search.
constexpr uint64_t kHelperShare = 2;

} // namespace

// Draw three without a pass limit also runs a draw-one search beside its own:
// draw one can play any line draw three can, so a deal lost with draw one is
// lost with draw three, and that proof is usually far smaller. The two share
// the budgets; the helper stops as soon as it finds draw one winnable, and
// leaves its memory to the main search.
SolveResult Solve(const Deal& deal, const SolveOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

    Search::Settings main;
    main.draw = options.draw == 3 ? 3 : 1;
    main.maxPasses = std::clamp(options.maxPasses, 0, 200);
    main.chainMoves = options.chainMoves;
    main.maxMemoryBytes = options.maxMemoryBytes;
    std::unique_ptr<Search> helper;
    if (main.draw == 3 && main.maxPasses == 0) {
        Search::Settings one = main;
        one.draw = 1;
        one.maxMemoryBytes = options.maxMemoryBytes / 4;
        main.maxMemoryBytes -= one.maxMemoryBytes;
        helper = std::make_unique<Search>(deal, one);
    }
    Search search(deal, main);

    SolveResult result;
    size_t together = 0; // both searches at their largest, while both ran
    uint64_t helperNodes = 0;
    auto finish = [&](Verdict verdict, Stop stop) {
        if (helper) {
            together = search.PeakBytes() + helper->PeakBytes();
            helperNodes = helper->Nodes();
        }
        result.verdict = verdict;
        result.stop = stop;
        result.nodes = search.Nodes() + helperNodes;
        result.peakMemoryBytes = std::max(together, search.PeakBytes());
        result.seconds = elapsed();
        return result;
    };

    bool mainFull = false;
    while (true) {
        uint64_t slice = kSlice;
        if (options.maxNodes) {
            const uint64_t used = search.Nodes() + (helper ? helper->Nodes() : helperNodes);
            if (used >= options.maxNodes) return finish(Verdict::Undecided, Stop::Nodes);
            slice = std::min(slice, (options.maxNodes - used) / (helper ? 1 + kHelperShare : 1));
            slice = std::max<uint64_t>(slice, 1);
        }
        if (!mainFull) {
            switch (search.Step(slice)) {
            case Search::Status::Won:
                if (!WriteSolution(deal, main.draw, search.Plan(), result.moves)) return finish(Verdict::Undecided, Stop::None);
                return finish(Verdict::Winnable, Stop::None);
            case Search::Status::Lost: return finish(Verdict::Unwinnable, Stop::None);
            case Search::Status::Full: mainFull = true; break;
            case Search::Status::Running: break;
            }
        }
        if (helper) {
            switch (helper->Step(slice * kHelperShare)) {
            case Search::Status::Lost: return finish(Verdict::Unwinnable, Stop::None);
            case Search::Status::Won:
            case Search::Status::Full:
                together = search.PeakBytes() + helper->PeakBytes();
                helperNodes = helper->Nodes();
                helper.reset();
                // Its memory is free now: the main search may have all of it.
                if (!mainFull) search.RaiseMemory(options.maxMemoryBytes);
                break;
            case Search::Status::Running: break;
            }
        }
        if (mainFull && !helper) return finish(Verdict::Undecided, Stop::Memory);
        if (options.maxSeconds > 0 && elapsed() >= options.maxSeconds) return finish(Verdict::Undecided, Stop::Time);
    }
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
