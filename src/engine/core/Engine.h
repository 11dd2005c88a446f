#pragma once
// The frame loop and the world it runs. One frame, in order:
//
//   | phase          | what runs                                                  |
//   |----------------|------------------------------------------------------------|
//   | clocks         | Time::Advance(dt)                                          |
//   | Input systems  | queued pointer and key events are dispatched               |
//   | Start          | Start of components created since the last pass            |
//   | Update         | Component::Update, tree order                              |
//   | Routines       | routines whose wait is over resume one step                |
//   | Late systems   | tweens, web request polling                                |
//   | LateUpdate     | Component::LateUpdate                                      |
//   | Start          | components created during this frame get Start now         |
//   | end of frame   | deferred destruction, then a requested scene load          |
//
// Rendering is separate (Render), so a backend draws after Step.
//
// Resting: a window (or browser) loop need not run frames in which nothing can happen.
// SecondsToNextFrame says how long the world can be left alone: routines waiting frame by
// frame, and wake sources that want every frame (running tweens, transfers in flight),
// answer 0; timers answer their rest; nothing at all answers infinity. What a frame shows
// is compared by FramePacer, which also keeps frames coming for a moment after input.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"

namespace engine {

class Component;
class RenderContext;

enum class SystemPhase { Input, Late, EndOfFrame };

class Engine {
public:
    static Engine& Get();
    // Destroys every node (OnDestroy runs), resets the clocks and runs the reset hooks,
    // so that services drop what they hold. Systems stay installed. For tests and shutdown.
    static void Reset();

    // Top-level nodes of the current scene (and the persistent ones) are children of this node.
    Node& SceneRoot() { return *root_; }
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // First node in tree order whose path matches: the first name is matched against the
    // top-level nodes first, then against any node; the rest goes below it.
    Node* Find(std::string_view path) const;

    void Step(float dt);
    // Draws the scene, then the overlays (on top of everything, in the order added).
    void Render(RenderContext& ctx);
    // Drawing that belongs to no node, such as the keyboard focus frame.
    using Overlay = std::function<void(RenderContext&)>;
    int AddOverlay(Overlay fn);
    void RemoveOverlay(int id);

    int AddSystem(SystemPhase phase, std::function<void()> fn);
    void RemoveSystem(int id);

    // Scene loads take effect at the end of the frame.
    void RequestScene(std::string name) { pendingScene_ = std::move(name); }
    const std::string& CurrentScene() const { return currentScene_; }
    using SceneLoader = std::function<bool(const std::string& name)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Applies a pending scene load at once (start-up).
    void FlushSceneLoad();

    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    // Lifecycle hooks used by Node and Component.
    void ComponentAttached(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Node* n);
    void RunPendingStarts();
    void ProcessDestroyed();
    bool InFrame() const { return inFrame_; }

    // Called for every node of a destroyed subtree, before its components go.
    int AddDestroyListener(std::function<void(Node*)> fn);
    void RemoveDestroyListener(int id);
    // Called by Reset, so that services drop what they hold.
    void AddResetHook(std::function<void()> fn) { resetHooks_.push_back(std::move(fn)); }

    // While building a template, Awake waits until the whole tree and its settings exist.
    void BeginInstantiate() { ++instantiating_; }
    void EndInstantiate();

    // A wake source answers the seconds of real time until it next changes something:
    // 0 when it wants every frame, infinity when only an event can change it.
    using WakeSource = std::function<double()>;
    int AddWakeSource(WakeSource fn);
    void RemoveWakeSource(int id);
    // The next frame is wanted whatever the sources say (cleared by the next Step).
    void RequestFrame() { frameRequested_ = true; }
    // Seconds of real time until a frame could differ from the last one without input:
    // the earliest routine wait and wake source, 0 while anything waits frame by frame.
    double SecondsToNextFrame() const;

    // Set by the quit path; the backend's loop ends when it is true.
    bool quitRequested = false;

private:
    Engine();
    void CollectComponents(Node& n, std::vector<Component*>& out);
    void RunSystems(SystemPhase phase);
    void DestroySubtree(Node& n);
    void LoadPendingScene();

    std::unique_ptr<Node> root_;
    std::vector<Component*> pendingStart_;
    std::vector<Node*> pendingDestroy_;
    struct System { int id; SystemPhase phase; std::function<void()> fn; };
    std::vector<System> systems_;
    int nextSystem_ = 1;
    std::string pendingScene_;
    std::string currentScene_;
    SceneLoader sceneLoader_;
    bool inFrame_ = false;
    int instantiating_ = 0;
    std::vector<Component*> deferredAwake_;
    struct Listener { int id; std::function<void(Node*)> fn; };
    std::vector<Listener> destroyListeners_;
    int nextListener_ = 1;
    std::vector<std::function<void()>> resetHooks_;
    struct OverlayEntry { int id; Overlay fn; };
    std::vector<OverlayEntry> overlays_;
    int nextOverlay_ = 1;
    struct Wake { int id; WakeSource fn; };
    std::vector<Wake> wakeSources_;
    int nextWake_ = 1;
    bool frameRequested_ = false;
};

} // namespace engine
