/*
 * Links the coroutine frames of Routine to the RoutineTask that resumes them. An awaiter stores
 * its readiness test in the task through SetWait and suspends; Tick polls that test and, once it
 * passes, resumes the innermost coroutine. A nested routine shares its caller's task and hands
 * control straight back to the caller when it ends, while the end of the outermost one marks the
 * task done. The waits compare against the Time clocks, so they move on only as Time advances.
 */
#include "engine/time/Routine.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // The coroutine stays suspended at its end, so its frame still exists here and must be
    // destroyed by whoever holds the handle. Returning the continuation resumes the caller
    // directly, within the same Tick and without growing the stack; the noop handle instead
    // returns control to Tick.
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->SetCurrent(p.continuation);
        return p.continuation;
    }
    if (p.task) p.task->MarkDone();
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // No exception crosses the frame loop: the routine ends with a log line.
    try {
        // Rethrows the exception being handled, which is the way to learn its type here. Control
        // then goes on to final_suspend.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine ended by exception: ") + e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
    if (task) task->MarkDone();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        // The old frame must go before its handle is overwritten, or it would leak. Clearing the
        // source keeps one owner per frame, and the self check stops a routine from destroying the
        // frame it is about to keep.
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
    auto& p = h_.promise();
    // The nested routine joins the caller's task, so its own waits reach the same Tick. Returning
    // its handle runs its first step at once.
    p.task = caller.promise().task;
    p.continuation = caller;
    if (p.task) p.task->SetCurrent(h_);
    return h_;
}

RoutineTask::RoutineTask(Routine::Handle root) : root_(root), current_(root) {
    // Nothing has run yet, as routines start suspended; the first Tick takes the first step. The
    // root handle must not be null, and the promise keeps this address, so the task must stay
    // where it was built.
    root_.promise().task = this;
}

RoutineTask::~RoutineTask() {
    // Destroying the outermost frame destroys the nested ones it owns.
    if (root_) root_.destroy();
}

bool RoutineTask::Tick() {
    while (!done_) {
        if (ready_ && !ready_()) return true;
        // Cleared before resuming, so a test found afterwards can only come from a wait set during
        // this step. At most one resume happens per Tick.
        ready_ = nullptr;
        auto h = current_;
        if (!h || h.done()) { done_ = true; break; }
        h.resume();
        if (root_.done()) done_ = true;
        if (!ready_) {
            // Suspended without a wait: only the final step does that.
            if (!done_) return true;
        } else {
            return true;  // a wait was set: resume in a later frame
        }
    }
    return false;
}

void RoutineTask::SetWait(std::coroutine_handle<> current, std::function<bool()> ready, WaitKind kind,
                          double until) {
    current_ = current;
    ready_ = std::move(ready);
    kind_ = kind;
    until_ = until;
}

double RoutineTask::SecondsToWake() const {
    if (done_ || !ready_) return 0;
    switch (kind_) {
        case WaitKind::GameTime:
            // Written as a negated comparison so that zero, negative and NaN scales all avoid the
            // division. Otherwise game seconds become real ones: until 12 at time 10 with scale
            // 0.5 gives 4.
            if (!(Time::timeScale > 0)) return std::numeric_limits<double>::infinity();
            return std::max(0.0, (until_ - Time::time) / Time::timeScale);
        case WaitKind::RealTime: return std::max(0.0, until_ - Time::realtimeSinceStartup);
        case WaitKind::EveryFrame: break;
    }
    return 0;
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    // Inequality, not greater-than, so a wait set in frame 10 also ends if Time::Reset puts the
    // count back to 0.
    const int frame = Time::frameCount;
    if (auto* t = h.promise().task) t->SetWait(h, [frame] { return Time::frameCount != frame; });
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    // The deadline lies on the game clock, so a later change of timeScale stretches or shortens
    // the wait. Zero seconds still suspends until a later Tick, unlike WaitForRealSeconds.
    const double until = Time::time + seconds;
    if (auto* t = h.promise().task)
        t->SetWait(h, [until] { return Time::time >= until; }, RoutineTask::WaitKind::GameTime, until);
}

void WaitForRealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    const double until = Time::realtimeSinceStartup + seconds;
    if (auto* t = h.promise().task)
        t->SetWait(h, [until] { return Time::realtimeSinceStartup >= until; }, RoutineTask::WaitKind::RealTime,
                   until);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    // The stored test owns a copy of the predicate and does not refer back to the awaiter.
    auto pred = predicate;
    if (auto* t = h.promise().task) t->SetWait(h, [pred] { return pred(); });
}

} // namespace engine
