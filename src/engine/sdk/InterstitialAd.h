#pragma once
// An interstitial of the mobile-ads stand-in: a full-screen test creative with a close
// control, which the back key also works. Load answers come in a later frame; opening and closing are reported at
// the stand-ins' next pass (the same frame when it has not run yet).
#include <memory>
#include <string>

#include "engine/sdk/Event.h"
#include "engine/sdk/MobileAds.h"

namespace engine {
class Node;
}

namespace engine::sdk {

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const { return loaded_; }
    // Covers the screen with the loaded ad; does nothing when none is loaded.
    void Show();
    void Destroy();

    // --- inspection and the creative's close control -------------------------------
    const std::string& AdUnitId() const { return unitId_; }
    bool IsShowing() const { return creative_ != nullptr; }
    bool IsDestroyed() const { return destroyed_; }
    int LoadRequests() const { return loadRequests_; }
    int Shows() const { return shows_; }
    // What the close control does: the creative goes, OnAdClosed follows.
    void Close();
    Node* Creative() const { return creative_; }

private:
    explicit InterstitialAd(std::string adUnitId);
    void RemoveCreative();

    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int loadRequests_ = 0;
    int shows_ = 0;
    int generation_ = 0;
    Node* creative_ = nullptr;
    int watch_ = 0;
    int back_ = 0;
};

} // namespace engine::sdk
