#pragma once
// A banner of the mobile-ads stand-in. Created visible, like the real one: once a
// load succeeds the strip appears unless Hide was called. Notifications arrive in a
// later frame through the events below.
#include <memory>
#include <string>

#include "engine/sdk/Event.h"
#include "engine/sdk/MobileAds.h"

namespace engine {
class Node;
}

namespace engine::sdk {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Event<> OnAdLoaded;
    Event<std::string> OnAdFailedToLoad;  // the failure message

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Removes the banner for good; pending answers are dropped.
    void Destroy();

    // --- inspection (tests, diagnostics) ---------------------------------------------
    const std::string& AdUnitId() const { return unitId_; }
    AdPosition Position() const { return position_; }
    AdSize Size() const { return size_; }
    bool IsLoaded() const { return loaded_; }
    bool IsDestroyed() const { return destroyed_; }
    // The strip is on screen: loaded, not hidden, not destroyed.
    bool IsOnScreen() const { return strip_ != nullptr; }
    int LoadRequests() const { return loadRequests_; }
    Node* Creative() const { return strip_; }

private:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    void Refresh();
    void RemoveStrip();

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    int loadRequests_ = 0;
    int generation_ = 0;
    Node* strip_ = nullptr;
    int watch_ = 0;
};

} // namespace engine::sdk
