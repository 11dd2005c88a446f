#pragma once
// Step-wise routines resumed once per frame, written as C++20 coroutines:
//
//   Routine Blink(Node* n) {
//       co_await WaitForSeconds{0.5f};      // game time
//       co_await WaitForRealSeconds{0.2f};  // real time, ignores Time::timeScale
//       co_await NextFrame{};
//       WaitUntil ready{[&] { return done; }};
//       co_await ready;                      // see the note on WaitUntil
//       co_await OtherRoutine();            // runs nested, first step at once
//   }
//   component.StartCoroutine(Blink(node));
//
// A started routine runs its first step immediately (inside StartCoroutine), then one
// step per frame while its wait is over. It ends with its owning component.
#include <coroutine>
#include <functional>
#include <memory>

namespace engine {

class RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { auto h = h_; h_ = {}; return h; }

    // Awaiting a routine runs it nested; the caller resumes when it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept;
    void await_resume() const noexcept {}

private:
    Handle h_{};
};

// One running routine chain: the outermost coroutine, the innermost one to resume and
// what it waits for.
class RoutineTask {
public:
    explicit RoutineTask(Routine::Handle root);
    ~RoutineTask();
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;

    // Runs steps while the current wait is satisfied; returns false once the routine has ended.
    bool Tick();
    bool Done() const { return done_; }
    // Seconds of real time until the current wait can be over: 0 for a wait checked every
    // frame (NextFrame, WaitUntil), a timer's rest, or infinity for game time at time scale 0.
    double SecondsToWake() const;

    // What a routine waits for, so a resting loop knows when to wake.
    enum class WaitKind { EveryFrame, GameTime, RealTime };
    // Used by the awaiters; `until` is the clock value (game or real seconds) a timer waits for.
    void SetWait(std::coroutine_handle<> current, std::function<bool()> ready,
                 WaitKind kind = WaitKind::EveryFrame, double until = 0);
    void SetCurrent(std::coroutine_handle<> current) { current_ = current; }
    void MarkDone() { done_ = true; }

private:
    Routine::Handle root_;
    std::coroutine_handle<> current_;
    std::function<bool()> ready_;
    WaitKind kind_ = WaitKind::EveryFrame;
    double until_ = 0;
    bool done_ = false;
};

// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits the given seconds of game time (scaled).
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits the given seconds of real time, whatever the time scale.
struct WaitForRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return seconds <= 0; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits until the predicate holds, checked once per frame (and at once).
// Name the awaiter before awaiting it. g++ 12 destroys a temporary awaiter whose
// members own memory twice when it is awaited in place (`co_await WaitUntil{...}`).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
    void await_resume() const noexcept {}
};

// Waits until `target->isDone()` (a web request, anything with isDone), checked once
// per frame (and at once). It holds a plain pointer and nothing else, so it may be
// awaited in place as a temporary (`co_await WaitForDone{request.get()}`): g++ 12
// destroys such a temporary twice, which only an awaiter that owns memory minds. The
// target must outlive the wait.
template <class T>
struct WaitForDone {
    const T* target;
    bool await_ready() const { return target->isDone(); }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        const T* t = target;
        if (auto* task = h.promise().task) task->SetWait(h, [t] { return t->isDone(); });
    }
    void await_resume() const noexcept {}
};
// Spelled out for compilers without deduction for aggregates (Emscripten's clang 14).
template <class T>
WaitForDone(T*) -> WaitForDone<T>;

} // namespace engine
