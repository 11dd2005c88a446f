/*
 * Shows a turning icon and holds the back key while the game waits. Configure has to supply the
 * spinner path before Awake looks it up. StartLoading and EndLoading then bracket the wait, with
 * registered_ serving as the loading flag.
 */
#include "screens/LoadPanel.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/tween/Tweens.h"
#include "screens/BackKeyManager.h"
#include "screens/ScreenState.h"

void LoadPanel::Configure(const nlohmann::json& settings) {
    if (auto it = settings.find("LoadingTranform"); it != settings.end() && it->is_string())
        spinnerPath_ = it->get<std::string>();
}

void LoadPanel::Awake() {
    screens::InstallResetHook();
    Instance = this;
    if (!LoadingTranform && !spinnerPath_.empty()) LoadingTranform = node()->Find(spinnerPath_);
    if (!LoadingTranform) engine::Log::Error("loading panel " + node()->name + ": no spinner " + spinnerPath_);
}

void LoadPanel::StartLoading() {
    // A second call while loading changes nothing, so there is one back-key entry and one tween.
    if (registered_) return;
    registered_ = BackKeyManager::TryRegister(BackKeyName, [](const std::string&) { return false; });
    // Without a spinner the panel still counts as loading and holds the back key; it just shows no
    // motion.
    if (!registered_ || !LoadingTranform) return;
    // One clockwise turn a second, on real time: a paused game still sees it turn.
    spinTween_ = engine::Tweens::RotateLocal(LoadingTranform, {0, 0, -360}, 1)
                     .SetRelative()
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Incremental)
                     .SetUpdate(true)
                     .Id();
}

void LoadPanel::EndLoading() {
    // The tween is looked up by id, so one that no longer exists is simply not found.
    if (engine::Tween* spin = engine::Tweens::Find(spinTween_)) spin->Kill();
    spinTween_ = 0;
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(BackKeyName);
    }
    engine::Node::Destroy(node());
}

void LoadPanel::OnDestroy() {
    // Covers a panel destroyed without EndLoading; after EndLoading the flag is already false and
    // the entry is not rescinded twice.
    if (registered_) {
        registered_ = false;
        BackKeyManager::Rescind(BackKeyName);
    }
    if (Instance == this) Instance = nullptr;
}
