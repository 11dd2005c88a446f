/*
 * Carries one tween from its delay to its end. Step uses up the delay, lets Begin fix the start
 * and end values, then counts runs and has Apply interpolate and Write the result to the node or
 * setter. Finish handles the last value and the completion callback, and is reached from Step or
 * from a completing Kill. Both ways of ending go through Die, which keeps the per-node count in
 * Tweens right.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"

namespace engine {

namespace {
// Negative, NaN and infinite input all become 0, so later arithmetic sees finite seconds. A
// duration of 0 ends the tween in the first step of play.
double CleanSeconds(float s) { return std::isfinite(s) && s > 0 ? static_cast<double>(s) : 0.0; }

void ReportThrow(const char* what) {
    Log::Error(std::string("tween callback failed: ") + what);
}
} // namespace

Tween::Tween(int id, Node* target, Property property, Vec3 to, float duration)
    : id_(id), target_(target), property_(property), to_(to), duration_(CleanSeconds(duration)) {}

Tween& Tween::SetDelay(float seconds) {
    if (!started_) delayLeft_ = CleanSeconds(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) { ease_ = ease; return *this; }

Tween& Tween::SetUpdate(bool realTime) { realTime_ = realTime; return *this; }

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count is stored as -1; later tests only ask whether loops_ is positive.
    loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    // Begin has already used the flag once play has started, so a late change is ignored.
    if (!started_) relative_ = relative;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) { onComplete_ = std::move(fn); return *this; }

void Tween::Kill(bool complete) {
    if (!alive_) return;
    // Callbacks may kill everything; keep this object until the call is over.
    Tweens::Enter();
    if (!complete) Die();
    else {
        // A tween killed during its delay has no start or end value yet; Finish would write the
        // default ones without this.
        if (!started_) Begin();
        Finish();
    }
    // Leave only lowers the busy count. The dead tween stays allocated until a later Sweep, so
    // this object is still valid on return.
    Tweens::Leave();
}

void Tween::Begin() {
    started_ = true;
    delayLeft_ = 0;
    start_ = property_ == Property::Value ? Vec3{from_, 0, 0} : Read();
    // A start of 3 with a relative target of 2 ends at 5.
    end_ = relative_ ? start_ + to_ : to_;
}

// Single-axis properties put their number in x whichever axis they drive, and Write takes it from
// x again. The two switches must agree on this.
Vec3 Tween::Read() const {
    const Node& n = *target_;
    switch (property_) {
    case Property::LocalPosition: return n.LocalPosition();
    case Property::LocalX: return {n.LocalPosition().x, 0, 0};
    case Property::LocalY: return {n.LocalPosition().y, 0, 0};
    case Property::LocalZ: return {n.LocalPosition().z, 0, 0};
    case Property::Anchored: return Vec3{n.AnchoredPosition()};
    case Property::AnchoredX: return {n.AnchoredPosition().x, 0, 0};
    case Property::AnchoredY: return {n.AnchoredPosition().y, 0, 0};
    case Property::Scale: return n.LocalScale();
    case Property::ScaleX: return {n.LocalScale().x, 0, 0};
    case Property::ScaleY: return {n.LocalScale().y, 0, 0};
    case Property::Rotation: return n.LocalEulerAngles();
    case Property::Value: return {from_, 0, 0};
    }
    return {};
}

void Tween::Write(Vec3 v) {
    if (property_ == Property::Value) {
        if (!setter_) return;
        // User code: an exception is logged here, so the other tweens of the frame still get their
        // step.
        try {
            setter_(v.x);
        } catch (const std::exception& e) {
            ReportThrow(e.what());
        } catch (...) {
            ReportThrow("unknown exception");
        }
        return;
    }
    Node& n = *target_;
    // Single-axis tweens read the other axes every frame, so tweens of x and y compose.
    switch (property_) {
    case Property::LocalPosition: n.SetLocalPosition(v); break;
    case Property::LocalX: { Vec3 p = n.LocalPosition(); p.x = v.x; n.SetLocalPosition(p); break; }
    case Property::LocalY: { Vec3 p = n.LocalPosition(); p.y = v.x; n.SetLocalPosition(p); break; }
    case Property::LocalZ: { Vec3 p = n.LocalPosition(); p.z = v.x; n.SetLocalPosition(p); break; }
    case Property::Anchored: n.SetAnchoredPosition(v.xy()); break;
    case Property::AnchoredX: { Vec2 p = n.AnchoredPosition(); p.x = v.x; n.SetAnchoredPosition(p); break; }
    case Property::AnchoredY: { Vec2 p = n.AnchoredPosition(); p.y = v.x; n.SetAnchoredPosition(p); break; }
    case Property::Scale: n.SetLocalScale(v); break;
    case Property::ScaleX: { Vec3 s = n.LocalScale(); s.x = v.x; n.SetLocalScale(s); break; }
    case Property::ScaleY: { Vec3 s = n.LocalScale(); s.y = v.x; n.SetLocalScale(s); break; }
    case Property::Rotation: n.SetLocalEulerAngles(v); break;
    case Property::Value: break;
    }
}

void Tween::Apply(float eased) {
    const Vec3 delta = end_ - start_;
    Vec3 base = start_;
    // Shifts the base by the runs already done. From 0 to 90 with two runs done and eased 0.5, the
    // value is 180 + 45 = 225.
    if (loopType_ == LoopType::Incremental) base = start_ + delta * static_cast<float>(loopsDone_);
    Write(base + delta * eased);
}

void Tween::Step(double dt) {
    if (!alive_) return;
    if (!(dt > 0)) dt = 0;
    if (!started_) {
        // A delay of 0.1 and a dt of 0.25 leave -0.1 + 0.25 = 0.15 for play. Without a delay the
        // whole dt goes into play.
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        dt = -delayLeft_;  // what the delay did not use goes into play
        Begin();
    }
    elapsed_ += dt;
    // Must precede the divisions by duration_ below. It ends even a tween set to loop forever.
    if (duration_ <= 0) { Finish(); return; }
    if (elapsed_ >= duration_) {
        // With a duration of 0.5 and 1.2 elapsed, two runs are over and 0.2 goes into the third.
        // If loops_ is 2, the tween finishes instead.
        const double whole = std::floor(elapsed_ / duration_);
        if (loops_ > 0 && static_cast<double>(loopsDone_) + whole >= loops_) { Finish(); return; }
        loopsDone_ += static_cast<long long>(whole);
        elapsed_ -= whole * duration_;
        // Rounding in the subtraction can land just outside the run; restarting at 0 keeps the
        // progress within [0, 1).
        if (elapsed_ < 0 || elapsed_ >= duration_) elapsed_ = 0;
    }
    Apply(Easing::Evaluate(ease_, static_cast<float>(elapsed_ / duration_)));
}

void Tween::Finish() {
    if (!alive_) return;
    // Dead before anything runs, so a setter or callback that kills or completes this
    // tween again finds nothing to do.
    Die();
    Vec3 last = end_;
    if (loopType_ == LoopType::Incremental) {
        // An endless tween counts its current run as complete. Three incremental runs from 0 to 90
        // end at 270.
        const long long runs = loops_ > 0 ? loops_ : loopsDone_ + 1;
        last = start_ + (end_ - start_) * static_cast<float>(runs);
    }
    loopsDone_ = loops_ > 0 ? loops_ : loopsDone_ + 1;
    elapsed_ = 0;
    Write(last);
    if (!onComplete_) return;
    // Moved out first, so the callback runs from a local and its captures are released when this
    // call returns. A moved-from std::function has an unspecified state, hence the explicit reset.
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    try {
        fn();
    } catch (const std::exception& e) {
        ReportThrow(e.what());
    } catch (...) {
        ReportThrow("unknown exception");
    }
}

void Tween::Die() {
    // The guard makes each tween report its release once; a second report would lower the count
    // for another tween on the same node.
    if (!alive_) return;
    alive_ = false;
    if (target_) Tweens::Released(target_);
}

} // namespace engine
