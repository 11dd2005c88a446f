#pragma once
// One tween: a property of a node (or a plain value) running from its value at the
// start of play to an end value over a duration. Made by the factories of Tweens
// (Tweens.h), set up by chained setters, owned and advanced by the tween system.
//
// Life of a tween, per frame:
//
//   | state    | what a frame does                                                  |
//   |----------|--------------------------------------------------------------------|
//   | delayed  | counts the delay down; the time left over goes on into play         |
//   | begin    | reads the start value (now, not at creation), fixes the end value   |
//   | playing  | sets start + (end - start) * ease(t); t = elapsed / duration        |
//   | loop end | starts the next run with the time left over (several in one frame)  |
//   | end      | sets the end value exactly, dies, then runs OnComplete once         |
//
// A killed or finished tween is inert: setters do nothing useful and it is freed at
// the next frame. Do not keep a Tween& past the statement that made it; keep Id()
// and look it up with Tweens::Find.
#include <cstdint>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Easing.h"

namespace engine {

class Node;

enum class LoopType {
    Restart,      // each run goes from the start value to the end value again
    Incremental,  // each run starts where the last one ended (a spin keeps turning)
};

class Tween {
public:
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // --- settings, for the creating chain; each returns *this ------------------------
    // Seconds (>= 0) before play begins; waited once, not before every loop.
    Tween& SetDelay(float seconds);
    // Ease::Default (OutQuad) unless set.
    Tween& SetEase(Ease ease);
    // true: advanced by Time::unscaledDeltaTime, so it runs while Time::timeScale is 0.
    Tween& SetUpdate(bool realTime);
    // Number of runs in all, -1 for forever (0 counts as 1). Default: 1, Restart.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The target becomes an offset added to the start value.
    Tween& SetRelative(bool relative = true);
    // Runs once, after the end value is set, when the tween ends or is completed.
    // It may start or kill tweens, this one included.
    Tween& OnComplete(std::function<void()> fn);

    // --- control ------------------------------------------------------------------------
    // Stops the tween. complete = true first jumps to the end value and runs OnComplete
    // (a tween that loops forever lands at the end of its current run).
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // --- state --------------------------------------------------------------------------
    bool IsActive() const { return alive_; }              // not finished, not killed
    bool IsPlaying() const { return alive_ && started_; }  // active and past its delay
    int Id() const { return id_; }                         // 0 for a tween that never ran
    Node* Target() const { return alive_ ? target_ : nullptr; }
    float Duration() const { return static_cast<float>(duration_); }
    long long CompletedLoops() const { return loopsDone_; }
    // Drives the local or anchored position (whole or one axis).
    bool IsMove() const { return property_ <= Property::AnchoredY; }

private:
    friend class Tweens;
    // Moves come first: IsMove relies on the order.
    enum class Property : uint8_t {
        LocalPosition, LocalX, LocalY, LocalZ,
        Anchored, AnchoredX, AnchoredY,
        Scale, ScaleX, ScaleY,
        Rotation,
        Value,
    };
    Tween(int id, Node* target, Property property, Vec3 to, float duration);

    void Step(double dt);
    void Begin();
    Vec3 Read() const;
    void Write(Vec3 v);
    void Apply(float eased);
    void Finish();
    void Die();

    int id_;
    Node* target_;
    Property property_;
    Vec3 to_;
    Vec3 start_{};
    Vec3 end_{};
    double duration_;
    double delayLeft_ = 0;
    double elapsed_ = 0;    // inside the current run
    long long loopsDone_ = 0;
    int loops_ = 1;         // -1: forever
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::Default;
    bool realTime_ = false;
    bool relative_ = false;
    bool started_ = false;
    bool alive_ = true;
    float from_ = 0;                      // Value tweens
    std::function<void(float)> setter_;   // Value tweens
    std::function<void()> onComplete_;
};

} // namespace engine
