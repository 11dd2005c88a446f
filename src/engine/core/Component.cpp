#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

Component::~Component() = default;

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!node_ || !node_->ActiveInHierarchy() || destroyed_) return;
    if (on && !enabledCalled_) {
        enabledCalled_ = true;
        OnEnable();
        if (!started_) Engine::Get().QueueStart(this);
    } else if (!on && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

bool Component::StartCoroutine(Routine routine) {
    if (!routine.Valid() || destroyed_) return false;
    auto task = std::make_unique<RoutineTask>(routine.Release());
    if (!task->Tick()) return false;
    tasks_.push_back(std::move(task));
    return true;
}

void Component::StopAllCoroutines() {
    // A routine may stop its own owner; keep the tasks alive until this call returns.
    auto old = std::move(tasks_);
    tasks_.clear();
    old.clear();
}

void Component::TickRoutines() {
    // Routines started during this pass run their first step at once and wait for the next frame.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count && i < tasks_.size(); ++i) {
        RoutineTask* t = tasks_[i].get();
        if (!t->Done()) t->Tick();
        if (destroyed_ || tasks_.empty()) return;
    }
    std::erase_if(tasks_, [](auto& t) { return t->Done(); });
}

} // namespace engine
