#pragma once
// Provider-neutral front for the banner and the interstitial. Only AdMob is wired;
// every other provider is refused with a log line. It knows nothing of the game: the
// placement controller (ADController) creates the settings, initialises it and is its
// only caller.
//
// Banner:        none -> requested -> loaded (shown or hidden as wanted) <-> Show/Hide
// Interstitial:  none -> requested -> loaded -> shown -> opened -> closed -> none
//
// The library's answers arrive in later frames through the handlers below, which
// raise the subscriber lists. Every log line goes through Debugger at debug level.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "ads/AdModels.h"
#include "ads/Delegate.h"
#include "engine/core/Component.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"

namespace QuennUtilities {

// A parameter value of a house-ad action: null (missing), text, whole number, number
// or flag.
using HomeAdValue = std::variant<std::monostate, std::string, long long, double, bool>;

class AdManager : public engine::Component {
public:
    using AdProviderName = Models::AdProviderName;
    using AdType = Models::AdType;

    // Once per process: later calls return at once and keep the first settings. The
    // manager goes on the placement controller's persistent node.
    static void Initialize(const Models::AdSettings& settings);
    static AdManager* Instance() { return instance_; }

    bool IsBannerVisible() const { return _bannerShown; }
    // An interstitial is on screen: set when it opens, cleared when it closes.
    bool IsFullVisible = false;

    void RequestBanner(AdProviderName provider, engine::sdk::AdPosition position);
    void ShowBanner();
    void HideBanner();
    // HideBanner, and the banner object is told to hide even when it was shown by a
    // repeated RequestBanner alone (which does not count it as shown).
    void HideBannerNow();
    void RequestFullscreen(AdProviderName provider, bool autoShow);
    void ShowFullscreen();
    bool IsReady(AdProviderName provider, AdType type) const;

    // A house ad's action. "click" (any letter case) opens the store page of the
    // promoted game; each value is percent-encoded, so that none can add or change
    // the link's query keys or the referrer's. Anything else is ignored.
    void HomeAd_Action(const std::string& action, const std::map<std::string, HomeAdValue>& parameters);
    // The link HomeAd_Action opens; nullopt when a key or a value is missing.
    static std::optional<std::string> HomeAdStoreLink(const std::map<std::string, HomeAdValue>& parameters);

    Delegate<AdProviderName> BannerLoaded;
    Delegate<AdProviderName, std::string> BannerFailed;
    Delegate<AdProviderName> FullScreenLoaded;
    Delegate<AdProviderName, std::string> FullScreenFailed;
    Delegate<AdProviderName> FullScreenClosed;

    void OnDestroy() override;

    // --- inspection (tests) ---------------------------------------------------------
    const std::shared_ptr<engine::sdk::BannerView>& CurrentBanner() const { return _currentBanner; }
    const std::shared_ptr<engine::sdk::InterstitialAd>& CurrentFullscreen() const { return _currentFullscreen; }
    const std::optional<Models::AdSettings>& Settings() const { return _adSettings; }
    bool BannerWanted() const { return _bannerVisible; }

private:
    static inline AdManager* instance_ = nullptr;
    static inline bool _initialized = false;

    bool ValidateProvider(AdProviderName provider, AdType type) const;
    void HandleBannerLoaded();
    void HandleBannerFailed(const std::string& message);
    void HandleFullscreenLoaded();
    void HandleFullscreenFailed(const std::string& message);
    void HandleFullscreenOpening();
    void HandleFullscreenClosed();
    void DropBanner();
    void DropFullscreen();

    std::optional<Models::AdSettings> _adSettings;
    std::shared_ptr<engine::sdk::BannerView> _currentBanner;
    engine::sdk::AdPosition lastPos = engine::sdk::AdPosition::Bottom;
    bool _bannerVisible = false;
    bool _bannerShown = false;
    bool _bannerLoaded = false;
    std::shared_ptr<engine::sdk::InterstitialAd> _currentFullscreen;
    bool _fullScreenLoaded = false;
    bool _showFullscreenAfterLoaded = false;
};

} // namespace QuennUtilities
