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
// Positions per round of a run worked in slices: with the helper's share a round
// stays well under a millisecond, so a slice of a few keeps to its time closely.
constexpr uint64_t kSlicedSlice = kSlice / 16;
// Entries of a table growth moved in one round (a move lands anywhere in the new
// table: about as long as a round of the search).
constexpr size_t kGrowthWork = size_t{1} << 14;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

// The state of a run between its slices: the searches, and the time spent so far.
class SolveRun::Work {
public:
    explicit Work(const SolveOptions& options) : options_(options) {
        if (!options_.clock) options_.clock = SteadySeconds;
    }
    virtual ~Work() = default;
    // One round of the search (slice: its positions, 0 for the usual); true when the
    // search has ended, with `out` filled in.
    virtual bool Round(uint64_t slice, SolveResult& out) = 0;

    double Now() const { return options_.clock(); }
    // Seconds spent in Step, this one included.
    double Elapsed() const { return spent_ + (Now() - stepStart_); }

    SolveOptions options_; // the searches hold a pointer to its keepGoing
    double spent_ = 0;     // in the Steps before this one
    double stepStart_ = 0;
    double lastRound_ = 0;
};

namespace {

// Draw three without a pass limit also runs a draw-one search beside its own:
// draw one can play any line draw three can, so a deal lost with draw one is
// lost with draw three, and that proof is usually far smaller. The two share
// the budgets; the helper stops as soon as it finds draw one winnable, and
// leaves its memory to the main search.
template <class S>
class RunWith final : public SolveRun::Work {
public:
    RunWith(const Position& position, const SolveOptions& options)
        : Work(options), position_(position), total_(options_.maxMemoryBytes) {}

    bool Round(uint64_t sliceNodes, SolveResult& out) override {
        if (!search_) Begin();
        sliced_ = sliceNodes != 0;
        const SolveOptions& options = options_;
        S& search = *search_;
        if (options.keepGoing && !options.keepGoing()) return Finish(out, Verdict::Undecided, Stop::Cancelled);
        const uint64_t helperShare = !helper_ ? 0 : helper_->Nodes() < kLongHelper ? kHelperShare : kLongHelperShare;
        uint64_t slice = sliceNodes ? sliceNodes : options.keepGoing ? kCancellableSlice : kSlice;
        if (options.maxNodes) {
            const uint64_t used = search.Nodes() + (helper_ ? helper_->Nodes() : helperNodes_);
            if (used >= options.maxNodes) return Finish(out, Verdict::Undecided, Stop::Nodes);
            slice = std::min(slice, (options.maxNodes - used) / (1 + helperShare));
            slice = std::max<uint64_t>(slice, 1);
        }
        if (!mainFull_) {
            if (helper_) search.SetMemory(Share(*helper_, total_ / 4));
            switch (StepOf(search, helper_.get(), slice)) {
            case S::Status::Won:
                if (!WriteSolution(position_, search.Plan(), out.moves)) return Finish(out, Verdict::Undecided, Stop::None);
                return Finish(out, Verdict::Winnable, Stop::None);
            case S::Status::Lost: return Finish(out, Verdict::Unwinnable, Stop::None);
            case S::Status::Full: mainFull_ = true; break;
            case S::Status::Running: break;
            }
        }
        if (helper_ && options.keepGoing && !options.keepGoing()) return Finish(out, Verdict::Undecided, Stop::Cancelled);
        if (helper_) {
            helper_->SetMemory(Share(search, total_ - total_ / 4));
            switch (StepOf(*helper_, &search, slice * helperShare)) {
            case S::Status::Lost: return Finish(out, Verdict::Unwinnable, Stop::None);
            case S::Status::Won:
            case S::Status::Full:
                helperNodes_ = helper_->Nodes();
                helper_.reset();
                // Its memory is free now: the main search may have all of it.
                search.SetMemory(total_);
                break;
            case S::Status::Running: break;
            }
        }
        if (mainFull_ && !helper_) {
            // A table stops growing when the search is called off.
            if (options.keepGoing && !options.keepGoing()) return Finish(out, Verdict::Undecided, Stop::Cancelled);
            return Finish(out, Verdict::Undecided, Stop::Memory);
        }
        if (options.maxSeconds > 0 && Elapsed() >= options.maxSeconds)
            return Finish(out, Verdict::Undecided, Stop::Time);
        return false;
    }

private:
    // The searches are built in the first slice, so that their set-up counts as search time.
    void Begin() {
        typename S::Settings main;
        main.draw = position_.draw == 3 ? 3 : 1;
        main.maxPasses = position_.passes > 0 ? std::min(position_.passes, 200) : 0;
        main.chainMoves = options_.chainMoves;
        main.keepGoing = options_.keepGoing ? &options_.keepGoing : nullptr;
        main.maxMemoryBytes = total_;
        if (main.draw == 3 && main.maxPasses == 0) {
            typename S::Settings one = main;
            one.draw = 1;
            one.maxMemoryBytes = total_ / 4;
            main.maxMemoryBytes -= one.maxMemoryBytes;
            helper_ = std::make_unique<S>(position_, one);
        }
        search_ = std::make_unique<S>(position_, main);
    }

    // Memory: at first each keeps to its part; once the helper has run long,
    // either may grow into what the other does not use. The room left for one
    // search, given the other and the part the other holds at first:
    size_t Share(const S& other, size_t othersPart) const {
        const size_t used =
            helper_ && helper_->Nodes() >= kLongHelper ? other.Bytes() : std::max(other.Bytes(), othersPart);
        return total_ - std::min(total_, used);
    }

    typename S::Status StepOf(S& s, const S* other, uint64_t nodes) {
        // In slices a table grows over several rounds rather than within one.
        if (sliced_ && s.TableGrowthDue(nodes)) {
            s.GrowTable(kGrowthWork);
            peak_ = std::max(peak_, s.PeakBytes() + (other ? other->Bytes() : 0));
            return S::Status::Running;
        }
        const size_t before = s.PeakBytes();
        const typename S::Status status = s.Step(nodes);
        const size_t mine = s.PeakBytes() > before ? s.PeakBytes() : s.Bytes();
        peak_ = std::max(peak_, mine + (other ? other->Bytes() : 0));
        return status;
    }

    bool Finish(SolveResult& out, Verdict verdict, Stop stop) {
        if (helper_) helperNodes_ = helper_->Nodes();
        out.verdict = verdict;
        out.stop = stop;
        out.nodes = search_->Nodes() + helperNodes_;
        out.peakMemoryBytes = peak_;
        out.seconds = Elapsed();
        return true;
    }

    const Position position_;
    const size_t total_;
    std::unique_ptr<S> search_;
    std::unique_ptr<S> helper_;
    bool mainFull_ = false;
    bool sliced_ = false;
    uint64_t helperNodes_ = 0;
    size_t peak_ = 0; // both searches together at their largest
};

std::unique_ptr<SolveRun::Work> MakeWork(const Position& position, const SolveOptions& options) {
    if (options.wideKeys) return std::make_unique<RunWith<WideSearch>>(position, options);
    return std::make_unique<RunWith<Search>>(position, options);
}

} // namespace

SolveRun::SolveRun(const Position& position, const SolveOptions& options) {
    if (!CheckPosition(position).empty()) {
        result_.stop = Stop::Invalid;
        return;
    }
    work_ = MakeWork(position, options);
}

// Every deal is a position the solver takes: no check needed.
SolveRun::SolveRun(const Deal& deal, const SolveOptions& options)
    : work_(MakeWork(PositionFromDeal(deal, options.draw == 3 ? 3 : 1, options.maxPasses > 0 ? options.maxPasses : -1),
                     options)) {}

SolveRun::~SolveRun() = default;

bool SolveRun::Step(double seconds) {
    if (!work_) return true;
    Work& w = *work_;
    w.stepStart_ = w.Now();
    double roundStart = w.stepStart_;
    while (true) {
        const bool ended = w.Round(seconds > 0 ? kSlicedSlice : 0, result_);
        const double now = w.Now();
        w.lastRound_ = now - roundStart;
        roundStart = now;
        if (ended) {
            work_.reset();
            return true;
        }
        if (seconds > 0 && now - w.stepStart_ + w.lastRound_ > seconds) break;
    }
    w.spent_ += roundStart - w.stepStart_;
    return false;
}

SolveResult Solve(const Position& position, const SolveOptions& options) {
    SolveRun run(position, options);
    run.Step();
    return run.TakeResult();
}

SolveResult Solve(const Deal& deal, const SolveOptions& options) {
    SolveRun run(deal, options);
    run.Step();
    return run.TakeResult();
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
