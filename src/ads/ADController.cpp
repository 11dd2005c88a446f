/*
 * Decides when the game's banner and interstitial are requested, shown and hidden, and leaves the
 * SDK work to AdManager. Awake configures the manager and subscribes to its events; after that,
 * screens drive the banner through LoadLevelCheck and TableBack and the interstitial through
 * RefreshFullAd. The manager is looked up again and tested for null before each use, because it
 * can go away separately from the callers.
 */
#include "ads/ADController.h"

#include "ads/AdIds.h"
#include "ads/AdManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdk/AdOverlay.h"

using QuennUtilities::AdManager;
using QuennUtilities::Models::AdProvider;
using QuennUtilities::Models::AdProviderName;
using QuennUtilities::Models::AdSettings;
using QuennUtilities::Models::AdType;

void ADController::Awake() {
    if (Init && Init != this) {
        // Every scene may carry a controller; the first one keeps the ads.
        engine::Node::Destroy(node());
        return;
    }
    node()->DontDestroyOnLoad();
    // Must be set before AdManager::Initialize, which puts the manager on the node of Init and
    // creates a node of its own when Init is null.
    Init = this;

    AdProvider admob;
    admob.Name = AdProviderName::Admob;
    admob.BannerUnitId = AdIds::AdmobBannerID;
    admob.FullscreenUnitId = AdIds::AdmobInterID;
    AdSettings settings;
    settings.Providers[AdProviderName::Admob] = admob;
    AdManager::Initialize(settings);

    AdManager* m = AdManager::Instance();
    if (!m) return;
    // Not wanted yet: it stays hidden when it loads until a screen asks for it.
    m->RequestBanner(AdProviderName::Admob, engine::sdk::AdPosition::Bottom);
    m->RequestFullscreen(AdProviderName::Admob, false);

    // HideBanner also withdraws the wish for a banner, so one that loads later stays hidden until
    // ShowBanner is called.
    bannerFailedSub_ = m->BannerFailed += [](AdProviderName, std::string) {
        if (AdManager::Instance()) AdManager::Instance()->HideBanner();
    };
    // The manager clears its loaded flag before it raises this event, so RequestAdmobFull loads a
    // new interstitial here instead of showing one.
    closedSub_ = m->FullScreenClosed += [this](AdProviderName) { RequestAdmobFull(); };
    m->BannerLoaded += [](AdProviderName) {};
    m->FullScreenLoaded += [](AdProviderName) {};
    m->FullScreenFailed += [](AdProviderName, std::string) {};
    subscribed_ = true;
}

void ADController::OnDestroy() {
    // A duplicate that Awake destroyed also ends up here; it must not clear Init or remove the
    // handlers of the controller that stays.
    if (Init != this) return;
    Init = nullptr;
    if (subscribed_ && AdManager::Instance()) {
        AdManager::Instance()->BannerFailed.Remove(bannerFailedSub_);
        AdManager::Instance()->FullScreenClosed.Remove(closedSub_);
    }
}

void ADController::LoadLevelCheck(bool isshow, engine::sdk::AdPosition position) {
    engine::Log::Info(std::string("Banner: ") + (isshow ? "True" : "False"));
    _isShowBanner = isshow;
    AdManager* m = AdManager::Instance();
    if (!m) return;
    if (!isshow) {
        m->HideBanner();
        return;
    }
    m->RequestBanner(AdProviderName::Admob, position);
    StartCoroutine(ShowBannerLater());
}

void ADController::TableBack() {
    ++bannerShowsDropped_;
    LoadLevelCheck(false, engine::sdk::AdPosition::Bottom);
    // A repeated request shows the existing banner before the delayed show counts it.
    if (AdManager* m = AdManager::Instance()) m->HideBannerNow();
}

engine::Routine ADController::ShowBannerLater() {
    // The count is copied before the wait. A show started at 0 is dropped if TableBack makes it 1
    // within the 0.2 seconds, while a show started afterwards copies 1 and goes ahead.
    const int dropped = bannerShowsDropped_;
    co_await engine::WaitForRealSeconds{0.2f};
    if (dropped != bannerShowsDropped_) co_return;
    // On purpose the wish is not looked at again: a hide within the wait is overridden.
    if (AdManager* m = AdManager::Instance()) m->ShowBanner();
}

// Ids other than 1 do nothing.
void ADController::RefreshFullAd(int id) {
    if (id == 1) RequestAdmobFull();
}

void ADController::RequestAdmobFull() {
    AdManager* m = AdManager::Instance();
    if (!m) return;
    // When nothing is loaded, this call only starts a load. Passing false keeps that ad from
    // opening by itself at some later moment.
    if (m->IsReady(AdProviderName::Admob, AdType::Fullscreen)) m->ShowFullscreen();
    else m->RequestFullscreen(AdProviderName::Admob, false);
}

bool ADController::IsFullVisible() const {
    return AdManager::Instance() && AdManager::Instance()->IsFullVisible;
}

bool ADController::IsBannerVisible() const {
    return AdManager::Instance() && AdManager::Instance()->IsBannerVisible();
}

bool ADController::FullScreenAdShowing() {
    return (Init && Init->IsFullVisible()) || engine::sdk::AdOverlay::FullScreenAdVisible();
}
