/*
 * Owns the tweens in one shared Runner and connects them to the engine loop. The factories create
 * tweens and install the engine hooks on demand; the Late system then calls Advance, which steps
 * the live ones. Ending a tween only marks it dead, and Sweep frees it once no code that may run
 * callbacks is active. The live map counts tweens per node, so it must change together with each
 * birth and death.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// An id of 0 means not registered. ResetAll clears systemId and listenerId, while resetHooked and
// wakeId keep their values.
struct Runner {
    std::vector<std::unique_ptr<Tween>> tweens;   // creation order; dead ones until Sweep
    std::unordered_map<const Node*, int> live;   // live tweens per target node
    int nextId = 1;
    int busy = 0;          // > 0 while user code may run: nothing is freed then
    int systemId = 0;
    int listenerId = 0;
    bool resetHooked = false;
    int wakeId = 0;
};

Runner& R() {
    // Built on first use, so a tween made during static initialisation still finds it ready.
    static Runner r;
    return r;
}

// A counter instead of a flag because scopes nest: a callback run by Advance may call Kill, which
// opens its own.
struct BusyScope {
    BusyScope() { ++R().busy; }
    ~BusyScope() { --R().busy; }
};

} // namespace

// For Tween::Kill, which can be called from outside any scope here. Leave does not sweep, so the
// tween survives its own call.
void Tweens::Enter() { ++R().busy; }
void Tweens::Leave() { --R().busy; }

// Cheap to repeat: each hook is added only while its marker is unset, and the factories call this
// for every tween they make.
void Tweens::Install() {
    Runner& r = R();
    Engine& e = Engine::Get();
    if (!r.resetHooked) {
        r.resetHooked = true;
        e.AddResetHook(&Tweens::ResetAll);
    }
    if (!r.systemId)
        r.systemId = e.AddSystem(SystemPhase::Late, [] { Advance(Time::deltaTime, Time::unscaledDeltaTime); });
    // Tweens hold plain node pointers, so they must die with their node.
    if (!r.listenerId) r.listenerId = e.AddDestroyListener([](Node* n) { DropNode(n); });
    // A playing tween wants every frame; a delayed one only its start.
    if (!r.wakeId)
        r.wakeId = e.AddWakeSource([] {
            double wake = std::numeric_limits<double>::infinity();
            for (const auto& t : R().tweens) {
                if (!t->alive_) continue;
                if (t->started_ || t->delayLeft_ <= 0) return 0.0;
                // Converts the remaining delay to real seconds: 2 s of game time at scale 0.5 is 4
                // s. At scale 0 a delayed game-time tween asks for no wake at all, and infinity
                // remains if nothing else does.
                const double rate = t->realTime_ ? 1.0 : Time::timeScale;
                if (rate > 0) wake = std::min(wake, t->delayLeft_ / rate);
            }
            return wake;
        });
}

Tween& Tweens::Make(Node* node, Tween::Property property, Vec3 to, float duration, const char* what) {
    // Handed out for refused requests: chained setters land here and nothing runs.
    static Tween inert(0, nullptr, Tween::Property::Value, {}, 0);
    if (!node || node->IsDestroying()) {
        if (!node) Log::Error(std::string("tween ") + what + " on a null node ignored");
        // The object is shared by all refused requests, so callbacks left by an earlier chain are
        // cleared each time. It is built alive and must be marked dead before it is handed out.
        inert.alive_ = false;
        inert.started_ = false;
        inert.onComplete_ = nullptr;
        inert.setter_ = nullptr;
        return inert;
    }
    Install();
    Runner& r = R();
    // Plain new, as the private constructor is open to this class but not to std::make_unique. The
    // tween lives on the heap, so the returned reference survives growth of the vector.
    r.tweens.push_back(std::unique_ptr<Tween>(new Tween(r.nextId++, node, property, to, duration)));
    ++r.live[node];
    return *r.tweens.back();
}

Tween& Tweens::MoveLocal(Node* n, Vec3 t, float d) { return Make(n, Tween::Property::LocalPosition, t, d, "MoveLocal"); }
Tween& Tweens::MoveLocalX(Node* n, float x, float d) { return Make(n, Tween::Property::LocalX, {x, 0, 0}, d, "MoveLocalX"); }
Tween& Tweens::MoveLocalY(Node* n, float y, float d) { return Make(n, Tween::Property::LocalY, {y, 0, 0}, d, "MoveLocalY"); }
Tween& Tweens::MoveLocalZ(Node* n, float z, float d) { return Make(n, Tween::Property::LocalZ, {z, 0, 0}, d, "MoveLocalZ"); }
Tween& Tweens::MoveAnchored(Node* n, Vec2 t, float d) { return Make(n, Tween::Property::Anchored, Vec3{t}, d, "MoveAnchored"); }
Tween& Tweens::MoveAnchoredX(Node* n, float x, float d) { return Make(n, Tween::Property::AnchoredX, {x, 0, 0}, d, "MoveAnchoredX"); }
Tween& Tweens::MoveAnchoredY(Node* n, float y, float d) { return Make(n, Tween::Property::AnchoredY, {y, 0, 0}, d, "MoveAnchoredY"); }
Tween& Tweens::Scale(Node* n, Vec3 t, float d) { return Make(n, Tween::Property::Scale, t, d, "Scale"); }
Tween& Tweens::Scale(Node* n, float s, float d) { return Make(n, Tween::Property::Scale, {s, s, s}, d, "Scale"); }
Tween& Tweens::ScaleX(Node* n, float x, float d) { return Make(n, Tween::Property::ScaleX, {x, 0, 0}, d, "ScaleX"); }
Tween& Tweens::ScaleY(Node* n, float y, float d) { return Make(n, Tween::Property::ScaleY, {y, 0, 0}, d, "ScaleY"); }
Tween& Tweens::RotateLocal(Node* n, Vec3 e, float d) { return Make(n, Tween::Property::Rotation, e, d, "RotateLocal"); }

// The owner may be null; such a tween is not tied to a node, so only its id or KillAll reaches it.
Tween& Tweens::Float(Node* owner, float from, float to, float duration, std::function<void(float)> setter) {
    // Make refuses a node being destroyed, so this returns the shared inert tween and drops the
    // setter.
    if (owner && owner->IsDestroying()) return Make(owner, Tween::Property::Value, {}, 0, "Float");
    Install();
    Runner& r = R();
    auto t = std::unique_ptr<Tween>(new Tween(r.nextId++, owner, Tween::Property::Value, {to, 0, 0}, duration));
    t->from_ = from;
    t->setter_ = std::move(setter);
    r.tweens.push_back(std::move(t));
    if (owner) ++r.live[owner];
    return *r.tweens.back();
}

void Tweens::Released(Node* target) {
    Runner& r = R();
    auto it = r.live.find(target);
    // Entries vanish at zero, so the mere presence of a node in the map means it has a live tween.
    if (it != r.live.end() && --it->second <= 0) r.live.erase(it);
}

void Tweens::Advance(float scaledDt, float unscaledDt) {
    Runner& r = R();
    {
        BusyScope busy;
        // Tweens made while this runs wait for the next frame.
        const size_t count = r.tweens.size();
        // Goes by index because a callback may add tweens and reallocate the vector. The pointer t
        // stays valid, as the busy scope holds off Sweep.
        for (size_t i = 0; i < count && i < r.tweens.size(); ++i) {
            Tween* t = r.tweens[i].get();
            if (t->alive_) t->Step(t->realTime_ ? unscaledDt : scaledDt);
        }
    }
    Sweep();
}

int Tweens::Kill(Node* node, bool complete) { return KillWhere(node, complete, false); }

int Tweens::KillMoves(Node* node, bool complete) { return KillWhere(node, complete, true); }

int Tweens::KillWhere(Node* node, bool complete, bool movesOnly) {
    Runner& r = R();
    if (!node || !r.live.count(node)) return 0;
    int stopped = 0;
    {
        BusyScope busy;
        // Tweens started by an OnComplete during this loop lie past count and are not stopped.
        const size_t count = r.tweens.size();
        for (size_t i = 0; i < count && i < r.tweens.size(); ++i) {
            Tween* t = r.tweens[i].get();
            if (!t->alive_ || t->target_ != node || (movesOnly && !t->IsMove())) continue;
            t->Kill(complete);
            ++stopped;
        }
    }
    // Inside an outer Advance or kill the busy count is still above 0, so this does nothing and
    // the outer call sweeps later.
    Sweep();
    return stopped;
}

// Covers tweens without a node too. The result counts those stopped by this loop, not those a
// callback stopped first.
int Tweens::KillAll(bool complete) {
    Runner& r = R();
    int stopped = 0;
    {
        BusyScope busy;
        const size_t count = r.tweens.size();
        for (size_t i = 0; i < count && i < r.tweens.size(); ++i) {
            Tween* t = r.tweens[i].get();
            if (!t->alive_) continue;
            t->Kill(complete);
            ++stopped;
        }
    }
    Sweep();
    return stopped;
}

bool Tweens::IsTweening(const Node* node) { return node && R().live.count(node) > 0; }

Tween* Tweens::Find(int id) {
    if (id <= 0) return nullptr;
    for (auto& t : R().tweens)
        if (t->id_ == id) return t->alive_ ? t.get() : nullptr;
    // Dead tweens awaiting Sweep also yield null, and the inert tween's id 0 is refused at the
    // top.
    return nullptr;
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : R().tweens) n += t->alive_ ? 1 : 0;
    return n;
}

void Tweens::DropNode(Node* node) {
    Runner& r = R();
    if (!r.live.count(node)) return;
    // Die runs no callbacks and leaves the vector alone, so plain iteration works. OnComplete is
    // not called for a destroyed node.
    for (auto& t : r.tweens)
        if (t->alive_ && t->target_ == node) t->Die();
}

void Tweens::Sweep() {
    Runner& r = R();
    if (r.busy > 0) return;
    std::erase_if(r.tweens, [](const std::unique_ptr<Tween>& t) { return !t->alive_; });
}

void Tweens::ResetAll() {
    Runner& r = R();
    // Skips Die because the whole live map is cleared next; no end value is written and no
    // callback runs.
    for (auto& t : r.tweens) t->alive_ = false;
    r.live.clear();
    Sweep();
    Engine& e = Engine::Get();
    if (r.systemId) e.RemoveSystem(r.systemId);
    if (r.listenerId) e.RemoveDestroyListener(r.listenerId);
    // Zeroed ids make the next Install register again. nextId keeps counting, so an id kept from
    // before the reset does not match a new tween.
    r.systemId = r.listenerId = 0;
}

} // namespace engine
