/*
 * Owns the node tree and drives it one frame at a time: Step advances the clocks, then runs
 * systems, waiting Start calls, updates and routines over flat snapshots of the active tree, and
 * ends with destruction and scene loading. Those snapshots hold raw pointers, so Node::Destroy
 * only marks and queues a node, and ProcessDestroyed frees it later. Components enter through
 * ComponentAttached, which wakes them when their node is active and queues them for Start. Between
 * frames, SecondsToNextFrame and Render walk the same tree and skip inactive or dying branches.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

namespace engine {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

Engine::Engine() : root_(std::make_unique<Node>("<scene>")) {
    // The mark makes Node::Parent hide the root, Node::Destroy refuse it and SetParent treat its
    // matrix as the identity.
    root_->isSceneRoot_ = true;
}

Node* Engine::CreateNode(std::string name, Node* parent) {
    Node* p = parent ? parent : root_.get();
    return p->CreateChild(std::move(name));
}

namespace {
Node* FindAnywhere(const Node& n, std::string_view name) { return n.FindDeep(name); }
}

Node* Engine::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // "A/B/C" splits into "A" and "B/C". Without a slash, substr(0, npos) takes the whole path and
    // rest stays empty.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    Node* head = nullptr;
    for (auto& c : root_->Children())
        if (c->name == first && !c->IsDestroying()) { head = c.get(); break; }
    // Only the first name may match at any depth. If the node chosen lacks the rest of the path
    // the result is null; no other node of the same name is tried.
    if (!head) head = FindAnywhere(*root_, first);
    if (!head) return nullptr;
    return rest.empty() ? head : head->Find(rest);
}

int Engine::AddSystem(SystemPhase phase, std::function<void()> fn) {
    systems_.push_back({nextSystem_, phase, std::move(fn)});
    return nextSystem_++;
}

void Engine::RemoveSystem(int id) {
    std::erase_if(systems_, [id](const System& s) { return s.id == id; });
}

void Engine::ComponentAttached(Component* c) {
    if (instantiating_ > 0) { deferredAwake_.push_back(c); return; }
    if (c->node_->ActiveInHierarchy()) {
        // Set before the call, so that an activation change triggered from inside Awake does not
        // wake the component twice.
        c->awoken_ = true;
        c->Awake();
        if (c->enabled_ && !c->destroyed_) { c->enabledCalled_ = true; c->OnEnable(); }
    }
    // Queued even when inactive; RunPendingStarts keeps it waiting until it is active and enabled.
    QueueStart(c);
}

void Engine::EndInstantiate() {
    // Calls nest: at depth 2 the first call leaves 1 and returns, the second reaches 0 and wakes
    // the list.
    if (--instantiating_ > 0) return;
    // Taken out first because an Awake may instantiate again, which would append to deferredAwake_
    // while it is being walked.
    auto list = std::move(deferredAwake_);
    deferredAwake_.clear();
    for (Component* c : list) {
        if (c->destroyed_) continue;
        // A SetActive during the build may already have woken the component, so both flags are
        // tested again.
        if (c->node_->ActiveInHierarchy() && !c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (c->enabled_ && !c->destroyed_ && !c->enabledCalled_) { c->enabledCalled_ = true; c->OnEnable(); }
        }
        QueueStart(c);
    }
}

int Engine::AddDestroyListener(std::function<void(Node*)> fn) {
    destroyListeners_.push_back({nextListener_, std::move(fn)});
    return nextListener_++;
}

void Engine::RemoveDestroyListener(int id) {
    std::erase_if(destroyListeners_, [id](const Listener& l) { return l.id == id; });
}

void Engine::QueueStart(Component* c) { pendingStart_.push_back(c); }

// Works in batches, at most 64, so that Start calls which keep creating components cannot hold the
// frame forever. What is left stays queued for the next call.
void Engine::RunPendingStarts() {
    // Start may create further components; they start in this same pass.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            if (!c->IsActiveAndEnabled()) { waiting.push_back(c); continue; }
            c->started_ = true;
            c->Start();
        }
        pendingStart_.insert(pendingStart_.begin(), waiting.begin(), waiting.end());
        // Equal sizes mean the Start calls queued nothing new, so the pass ends. With 2 waiting
        // and 1 newly queued the sizes are 2 and 3, and another round runs.
        if (waiting.size() == pendingStart_.size()) break;
    }
}

// Parents come before their children. Disabled components are included, so callers test the flags
// themselves, at the moment of each call.
void Engine::CollectComponents(Node& n, std::vector<Component*>& out) {
    if (!n.active_ || n.destroying_) return;
    for (auto& c : n.components_) out.push_back(c.get());
    for (auto& ch : n.children_) CollectComponents(*ch, out);
}

void Engine::RunSystems(SystemPhase phase) {
    // A system may add or remove systems (a click that starts the first download installs
    // the request poll), so call a copy rather than an element of the changing vector.
    for (size_t i = 0; i < systems_.size(); ++i) {
        if (systems_[i].phase != phase) continue;
        auto fn = systems_[i].fn;
        fn();
    }
}

int Engine::AddWakeSource(WakeSource fn) {
    wakeSources_.push_back({nextWake_, std::move(fn)});
    return nextWake_++;
}

void Engine::RemoveWakeSource(int id) {
    std::erase_if(wakeSources_, [id](const Wake& w) { return w.id == id; });
}

double Engine::SecondsToNextFrame() const {
    // Queued destruction and scene loads are carried out by Step, so they cannot wait for a timer.
    if (frameRequested_ || !pendingDestroy_.empty() || !pendingScene_.empty() || quitRequested) return 0;
    double wake = std::numeric_limits<double>::infinity();
    // Routines of inactive nodes do not run, so they do not wake anything either.
    struct Walk {
        static void Go(const Node& n, double& wake) {
            // Zero is the smallest answer, so the walk stops as soon as it is reached.
            if (!n.active_ || n.destroying_ || wake <= 0) return;
            for (auto& c : n.components_)
                if (!c->destroyed_)
                    for (auto& t : c->tasks_) wake = std::min(wake, t->SecondsToWake());
            for (auto& ch : n.children_) Go(*ch, wake);
        }
    };
    Walk::Go(*root_, wake);
    for (const Wake& w : wakeSources_) {
        if (wake <= 0) break;
        wake = std::min(wake, w.fn());
    }
    // An overdue wait can be negative and counts as due now. Routines due in 2.5 s and a source
    // due in 0.4 s give 0.4.
    return std::max(0.0, wake);
}

void Engine::Step(float dt) {
    inFrame_ = true;
    // Cleared before anything runs, so that a RequestFrame made during this step asks for the
    // following one.
    frameRequested_ = false;
    Time::Advance(dt);
    RunSystems(SystemPhase::Input);
    // Runs before the snapshot is taken, so components created by input handlers get Start and
    // then Update in this frame.
    RunPendingStarts();

    std::vector<Component*> comps;
    comps.reserve(256);
    CollectComponents(*root_, comps);
    for (Component* c : comps)
        if (c->started_ && c->IsActiveAndEnabled()) c->Update();
    // Routines need an active node but not an enabled component, so enabled_ is not tested here.
    for (Component* c : comps)
        if (!c->destroyed_ && !c->tasks_.empty() && c->node_->ActiveInHierarchy()) c->TickRoutines();
    RunSystems(SystemPhase::Late);
    // Collected anew because updates, routines and late systems may have changed the tree.
    comps.clear();
    CollectComponents(*root_, comps);
    for (Component* c : comps)
        if (c->started_ && c->IsActiveAndEnabled()) c->LateUpdate();
    RunPendingStarts();

    RunSystems(SystemPhase::EndOfFrame);
    // Nodes are freed here, after the last use of the pointers in comps.
    ProcessDestroyed();
    LoadPendingScene();
    inFrame_ = false;
}

void Engine::Render(RenderContext& ctx) {
    struct Walk {
        static void Go(Node& n, RenderContext& ctx) {
            if (!n.active_ || n.destroying_) return;
            for (auto& c : n.components_)
                if (c->enabled_ && !c->destroyed_) c->Render(ctx);
            for (auto& ch : n.children_) Go(*ch, ctx);
        }
    };
    Walk::Go(*root_, ctx);
    for (const auto& o : overlays_) o.fn(ctx);
}

int Engine::AddOverlay(Overlay fn) {
    const int id = nextOverlay_++;
    // An empty function still uses up an id but is not stored, because calling it in Render would
    // throw.
    if (fn) overlays_.push_back({id, std::move(fn)});
    return id;
}

void Engine::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const OverlayEntry& o) { return o.id == id; });
}

void Engine::QueueDestroy(Node* n) { pendingDestroy_.push_back(n); }

void Engine::DestroySubtree(Node& n) {
    for (auto& ch : n.children_) DestroySubtree(*ch);
    for (size_t i = 0; i < destroyListeners_.size(); ++i) destroyListeners_[i].fn(&n);
    for (auto& c : n.components_) {
        // A node queued on its own and again below a queued ancestor is visited twice; this keeps
        // its components from being torn down twice.
        if (c->destroyed_) continue;
        if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
        c->destroyed_ = true;
        c->StopAllCoroutines();
        if (c->awoken_) c->OnDestroy();
    }
}

void Engine::ProcessDestroyed() {
    for (int guard = 0; guard < 64 && !pendingDestroy_.empty(); ++guard) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // Drop nodes whose ancestor is also in the batch; the ancestor takes them along.
        for (Node* n : batch) DestroySubtree(*n);
        // With B queued first and then its parent A, B is skipped here and freed together with A.
        for (Node* n : batch) {
            bool underOther = false;
            for (Node* m : batch)
                if (m != n && n->IsChildOf(m)) { underOther = true; break; }
            if (underOther) continue;
            auto owned = n->Detach();
            // Must come before the reset, since the test reads node_ and the parent chain of
            // components about to be freed.
            std::erase_if(pendingStart_, [&](Component* c) { return c->node_ == n || c->node_->IsChildOf(n); });
            owned.reset();
        }
    }
}

void Engine::LoadPendingScene() {
    if (pendingScene_.empty()) return;
    // Moved out first, so a scene requested by OnDestroy or by the loader stays pending for a
    // later frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    for (auto& c : root_->children_)
        if (!c->persistent_) Node::Destroy(c.get());
    ProcessDestroyed();
    // Set before the loader runs, so code woken by the load already sees the new name.
    currentScene_ = name;
    if (!sceneLoader_ || !sceneLoader_(name)) Log::Error("scene not found: " + name);
    RunPendingStarts();
}

void Engine::FlushSceneLoad() { LoadPendingScene(); }

void Engine::SendApplicationPause(bool paused) {
    std::vector<Component*> comps;
    CollectComponents(*root_, comps);
    for (Component* c : comps)
        if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Engine::SendApplicationQuit() {
    std::vector<Component*> comps;
    CollectComponents(*root_, comps);
    for (Component* c : comps)
        if (c->IsActiveAndEnabled()) c->OnApplicationQuit();
}

void Engine::Reset() {
    Engine& e = Get();
    // Unlike a scene load, this takes persistent nodes too.
    for (auto& c : e.root_->children_) Node::Destroy(c.get());
    e.ProcessDestroyed();
    // Cleared after the teardown, because OnDestroy callbacks may have queued starts or requested
    // a scene.
    e.pendingStart_.clear();
    e.pendingScene_.clear();
    e.currentScene_.clear();
    e.quitRequested = false;
    Time::Reset();
    for (auto& hook : e.resetHooks_) hook();
}

} // namespace engine
