#pragma once
// The back key (Android's back, Escape on a desktop; only the release counts) goes to
// whatever screen or dialog is on top. Screens and dialogs push a handler under a
// unique key while they are open and remove it when they close or are destroyed.
//
// Per frame, in Update:
//
//   | situation                        | what happens                                  |
//   |----------------------------------|-----------------------------------------------|
//   | key not released this frame      | nothing (holding it does nothing)             |
//   | a full-screen ad is visible      | the ad controller gets RefreshFullAd(10); no  |
//   |                                  | handler runs                                  |
//   | stack empty                      | nothing                                       |
//   | otherwise                        | top handler runs; true passes the key on to   |
//   |                                  | the entry below, false stops                  |
//
// The start position is taken before the first call, so a handler that removes its
// own entry is not visited again.
//
// One instance: the first one created stores itself in Init and survives scene loads;
// any later one destroys its own node at creation.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

// Returns true to hand the key on to the entry below.
using BackKeyPressed = std::function<bool(const std::string& key)>;

struct BackKeyDelegate {
    BackKeyPressed Func;
    std::string Key;
    float TimeScale = 1;  // Time::timeScale while this entry is on top
};

class BackKeyManager : public engine::Component {
public:
    static inline BackKeyManager* Init = nullptr;

    std::vector<BackKeyDelegate> Stack;  // oldest first; back() is the top
    int32_t identity = 0;                // counter for generated keys

    // Pushes a handler and applies its time scale. An empty key becomes "DefaultName" +
    // identity (then identity grows). isDialog is accepted and ignored. Returns the key.
    // A key already on the stack throws std::runtime_error(key): nothing is pushed and
    // the time scale stays as it was. Callers inside engine callbacks must catch it
    // (or use TryRegister), so that it never reaches the frame loop.
    std::string ReceiveDelegateArgsFunc(const std::string& key, BackKeyPressed func, bool isDialog = false,
                                        float timeScale = 1);
    // Removes the topmost entry with that key, then SetTimeScale. Empty key: nothing.
    void RescindDelegate(const std::string& key);
    // The first entry from the bottom with that key, or null.
    BackKeyDelegate* GetDelegateFromKey(const std::string& key);
    // The top entry's time scale becomes Time::timeScale; an empty stack leaves it.
    void SetTimeScale();

    // Runs the dispatch above once, as if the key had just been released.
    void OnBackKeyUp();

    // The dispatcher, created on a persistent node "BackKeyManager" when none exists.
    static BackKeyManager& Ensure();
    // ReceiveDelegateArgsFunc on Ensure(), for registrants inside engine callbacks: a
    // refused key logs one error line and returns false (the caller aborts its step).
    static bool TryRegister(const std::string& key, BackKeyPressed func, bool isDialog = false, float timeScale = 1);
    // RescindDelegate on Init, when there is one.
    static void Rescind(const std::string& key);

    // Whether a full-screen ad covers the screen; empty means ask ADController. Tests
    // may set it.
    static inline std::function<bool()> IsFullScreenAdVisible;
    // Gets the key while a full-screen ad is visible; empty means
    // ADController::Init->RefreshFullAd(FullScreenBackKeyId).
    static inline std::function<void()> ForwardToFullScreenAd;
    static constexpr int FullScreenBackKeyId = 10;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool duplicate_ = false;
};
