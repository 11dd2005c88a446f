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
// A search that may be called off checks four times as often, so that even the
// draw-one helper's longer steps end in about a millisecond.
constexpr uint64_t kCancellableSlice = kSlice / 4;
// The draw-one helper gets this many positions for each of the main search,
constexpr uint64_t kHelperShare = 4;
// and this many once it has searched this far without a win: draw one finds
// nearly all of its wins sooner, so by then it is most likely on its way to
// proving the deal lost, and usually far sooner than draw three.
constexpr uint64_t kLongHelperShare = 8;
constexpr uint64_t kLongHelper = uint64_t{1} << 17;

} // namespace

// Draw three without a pass limit also runs a draw-one search beside its own:
// draw one can play any line draw three can, so a deal lost with draw one is
// lost with draw three, and that proof is usually far smaller. The two share
// the budgets; the helper stops as soon as it finds draw one winnable, and
// leaves its memory to the main search.
template <class S>
SolveResult SolveWith(const Position& position, const SolveOptions& options) {
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

    const size_t total = options.maxMemoryBytes;
    typename S::Settings main;
    main.draw = position.draw == 3 ? 3 : 1;
    main.maxPasses = position.passes > 0 ? std::min(position.passes, 200) : 0;
    main.chainMoves = options.chainMoves;
    main.keepGoing = options.keepGoing ? &options.keepGoing : nullptr;
    main.maxMemoryBytes = total;
    std::unique_ptr<S> helper;
    if (main.draw == 3 && main.maxPasses == 0) {
        typename S::Settings one = main;
        one.draw = 1;
        one.maxMemoryBytes = total / 4;
        main.maxMemoryBytes -= one.maxMemoryBytes;
        helper = std::make_unique<S>(position, one);
    }
    S search(position, main);

    // Memory: at first each keeps to its part; once the helper has run long,
    // either may grow into what the other does not use. The room left for one
    // search, given the other and the part the other holds at first:
    auto share = [&](const S& other, size_t othersPart) {
        const size_t used =
            helper && helper->Nodes() >= kLongHelper ? other.Bytes() : std::max(other.Bytes(), othersPart);
        return total - std::min(total, used);
    };
    size_t peak = 0; // both searches together at their largest
    auto step = [&](S& s, const S* other, uint64_t nodes) {
        const size_t before = s.PeakBytes();
        const typename S::Status status = s.Step(nodes);
        const size_t mine = s.PeakBytes() > before ? s.PeakBytes() : s.Bytes();
        peak = std::max(peak, mine + (other ? other->Bytes() : 0));
        return status;
    };

    SolveResult result;
    uint64_t helperNodes = 0;
    auto finish = [&](Verdict verdict, Stop stop) {
        if (helper) helperNodes = helper->Nodes();
        result.verdict = verdict;
        result.stop = stop;
        result.nodes = search.Nodes() + helperNodes;
        result.peakMemoryBytes = peak;
        result.seconds = elapsed();
        return result;
    };

    bool mainFull = false;
    while (true) {
        if (options.keepGoing && !options.keepGoing()) return finish(Verdict::Undecided, Stop::Cancelled);
        const uint64_t helperShare = !helper ? 0 : helper->Nodes() < kLongHelper ? kHelperShare : kLongHelperShare;
        uint64_t slice = options.keepGoing ? kCancellableSlice : kSlice;
        if (options.maxNodes) {
            const uint64_t used = search.Nodes() + (helper ? helper->Nodes() : helperNodes);
            if (used >= options.maxNodes) return finish(Verdict::Undecided, Stop::Nodes);
            slice = std::min(slice, (options.maxNodes - used) / (1 + helperShare));
            slice = std::max<uint64_t>(slice, 1);
        }
        if (!mainFull) {
            if (helper) search.SetMemory(share(*helper, total / 4));
            switch (step(search, helper.get(), slice)) {
            case S::Status::Won:
                if (!WriteSolution(position, search.Plan(), result.moves)) return finish(Verdict::Undecided, Stop::None);
                return finish(Verdict::Winnable, Stop::None);
            case S::Status::Lost: return finish(Verdict::Unwinnable, Stop::None);
            case S::Status::Full: mainFull = true; break;
            case S::Status::Running: break;
            }
        }
        if (helper && options.keepGoing && !options.keepGoing()) return finish(Verdict::Undecided, Stop::Cancelled);
        if (helper) {
            helper->SetMemory(share(search, total - total / 4));
            switch (step(*helper, &search, slice * helperShare)) {
            case S::Status::Lost: return finish(Verdict::Unwinnable, Stop::None);
            case S::Status::Won:
            case S::Status::Full:
                helperNodes = helper->Nodes();
                helper.reset();
                // Its memory is free now: the main search may have all of it.
                search.SetMemory(total);
                break;
            case S::Status::Running: break;
            }
        }
        if (mainFull && !helper) {
            // A table stops growing when the search is called off.
            if (options.keepGoing && !options.keepGoing()) return finish(Verdict::Undecided, Stop::Cancelled);
            return finish(Verdict::Undecided, Stop::Memory);
        }
        if (options.maxSeconds > 0 && elapsed() >= options.maxSeconds) return finish(Verdict::Undecided, Stop::Time);
    }
}

SolveResult Solve(const Position& position, const SolveOptions& options) {
    if (!CheckPosition(position).empty()) {
        SolveResult refused;
        refused.stop = Stop::Invalid;
        return refused;
    }
    return options.wideKeys ? SolveWith<WideSearch>(position, options) : SolveWith<Search>(position, options);
}

// Every deal is a position the solver takes: no check needed.
SolveResult Solve(const Deal& deal, const SolveOptions& options) {
    const Position start =
        PositionFromDeal(deal, options.draw == 3 ? 3 : 1, options.maxPasses > 0 ? options.maxPasses : -1);
    return options.wideKeys ? SolveWith<WideSearch>(start, options) : SolveWith<Search>(start, options);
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
    case Stop::Cancelled: return "cancelled";
    case Stop::Invalid: return "invalid";
    }
    return "?";
}

} // namespace solver
