/*
 * Analyses one position at a time, either on a worker thread (Run) or piecemeal on the caller's
 * (RunSlice), and hands results back through a bounded queue. Post fills a single waiting slot and
 * raises latest_; the analysis under way compares its own ticket with latest_ at each slice and
 * gives up when they differ. Both paths end in Deliver, which drops an overtaken result, and Poll
 * or Wait takes the rest, oldest first. mutex_ guards the slot, working_ and the queue, while
 * latest_, stop_ and running_ are atomics. Start has to come before Post.
 */
#include "analysis/Watcher.h"

#include <chrono>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace analysis {
namespace {

// Results the page has not polled yet; older ones are of no use by then.
constexpr size_t kMaxQueued = 16;

// std::thread throws when the system refuses a thread; as text, the refusal lets Start answer
// false instead of ending the game.
std::string StartStdThread(std::thread& thread, std::function<void()> body) {
    try {
        thread = std::thread(std::move(body));
    } catch (const std::exception& e) {
        return std::string("cannot start the analysis thread: ") + e.what();
    }
    return "";
}

// A niceness of its own: the thread yields to the game's when both want a core.
void LowerThisThread() {
#if defined(__linux__)
    // Linux keeps a niceness per thread, so the kernel's thread id is needed here; the process id
    // would name the main thread and slow that one instead.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    const int now = getpriority(PRIO_PROCESS, tid);
    // Capped at 19, the weakest: from 0 it goes to 10, from 12 to 19 rather than 22.
    setpriority(PRIO_PROCESS, tid, now + 10 > 19 ? 19 : now + 10);
#endif
}

} // namespace

Watcher::Watcher(WatcherOptions options) : options_(std::move(options)) {
    if (!options_.startThread) options_.startThread = StartStdThread;
}

Watcher::~Watcher() { Stop(); }

bool Watcher::Start(std::string& error) {
    if (running_) return true;
    // Cleared before the thread starts: after an earlier Stop it is still set, and Run would
    // return at its first wait.
    stop_ = false;
    running_ = true;
    if (options_.slices) return true;
    error = options_.startThread(thread_, [this] { Run(); });
    if (!error.empty()) {
        running_ = false;
        return false;
    }
    return true;
}

uint64_t Watcher::Post(const solver::Position& position) {
    if (!running_) return 0;
    std::lock_guard<std::mutex> lock(mutex_);
    // One slot, not a queue: of two posts made before the worker wakes, just the second is
    // analysed.
    next_ = position;
    hasNext_ = true;
    // Slot and ticket change under one lock, so the ticket Run reads with next_ is the one that
    // belongs to it.
    const uint64_t ticket = latest_.load() + 1;
    latest_ = ticket; // the worker's slice check sees it and lets go
    wake_.notify_one();
    return ticket;
}

bool Watcher::Poll(Report& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (results_.empty()) return false;
    out = std::move(results_.front());
    results_.pop_front();
    return true;
}

bool Watcher::Wait(Report& out, double seconds) {
    if (options_.slices) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!Poll(out)) {
            // The deadline is tested between slices, so the last slice may overrun it. RunSlice
            // answers false when no work is left, and then more waiting could bring nothing.
            if (std::chrono::steady_clock::now() >= end || !RunSlice()) return false;
        }
        return true;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    const bool any = arrived_.wait_for(lock, std::chrono::duration<double>(seconds), [this] {
        return !results_.empty() || !running_;
    });
    if (!any || results_.empty()) return false;
    out = std::move(results_.front());
    results_.pop_front();
    return true;
}

uint64_t Watcher::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // A waiting position hides the one it calls off: with 4 under way and 5 posted, this is 5.
    return hasNext_ ? latest_.load() : working_;
}

void Watcher::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, or the worker could find it false, miss the notify and then sleep
        // for good.
        stop_ = true;
        wake_.notify_all();
    }
    // The lock is released by now: the worker needs it to leave its wait or to pass Deliver, so
    // joining while holding it would hang.
    if (thread_.joinable()) thread_.join();
    run_.reset();
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    hasNext_ = false;
    working_ = 0;
    arrived_.notify_all();
}

void Watcher::Run() {
    if (options_.lowerPriority) LowerThisThread();
    while (true) {
        solver::Position position;
        uint64_t ticket = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return hasNext_ || stop_; });
            if (stop_) return;
            position = next_;
            hasNext_ = false;
            ticket = latest_;
            // Set in the same lock that empties the slot, so Pending never reads 0 in between.
            working_ = ticket;
        }
        auto keepGoing = [this, ticket] {
            if (options_.onSlice) options_.onSlice(ticket);
            return !stop_ && latest_ == ticket;
        };
        AnalysisRun run(position, options_.budget, options_.check, keepGoing, options_.clock);
        run.Step();
        Deliver(ticket, std::move(run.Result()));
    }
}

void Watcher::Deliver(uint64_t ticket, Analysis analysis) {
    std::lock_guard<std::mutex> lock(mutex_);
    working_ = 0;
    // Called off: a newer position (or the stop) is waiting, nobody wants this one.
    if (analysis.stop == solver::Stop::Cancelled || stop_ || latest_ != ticket) return;
    if (results_.size() >= kMaxQueued) results_.pop_front();
    results_.push_back({ticket, std::move(analysis)});
    arrived_.notify_all();
}

bool Watcher::RunSlice() {
    if (!options_.slices || !running_ || stop_) return false;
    uint64_t ticket = 0;
    solver::Position position;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A newer position calls off the one under way before it gets another slice.
        if (run_ && working_ != latest_) {
            run_.reset();
            working_ = 0;
        }
        if (!run_) {
            if (!hasNext_) return false;
            position = next_;
            hasNext_ = false;
            working_ = latest_;
        }
        ticket = working_;
    }
    if (!run_) {
        auto keepGoing = [this, ticket] {
            if (options_.onSlice) options_.onSlice(ticket);
            return !stop_ && latest_ == ticket;
        };
        // run_ outlives this call, so the lambda keeps its own copy of the ticket.
        run_ = std::make_unique<AnalysisRun>(position, options_.budget, options_.check, keepGoing, options_.clock);
    }
    if (!run_->Step(options_.sliceSeconds)) return true;
    Analysis a = std::move(run_->Result());
    run_.reset();
    Deliver(ticket, std::move(a));
    return true;
}

} // namespace analysis
