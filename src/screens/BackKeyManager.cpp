/*
 * Keeps a stack of back-key handlers and lets the top entry set the game's time scale. Registrants
 * push through TryRegister, which creates the dispatcher if needed, and leave through Rescind.
 * Update turns a key release into one walk down the stack, unless a full-screen ad is showing and
 * takes the key instead.
 */
#include "screens/BackKeyManager.h"

#include <algorithm>
#include <stdexcept>

#include "ads/ADController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "screens/ScreenState.h"

std::string BackKeyManager::ReceiveDelegateArgsFunc(const std::string& key, BackKeyPressed func, bool /*isDialog*/,
                                                    float timeScale) {
    std::string used = key;
    if (used.empty()) {
        used = "DefaultName" + std::to_string(identity);
        ++identity;
    }
    // Checked before the push, so a refused key changes neither the stack nor the time scale.
    if (GetDelegateFromKey(used)) throw std::runtime_error(used);
    Stack.push_back({std::move(func), used, timeScale});
    engine::Time::timeScale = timeScale;
    return used;
}

void BackKeyManager::RescindDelegate(const std::string& key) {
    if (key.empty()) return;
    for (auto it = Stack.rbegin(); it != Stack.rend(); ++it) {
        if (it->Key == key) {
            // erase needs a forward iterator, and base() of a reverse iterator points one element
            // further on; stepping once first lands on the match itself.
            Stack.erase(std::next(it).base());
            break;
        }
    }
    SetTimeScale();
}

BackKeyDelegate* BackKeyManager::GetDelegateFromKey(const std::string& key) {
    auto it = std::find_if(Stack.begin(), Stack.end(), [&](const BackKeyDelegate& d) { return d.Key == key; });
    return it == Stack.end() ? nullptr : &*it;
}

void BackKeyManager::SetTimeScale() {
    // Removing a paused dialog (0) above a running screen (1) brings back 1. Once the stack is
    // empty, the last scale applied stays.
    if (!Stack.empty()) engine::Time::timeScale = Stack.back().TimeScale;
}

void BackKeyManager::OnBackKeyUp() {
    const bool adVisible = IsFullScreenAdVisible ? IsFullScreenAdVisible() : ADController::FullScreenAdShowing();
    if (adVisible) {
        if (ForwardToFullScreenAd) ForwardToFullScreenAd();
        else if (ADController::Init) ADController::Init->RefreshFullAd(FullScreenBackKeyId);
        return;
    }
    // The start is fixed before the first call; a handler may remove its own entry (or
    // others), so every step re-checks the index and calls a copy of the entry.
    for (size_t i = Stack.size(); i-- > 0;) {
        // If the top of three entries removes itself and the one below, the size drops to 1: index
        // 1 is skipped and index 0 is next, provided the handler returned true.
        if (i >= Stack.size()) continue;
        // The copy keeps the function alive while it runs, even if it erases its own entry or a
        // push reallocates the vector.
        const BackKeyDelegate entry = Stack[i];
        if (!entry.Func) continue;
        // Stays false when the handler throws, so a failing handler also stops the key.
        bool passOn = false;
        try {
            passOn = entry.Func(entry.Key);
        } catch (const std::exception& e) {
            engine::Log::Error("back key handler " + entry.Key + " failed: " + e.what());
        }
        if (!passOn) break;
    }
}

void BackKeyManager::Awake() {
    screens::InstallResetHook();
    if (Init && Init != this) {
        // Update may still run before the node is gone; the flag keeps one release from being
        // dispatched twice.
        duplicate_ = true;
        engine::Node::Destroy(node());
        return;
    }
    Init = this;
    if (!node()->Parent()) node()->DontDestroyOnLoad();
}

void BackKeyManager::Update() {
    if (duplicate_) return;
    if (engine::Input::GetBackKeyUp()) OnBackKeyUp();
}

void BackKeyManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the real dispatcher.
    if (Init == this) Init = nullptr;
}

BackKeyManager& BackKeyManager::Ensure() {
    if (!Init) {
        engine::Node* n = engine::Engine::Get().CreateNode("BackKeyManager");
        auto& made = n->AddComponent<BackKeyManager>();
        // Inside a template build Awake waits; the dispatcher is needed now.
        if (!Init) {
            // When Awake runs later it finds Init equal to this and does not take itself for a
            // duplicate.
            Init = &made;
            n->DontDestroyOnLoad();
        }
    }
    return *Init;
}

bool BackKeyManager::TryRegister(const std::string& key, BackKeyPressed func, bool isDialog, float timeScale) {
    try {
        Ensure().ReceiveDelegateArgsFunc(key, std::move(func), isDialog, timeScale);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("back key already registered: ") + e.what());
        return false;
    }
}

void BackKeyManager::Rescind(const std::string& key) {
    if (Init) Init->RescindDelegate(key);
}
