/*
 * Takes one test banner from load request to a strip on the overlay. LoadAd posts a delayed answer
 * that sets the loaded flag, Show and Hide set the visible flag, and Refresh makes the strip match
 * both. The posted answer and the node watch hold weak pointers, so neither keeps a dropped banner
 * alive. Destroy is final: later loads, Show and Hide return at once.
 */
#include "engine/sdk/BannerView.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdk/Creatives.h"
#include "engine/sdk/Runtime.h"
#include "engine/sdk/StandInSettings.h"

namespace engine::sdk {

using detail::Runtime;

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position) {
    Runtime::Get();
    return std::shared_ptr<BannerView>(new BannerView(std::move(adUnitId), size, position));
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : unitId_(std::move(adUnitId)), size_(size), position_(position) {}

// Like the real banner, one dropped without Destroy stays where it is; the engine's
// reset clears it. The destructor may run while the engine itself is going away.
BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest&) {
    if (destroyed_) return;
    ++loadRequests_;
    // A newer request outdates an older one: after two quick calls the counter stands at 2, so the
    // answer carrying 1 is dropped.
    const int generation = ++generation_;
    std::weak_ptr<BannerView> weak = weak_from_this();
    Runtime::Get().Post([weak, generation] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->generation_ != generation) return;
        std::string failure;
        if (self->unitId_.empty()) failure = std::string(kInvalidUnitMessage);
        else if (StandInSettings::Current().banner == LoadOutcome::NoFill) failure = std::string(kNoFillMessage);
        else if (StandInSettings::Current().banner == LoadOutcome::Failure) failure = std::string(kFailureMessage);
        // A failed reload leaves loaded_ alone, so a strip from an earlier success stays up.
        if (!failure.empty()) {
            self->OnAdFailedToLoad.Invoke(failure);
            return;
        }
        self->loaded_ = true;
        self->Refresh();
        self->OnAdLoaded.Invoke();
    }, Runtime::LoadDelay());
}

void BannerView::Show() {
    if (destroyed_) return;
    visible_ = true;
    Refresh();
}

void BannerView::Hide() {
    if (destroyed_) return;
    visible_ = false;
    Refresh();
}

void BannerView::Destroy() {
    destroyed_ = true;
    loaded_ = false;
    RemoveStrip();
}

void BannerView::Refresh() {
    const bool want = loaded_ && visible_ && !destroyed_;
    if (want && !strip_) {
        strip_ = detail::creative::MakeBanner(*Runtime::Get().Overlay(), size_, position_);
        std::weak_ptr<BannerView> weak = weak_from_this();
        // If the node is destroyed from elsewhere, this clears the pointer, so RemoveStrip cannot
        // destroy it again and a later Refresh can build a new strip.
        watch_ = Runtime::Get().Watch(strip_, [weak] {
            if (auto self = weak.lock()) { self->strip_ = nullptr; self->watch_ = 0; }
        });
    } else if (!want) {
        RemoveStrip();
    }
}

void BannerView::RemoveStrip() {
    if (!strip_) return;
    // Unwatched first, so that our own removal is not taken for an outside one.
    Runtime::Get().Unwatch(watch_);
    watch_ = 0;
    Node::Destroy(strip_);
    strip_ = nullptr;
}

} // namespace engine::sdk
