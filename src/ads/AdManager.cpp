/*
 * Keeps at most one AdMob banner and one interstitial, turning the requests of ADController into
 * SDK calls and the SDK callbacks into events. Initialize comes first, since the unit ids are
 * taken from the settings it stores. For the banner, _bannerVisible is what the callers want and
 * _bannerShown is what the manager last did, so a load that ends late can still follow the wish.
 * An interstitial is requested, loaded, shown and, once closed, dropped. The house-ad functions at
 * the end share none of this state and only build and open a store link.
 */
#include "ads/AdManager.h"

#include <charconv>

#include "ads/ADController.h"
#include "ads/AdIds.h"
#include "diagnostics/Debugger.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/platform/Application.h"

namespace QuennUtilities {

using Models::AdProviderName;
using Models::AdType;
namespace sdk = engine::sdk;

void AdManager::Initialize(const Models::AdSettings& settings) {
    // A repeated call changes nothing, and its settings are ignored.
    if (_initialized) return;
    // This flag is not cleared by the reset hook, so repeated initialisation does not add the hook
    // again.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // A fresh engine (tests) gets a fresh manager.
        engine::Engine::Get().AddResetHook([] {
            _initialized = false;
            instance_ = nullptr;
        });
    }
    // On the controller's node the manager shares that node's lifetime.
    engine::Node* host = ADController::Init ? ADController::Init->node() : nullptr;
    if (!host) {
        // Without a placement controller the manager keeps its own persistent node.
        host = engine::Engine::Get().CreateNode("AdManager");
        host->DontDestroyOnLoad();
    }
    AdManager& manager = host->AddComponent<AdManager>();
    instance_ = &manager;
    manager._adSettings = settings;
    _initialized = true;
    Debugger::Debug("AdManager initialized.");
}

// The SDK callbacks capture this, so both ads are destroyed along with the manager.
void AdManager::OnDestroy() {
    DropBanner();
    DropFullscreen();
    if (instance_ == this) instance_ = nullptr;
}

// --- banner ---------------------------------------------------------------------------

void AdManager::RequestBanner(AdProviderName provider, sdk::AdPosition position) {
    // A request for the same position reuses the banner without loading again. A different
    // position replaces it, since the position is fixed when the view is created.
    if (_currentBanner) {
        if (position == lastPos) {
            _currentBanner->Show();
            return;
        }
        // The new banner starts again at "requested".
        DropBanner();
        // Without this, IsReady would report the old banner's load for the new one. _bannerVisible
        // is left alone, so an earlier wish still applies once the new banner loads.
        _bannerLoaded = false;
        _bannerShown = false;
    }
    lastPos = position;
    // A settings record without an AdMob entry is refused like another provider,
    // rather than failing the lookup.
    if (provider == AdProviderName::Admob && _adSettings && _adSettings->Has(AdProviderName::Admob)) {
        const std::string unitId = (*_adSettings)[AdProviderName::Admob].BannerUnitId;
        _currentBanner = sdk::BannerView::Create(
            unitId, sdk::AdSize::CurrentOrientationAnchoredAdaptive(sdk::AdSize::kFullWidth), position);
        // The handlers are attached before LoadAd, so that even a load that finishes at once is
        // noticed.
        _currentBanner->OnAdLoaded.Add([this] { HandleBannerLoaded(); });
        _currentBanner->OnAdFailedToLoad.Add([this](std::string message) { HandleBannerFailed(message); });
        _currentBanner->LoadAd(sdk::AdRequest{});
        return;
    }
    Debugger::Debug("AdManager doesn't support {0} banner or AdSettings error.", provider);
}

// The wish is recorded even without a banner; HandleBannerLoaded then shows one that is created
// later.
void AdManager::ShowBanner() {
    _bannerVisible = true;
    if (!_currentBanner) return;
    _currentBanner->Show();
    _bannerShown = true;
    Debugger::Debug("AdManager banner shown.");
}

void AdManager::HideBanner() {
    _bannerVisible = false;
    // The SDK is called only for a banner marked as shown, but the wish above is withdrawn in
    // either case.
    if (!_currentBanner || !_bannerShown) return;
    _currentBanner->Hide();
    _bannerShown = false;
    Debugger::Debug("AdManager banner hidden.");
}

// RequestBanner for an unchanged position shows the view without setting _bannerShown, and
// HideBanner would then skip the SDK call. The old flag is read first because HideBanner clears
// it: if it was false, the view is hidden here.
void AdManager::HideBannerNow() {
    const bool shown = _bannerShown;
    HideBanner();
    if (!shown && _currentBanner) _currentBanner->Hide();
}

void AdManager::HandleBannerLoaded() {
    _bannerLoaded = true;
    if (_bannerVisible) {
        _currentBanner->Show();
        _bannerShown = true;
    } else {
        // The explicit hide is needed because RequestBanner creates the view without hiding it.
        _currentBanner->Hide();
        _bannerShown = false;
    }
    BannerLoaded.Invoke(AdProviderName::Admob);
    Debugger::Debug("AdManager banner loaded.");
}

// Only passes the failure on; hiding the banner is left to the subscriber in ADController.
void AdManager::HandleBannerFailed(const std::string& message) {
    BannerFailed.Invoke(AdProviderName::Admob, message);
    Debugger::Debug("AdManager banner load failed.");
}

// Resets the pointer but not the banner flags, so a caller that goes on to create another banner
// has to clear them itself.
void AdManager::DropBanner() {
    if (!_currentBanner) return;
    _currentBanner->Hide();
    _currentBanner->Destroy();
    _currentBanner.reset();
}

// --- interstitial ---------------------------------------------------------------------

bool AdManager::ValidateProvider(AdProviderName provider, AdType type) const {
    // The order matters: the settings must exist and hold the provider before its entry is read.
    return _adSettings && _adSettings->Has(provider) && (*_adSettings)[provider].SupportAdType(type);
}

void AdManager::RequestFullscreen(AdProviderName provider, bool autoShow) {
    if (!ValidateProvider(provider, AdType::Fullscreen)) {
        Debugger::Debug("AdManager doesn't support {0} fullscreen or AdSettings error.", provider);
        return;
    }
    Debugger::Debug("AdManager request fullscreen.");
    // Cleared before loading starts, so IsReady answers false until the new load succeeds.
    _fullScreenLoaded = false;
    _showFullscreenAfterLoaded = autoShow;
    // Settings may support a further provider, but only an AdMob interstitial can be created
    // below.
    if (provider != AdProviderName::Admob) {
        Debugger::Debug("AdManager doesn't support {0} fullscreen or AdSettings error.", provider);
        return;
    }
    // After a failed load the object is still there and is used again. Its handlers are attached
    // only at creation; adding them on each request would make one callback run several times.
    if (!_currentFullscreen) {
        _currentFullscreen = sdk::InterstitialAd::Create((*_adSettings)[AdProviderName::Admob].FullscreenUnitId);
        _currentFullscreen->OnAdLoaded.Add([this] { HandleFullscreenLoaded(); });
        _currentFullscreen->OnAdFailedToLoad.Add([this](std::string message) { HandleFullscreenFailed(message); });
        _currentFullscreen->OnAdClosed.Add([this] { HandleFullscreenClosed(); });
        _currentFullscreen->OnAdOpening.Add([this] { HandleFullscreenOpening(); });
    }
    _currentFullscreen->LoadAd(sdk::AdRequest{});
}

void AdManager::ShowFullscreen() {
    // An ad that is not loaded is not remembered for later; that is what autoShow in
    // RequestFullscreen is for.
    if (!_fullScreenLoaded || !_currentFullscreen) return;
    _currentFullscreen->Show();
    Debugger::Debug("AdManager fullscreen shown.");
}

bool AdManager::IsReady(AdProviderName provider, AdType type) const {
    if (provider != AdProviderName::Admob) return false;
    if (type == AdType::Fullscreen) return _fullScreenLoaded;
    if (type == AdType::Banner) return _bannerLoaded;
    return false;
}

void AdManager::HandleFullscreenLoaded() {
    _fullScreenLoaded = true;
    // With autoShow the ad is opened before the subscribers hear that it has loaded.
    if (_showFullscreenAfterLoaded) _currentFullscreen->Show();
    FullScreenLoaded.Invoke(AdProviderName::Admob);
    Debugger::Debug("AdManager fullscreen loaded.");
}

void AdManager::HandleFullscreenFailed(const std::string& message) {
    FullScreenFailed.Invoke(AdProviderName::Admob, message);
    Debugger::Debug("AdManager fullscreen load failed.");
}

void AdManager::HandleFullscreenOpening() {
    IsFullVisible = true;
    Debugger::Debug("AdManager fullscreen opened.");
}

void AdManager::HandleFullscreenClosed() {
    IsFullVisible = false;
    // The flag and the old ad must be gone before FullScreenClosed is raised, because ADController
    // asks for the next ad inside that event. With the flag still set, it would try to show the
    // closed ad instead of requesting one.
    _fullScreenLoaded = false;
    DropFullscreen();
    FullScreenClosed.Invoke(AdProviderName::Admob);
    Debugger::Debug("AdManager fullscreen closed.");
}

void AdManager::DropFullscreen() {
    if (!_currentFullscreen) return;
    _currentFullscreen->Destroy();
    _currentFullscreen.reset();
}

// --- house ads ------------------------------------------------------------------------

namespace {

// RFC 3986 unreserved characters stay; every other byte becomes %XX.
std::string PercentEncode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // The byte is taken as unsigned so that c >> 4 stays within 0 to 15 as an index. Byte 0xC3
    // gives 12 and 3, written "%C3"; a plain char could be negative here.
    for (unsigned char c : value) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

// The value's text form, as the game's own ToString would give it; nullopt for null.
std::optional<std::string> TextForm(const HomeAdValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&v)) return std::string(*b ? "True" : "False");
    if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        // to_chars gives the shortest text that reads back as the same double, whatever the
        // locale, so 0.5 becomes "0.5". It writes no final NUL, hence the string built up to end.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        if (ec != std::errc{}) return std::nullopt;
        return std::string(buf, end);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> AdManager::HomeAdStoreLink(const std::map<std::string, HomeAdValue>& parameters) {
    static constexpr const char* kKeys[7] = {"packageId", "utmSource", "utmMedium", "utmTerm",
                                              "utmContent", "utmCampaign", "anid"};
    std::string v[7];
    for (int i = 0; i < 7; ++i) {
        auto it = parameters.find(kKeys[i]);
        // All seven keys are required: a missing key or a null value gives no link at all, while
        // an empty text is accepted. The order of kKeys fixes which v[i] goes where in the link.
        if (it == parameters.end()) return std::nullopt;
        auto text = TextForm(it->second);
        if (!text) return std::nullopt;
        v[i] = std::move(*text);
    }
    // The package id is a value of the link itself: encoded once. The referrer is one
    // value whose own "key=value&..." text is encoded once more, so each of its values
    // is encoded twice and stays a value after the store decodes the referrer.
    auto ref = [](const std::string& s) { return PercentEncode(PercentEncode(s)); };
    // With utmSource "a b", the first encoding gives "a%20b" and the second "a%2520b"; the same
    // text as package id stays "a%20b". The literal %3D and %26 are the referrer's own "=" and
    // "&", already encoded once.
    return AdIds::StoreAppDetailsUrl + PercentEncode(v[0]) + "&referrer=utm_source%3D" + ref(v[1]) +
           "%26utm_medium%3D" + ref(v[2]) + "%26utm_term%3D" + ref(v[3]) + "%26utm_content%3D" + ref(v[4]) +
           "%26utm_campaign%3D" + ref(v[5]) + "%26anid%3D" + ref(v[6]);
}

// The action is compared without regard to ASCII case, so "Click" and "CLICK" both count. Other
// actions, and parameters that give no link, open nothing.
void AdManager::HomeAd_Action(const std::string& action, const std::map<std::string, HomeAdValue>& parameters) {
    std::string lower = action;
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower != "click") return;
    if (auto link = HomeAdStoreLink(parameters)) engine::Application::OpenURL(*link);
}

} // namespace QuennUtilities
