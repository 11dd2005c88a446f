/*
 * Runs a full-screen test ad through loading, showing and closing. A delayed answer marks the ad
 * as loaded, Show spends that mark and puts up the creative, and the close button and the back
 * action both end in Close. While the creative is up, a node watch, a back action and one count of
 * full-screen ads belong to it; RemoveCreative gives them back, or the watch callback does if the
 * node is destroyed from elsewhere.
 */
#include "engine/sdk/InterstitialAd.h"

#include "engine/core/Node.h"
#include "engine/sdk/Creatives.h"
#include "engine/sdk/Runtime.h"
#include "engine/sdk/StandInSettings.h"

namespace engine::sdk {

using detail::Runtime;

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
    Runtime::Get();
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

InterstitialAd::InterstitialAd(std::string adUnitId) : unitId_(std::move(adUnitId)) {}

// See BannerView: nothing is touched here, the engine may be going away.
InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest&) {
    if (destroyed_ || creative_) return;
    ++loadRequests_;
    // An ad loaded earlier is given up at once, so Show does nothing until the new answer
    // succeeds, and a failure leaves nothing to show.
    loaded_ = false;
    const int generation = ++generation_;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    Runtime::Get().Post([weak, generation] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->generation_ != generation) return;
        std::string failure;
        if (self->unitId_.empty()) failure = std::string(kInvalidUnitMessage);
        else if (StandInSettings::Current().interstitial == LoadOutcome::NoFill) failure = std::string(kNoFillMessage);
        else if (StandInSettings::Current().interstitial == LoadOutcome::Failure) failure = std::string(kFailureMessage);
        if (!failure.empty()) {
            self->OnAdFailedToLoad.Invoke(failure);
            return;
        }
        self->loaded_ = true;
        self->OnAdLoaded.Invoke();
    }, Runtime::LoadDelay());
}

void InterstitialAd::Show() {
    if (destroyed_ || !loaded_ || creative_) return;
    loaded_ = false;  // one showing per load
    ++shows_;
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    creative_ = detail::creative::MakeInterstitial(*Runtime::Get().Overlay(), [weak] {
        if (auto self = weak.lock()) self->Close();
    });
    Runtime::Get().FullScreenChanged(+1);
    back_ = Runtime::Get().AddBackAction([weak] {
        if (auto self = weak.lock()) self->Close();
    });
    // Undoes the same bookkeeping as RemoveCreative, without destroying the node again. OnAdClosed
    // is not raised on this path.
    watch_ = Runtime::Get().Watch(creative_, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->creative_ = nullptr;
        self->watch_ = 0;
        detail::Runtime::Get().RemoveBackAction(self->back_);
        self->back_ = 0;
        detail::Runtime::Get().FullScreenChanged(-1);
    });
    Runtime::Get().Post([weak] {
        auto self = weak.lock();
        // Checked on delivery, so a Destroy right after Show also drops this notice.
        if (self && !self->destroyed_) self->OnAdOpening.Invoke();
    });
}

void InterstitialAd::Close() {
    if (!creative_) return;
    RemoveCreative();
    std::weak_ptr<InterstitialAd> weak = weak_from_this();
    Runtime::Get().Post([weak] {
        auto self = weak.lock();
        if (self && !self->destroyed_) self->OnAdClosed.Invoke();
    });
}

// Goes past Close, so no OnAdClosed follows, and one already posted is dropped by its destroyed
// check.
void InterstitialAd::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    RemoveCreative();
}

void InterstitialAd::RemoveCreative() {
    if (!creative_) return;
    // The watch has to go before the node: its callback also lowers the full-screen count, and one
    // showing must lower it once.
    Runtime::Get().Unwatch(watch_);
    watch_ = 0;
    Runtime::Get().RemoveBackAction(back_);
    back_ = 0;
    Node::Destroy(creative_);
    creative_ = nullptr;
    Runtime::Get().FullScreenChanged(-1);
}

} // namespace engine::sdk
