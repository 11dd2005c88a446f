#pragma once
// Behaviour attached to a node. The engine calls, per component:
//   Awake        once, when the node is first active (after its template is built)
//   OnEnable / OnDisable   when it becomes active-and-enabled or stops being so
//   Start        once, before its first Update (in the frame after it was created,
//                or at the end of the creating frame, before rendering)
//   Update / LateUpdate    every frame while active and enabled
//   OnDestroy    when its node is destroyed (end of frame, or scene load)
//   OnApplicationPause(bool), OnApplicationQuit   application events
// Routines started by the component end with it, and when its node is deactivated.
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/time/Routine.h"

namespace engine {

class Node;
class RenderContext;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Drawing, in tree order; only visual components override it.
    virtual void Render(RenderContext& /*ctx*/) {}
    // Pointer hit test in canvas (design) coordinates. Visual components that take
    // touches answer true inside their rectangle; the topmost answering node is hit.
    virtual bool RaycastHit(Vec2 /*designPoint*/) const { return false; }
    // Settings from a template; unknown keys are ignored.
    virtual void Configure(const nlohmann::json& /*settings*/) {}

    // Starts a routine: its first step runs now. Returns false when it ended in that step.
    bool StartCoroutine(Routine routine);
    void StopAllCoroutines();
    int RunningCoroutines() const { return static_cast<int>(tasks_.size()); }

private:
    friend class Node;
    friend class Engine;
    void TickRoutines();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool enabledCalled_ = false;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
};

} // namespace engine
