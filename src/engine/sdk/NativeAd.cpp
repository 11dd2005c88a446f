#include "engine/sdk/NativeAd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdk/Runtime.h"
#include "engine/sdk/StandInSettings.h"

namespace engine::sdk {

using detail::Runtime;

namespace {

// The live ads, so that a tap on a touch area finds the ad that registered its node.
std::vector<std::weak_ptr<UnifiedNativeAd>>& LiveAds() {
    // Weak entries, so the list keeps no ad alive; expired ones are swept at a click and when an
    // ad is made.
    static std::vector<std::weak_ptr<UnifiedNativeAd>> ads;
    return ads;
}

// A plain test picture labelled "Test Ad": a coloured card with a border, so it reads
// as a placeholder at any size.
std::shared_ptr<const AdTexture> MakeTexture(std::string name, int w, int h, const char* fill, const char* caption) {
    auto t = std::make_shared<AdTexture>();
    t->name = std::move(name);
    // A zero or negative size from the settings becomes 1, so the picture has a valid extent.
    t->width = std::max(1, w);
    t->height = std::max(1, h);
    // Both scale with the picture: 300 x 250 gets a border of 10 and a font of 37. At 40 x 40 the
    // border is 1, and the font would be 5 but is raised to 6.
    const int border = std::max(1, std::min(t->width, t->height) / 24);
    const int font = std::max(6, std::min(t->width / 8, t->height / 3));
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(t->width) + "\" height=\"" +
                      std::to_string(t->height) + "\" viewBox=\"0 0 " + std::to_string(t->width) + " " +
                      std::to_string(t->height) + "\">";
    // The dark ground fills the picture; what the inset card leaves uncovered is the border.
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#333a44\"/>";
    svg += "<rect x=\"" + std::to_string(border) + "\" y=\"" + std::to_string(border) + "\" width=\"" +
           std::to_string(t->width - 2 * border) + "\" height=\"" + std::to_string(t->height - 2 * border) +
           "\" fill=\"" + fill + "\"/>";
    // Caption and fill go into the markup unescaped, so they must not contain characters special
    // to XML. A null or empty caption leaves the text out.
    if (caption && *caption)
        svg += "<text x=\"50%\" y=\"50%\" dominant-baseline=\"middle\" text-anchor=\"middle\" "
               "font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"" + std::to_string(font) +
               "\" fill=\"#222222\">" + caption + "</text>";
    svg += "</svg>";
    t->bytes = std::make_shared<const std::string>(std::move(svg));
    return t;
}

} // namespace

// Tests in the node's own space, so the box follows the node's transform. The edges count as
// inside: width 100 around centre 0 accepts -50 to 50. A box without a positive width and height
// is never hit.
bool BoxTouchArea::RaycastHit(Vec2 designPoint) const {
    if (!node() || size.x <= 0 || size.y <= 0) return false;
    const Vec2 local = node()->WorldToLocal(designPoint);
    return std::fabs(local.x - center.x) <= size.x * 0.5f && std::fabs(local.y - center.y) <= size.y * 0.5f;
}

void BoxTouchArea::OnPointerClick(PointerEventData&) {
    if (!node()) return;
    auto& live = LiveAds();
    std::erase_if(live, [](const std::weak_ptr<UnifiedNativeAd>& w) { return w.expired(); });
    // Walks a copy, so the list itself may change meanwhile, and stops at the first ad that
    // accepts the node.
    for (auto& w : std::vector<std::weak_ptr<UnifiedNativeAd>>(live))
        if (auto ad = w.lock(); ad && ad->Click(node())) return;
}

std::string_view NativeAssetName(NativeAsset asset) {
    switch (asset) {
    case NativeAsset::Headline: return "headline";
    case NativeAsset::Body: return "body";
    case NativeAsset::CallToAction: return "call to action";
    case NativeAsset::Advertiser: return "advertiser";
    case NativeAsset::Icon: return "icon";
    case NativeAsset::Image: return "image";
    case NativeAsset::AdChoicesLogo: return "AdChoices logo";
    }
    return "?";
}

std::shared_ptr<UnifiedNativeAd> UnifiedNativeAd::MakeTestAd() {
    Runtime::Get();
    const NativeAdContent& c = StandInSettings::Current().nativeAd;
    std::shared_ptr<UnifiedNativeAd> ad(new UnifiedNativeAd());
    ad->headline_ = c.headline;
    ad->body_ = c.body;
    ad->callToAction_ = c.callToAction;
    ad->advertiser_ = c.advertiser;
    if (c.icon) ad->icon_ = MakeTexture("Test Ad icon", c.iconSize, c.iconSize, "#5aa0ff", "Test Ad");
    if (c.image) ad->images_.push_back(MakeTexture("Test Ad image", c.imageWidth, c.imageHeight, "#ffbe5a", "Test Ad"));
    if (c.adChoices) ad->adChoices_ = MakeTexture("AdChoices", 40, 40, "#78c8e6", "i");
    std::erase_if(LiveAds(), [](const std::weak_ptr<UnifiedNativeAd>& w) { return w.expired(); });
    LiveAds().push_back(ad);
    return ad;
}

UnifiedNativeAd::~UnifiedNativeAd() = default;

// Destroy drops the pictures but not the texts, so a destroyed ad can still carry a headline;
// Register therefore tests destroyed_ by itself.
bool UnifiedNativeAd::Carries(NativeAsset asset) const {
    switch (asset) {
    case NativeAsset::Headline: return !headline_.empty();
    case NativeAsset::Body: return !body_.empty();
    case NativeAsset::CallToAction: return !callToAction_.empty();
    case NativeAsset::Advertiser: return !advertiser_.empty();
    case NativeAsset::Icon: return icon_ != nullptr;
    case NativeAsset::Image: return !images_.empty();
    case NativeAsset::AdChoicesLogo: return adChoices_ != nullptr;
    }
    return false;
}

// Checks everything before it changes anything: a refused call logs the reason, returns false and
// leaves an earlier registration of the asset in force.
bool UnifiedNativeAd::Register(NativeAsset asset, Node* node) {
    const std::string what(NativeAssetName(asset));
    if (destroyed_ || !node) {
        Log::Warning("test ads: cannot register the native " + what + (destroyed_ ? ": the ad was destroyed" : ": no node"));
        return false;
    }
    if (!node->GetComponent<BoxTouchArea>()) {
        Log::Warning("test ads: cannot register the native " + what + ": node " + node->name + " has no touch area");
        return false;
    }
    if (!Carries(asset)) {
        Log::Warning("test ads: cannot register the native " + what + ": the ad has none");
        return false;
    }
    // One node per asset: registering again replaces the old node and moves the asset to the end
    // of the order that Touch goes by. One node may serve several assets.
    std::erase_if(registrations_, [asset](const Registration& r) { return r.asset == asset; });
    registrations_.push_back({asset, node});
    std::weak_ptr<UnifiedNativeAd> weak = weak_from_this();
    // The watch of a replaced node stays until Destroy; if it fires, Forget finds no entry with
    // that node and changes nothing.
    watches_.push_back(Runtime::Get().Watch(node, [weak, node] {
        if (auto self = weak.lock()) self->Forget(node);
    }));
    return true;
}

bool UnifiedNativeAd::RegisterImages(const std::vector<Node*>& nodes) {
    // The first node stands for all the pictures. An empty list is passed on as null, which
    // Register refuses with a warning.
    return Register(NativeAsset::Image, nodes.empty() ? nullptr : nodes.front());
}

// The entry stays with a null node, so the asset then reads as unregistered and Touch passes over
// it.
void UnifiedNativeAd::Forget(Node* node) {
    for (auto& r : registrations_)
        if (r.node == node) r.node = nullptr;
}

void UnifiedNativeAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Without this the runtime would go on watching the game's nodes for an ad that is finished.
    for (int w : watches_) Runtime::Get().Unwatch(w);
    watches_.clear();
    registrations_.clear();
    icon_.reset();
    adChoices_.reset();
    images_.clear();
}

Node* UnifiedNativeAd::RegisteredNode(NativeAsset asset) const {
    for (auto& r : registrations_)
        if (r.asset == asset) return r.node;
    return nullptr;
}

// Looks the box up afresh, so a size changed after registration shows, and a touch area removed
// since gives no value.
std::optional<Vec3> UnifiedNativeAd::TouchSize(NativeAsset asset) const {
    Node* n = RegisteredNode(asset);
    if (!n) return std::nullopt;
    auto* box = n->GetComponent<BoxTouchArea>();
    if (!box) return std::nullopt;
    return box->size;
}

bool UnifiedNativeAd::Touch(Vec2 designPoint) {
    if (destroyed_) return false;
    // Later registrations may lie on top of earlier ones; the topmost drawn wins.
    Node* best = nullptr;
    for (auto& r : registrations_) {
        if (!r.node || !r.node->ActiveInHierarchy()) continue;
        auto* box = r.node->GetComponent<BoxTouchArea>();
        // No break here: the last match in registration order is kept, so of two overlapping boxes
        // the later registered one gets the tap.
        if (box && box->Contains(designPoint)) best = r.node;
    }
    return best && Click(best);
}

// Credits one asset per tap. If a node serves both headline and body, the one registered first is
// recorded and the count rises by 1.
bool UnifiedNativeAd::Click(Node* node) {
    if (destroyed_ || !node) return false;
    for (auto& r : registrations_) {
        if (r.node != node) continue;
        ++clicks_;
        lastClicked_ = r.asset;
        Log::Info("test ads: native ad clicked on its " + std::string(NativeAssetName(r.asset)));
        return true;
    }
    return false;
}

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const {
    Runtime::Get();
    return std::shared_ptr<AdLoader>(new AdLoader(unitId_, unified_));
}

// Requests do not replace one another here: two calls give two answers, as long as the loader is
// still alive when they are due.
void AdLoader::LoadAd(const AdRequest&) {
    ++loadRequests_;
    std::weak_ptr<AdLoader> weak = weak_from_this();
    Runtime::Get().Post([weak] {
        auto self = weak.lock();
        if (!self) return;
        std::string failure;
        // The loader's own mistakes come before the configured outcome, and the settings are read
        // when the answer is due, not when it was asked for.
        if (self->unitId_.empty()) failure = std::string(kInvalidUnitMessage);
        else if (!self->unified_) failure = "No ad format was asked for.";
        else if (StandInSettings::Current().native == LoadOutcome::NoFill) failure = std::string(kNoFillMessage);
        else if (StandInSettings::Current().native == LoadOutcome::Failure) failure = std::string(kFailureMessage);
        if (!failure.empty()) {
            self->OnAdFailedToLoad.Invoke(failure);
            return;
        }
        // The live list holds the new ad weakly, so a handler has to keep the pointer if the ad is
        // to outlast the event.
        self->OnUnifiedNativeAdLoaded.Invoke(UnifiedNativeAd::MakeTestAd());
    }, Runtime::LoadDelay());
}

} // namespace engine::sdk
