#pragma once
// Native ads of the mobile-ads stand-in: an AdLoader answers, in a later frame, with
// a UnifiedNativeAd whose parts the game lays out itself. The game registers the node
// of each part it shows; a node can be registered only when it carries a touch area
// (BoxTouchArea), which is where the ad may be touched. The ad records what was
// registered, and a touch inside a registered part counts as a click.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerEvents.h"
#include "engine/resources/Sprite.h"
#include "engine/sdk/Event.h"
#include "engine/sdk/MobileAds.h"

namespace engine {
class Node;
}

namespace engine::sdk {

// A box-shaped touch area around the node's local origin, in the node's local units
// (depth is kept for the record; touches are tested in x and y).
// A tap on it counts as a click of the native ad that registered its node.
class BoxTouchArea : public Component, public IPointerClickHandler {
public:
    Vec3 size{0, 0, 0};
    Vec3 center{0, 0, 0};
    bool RaycastHit(Vec2 designPoint) const override;
    bool Contains(Vec2 designPoint) const { return RaycastHit(designPoint); }
    void OnPointerClick(PointerEventData& e) override;
};

// A picture of the ad as the library hands it over: encoded bytes the engine can make
// a Sprite from (Sprite::FromBytes), and its size in pixels.
struct AdTexture {
    int width = 0;
    int height = 0;
    Sprite::Format format = Sprite::Format::Svg;
    std::shared_ptr<const std::string> bytes;
    std::string name;
};

enum class NativeAsset { Headline, Body, CallToAction, Advertiser, Icon, Image, AdChoicesLogo };
std::string_view NativeAssetName(NativeAsset asset);

class UnifiedNativeAd : public std::enable_shared_from_this<UnifiedNativeAd> {
public:
    ~UnifiedNativeAd();
    UnifiedNativeAd(const UnifiedNativeAd&) = delete;
    UnifiedNativeAd& operator=(const UnifiedNativeAd&) = delete;

    std::string GetHeadlineText() const { return headline_; }
    std::string GetBodyText() const { return body_; }
    std::string GetCallToActionText() const { return callToAction_; }
    std::string GetAdvertiserText() const { return advertiser_; }
    // Null when the ad carries no such picture.
    std::shared_ptr<const AdTexture> GetIconTexture() const { return icon_; }
    std::vector<std::shared_ptr<const AdTexture>> GetImageTextures() const { return images_; }
    std::shared_ptr<const AdTexture> GetAdChoicesLogoTexture() const { return adChoices_; }

    // Each returns false (and registers nothing) when the node is null, has no
    // BoxTouchArea, the ad does not carry that part, or the ad was destroyed.
    bool RegisterHeadlineText(Node* node) { return Register(NativeAsset::Headline, node); }
    bool RegisterBodyText(Node* node) { return Register(NativeAsset::Body, node); }
    bool RegisterCallToAction(Node* node) { return Register(NativeAsset::CallToAction, node); }
    bool RegisterAdvertiserText(Node* node) { return Register(NativeAsset::Advertiser, node); }
    bool RegisterIconImage(Node* node) { return Register(NativeAsset::Icon, node); }
    bool RegisterAdChoicesLogo(Node* node) { return Register(NativeAsset::AdChoicesLogo, node); }
    // The image list; the stand-in serves one picture, so it takes the list's first node.
    bool RegisterImages(const std::vector<Node*>& nodes);

    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // --- inspection -------------------------------------------------------------------
    struct Registration {
        NativeAsset asset;
        Node* node;  // null once the node is destroyed
    };
    const std::vector<Registration>& Registrations() const { return registrations_; }
    bool IsRegistered(NativeAsset asset) const { return RegisteredNode(asset) != nullptr; }
    Node* RegisteredNode(NativeAsset asset) const;
    // The touch area of the registered part as it is now; nullopt when not registered.
    std::optional<Vec3> TouchSize(NativeAsset asset) const;
    // A touch at a design point: a click when inside a registered part's touch area.
    bool Touch(Vec2 designPoint);
    // What a tap on the registered node does (the touch area's click).
    bool Click(Node* node);
    int Clicks() const { return clicks_; }
    std::optional<NativeAsset> LastClicked() const { return lastClicked_; }

    // Made by the loader (and by tests that need an ad without the frame loop).
    static std::shared_ptr<UnifiedNativeAd> MakeTestAd();

private:
    UnifiedNativeAd() = default;
    bool Register(NativeAsset asset, Node* node);
    void Forget(Node* node);
    bool Carries(NativeAsset asset) const;

    std::string headline_, body_, callToAction_, advertiser_;
    std::shared_ptr<const AdTexture> icon_, adChoices_;
    std::vector<std::shared_ptr<const AdTexture>> images_;
    std::vector<Registration> registrations_;
    std::vector<int> watches_;
    bool destroyed_ = false;
    int clicks_ = 0;
    std::optional<NativeAsset> lastClicked_;
};

class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    class Builder {
    public:
        explicit Builder(std::string adUnitId) : unitId_(std::move(adUnitId)) {}
        Builder& ForUnifiedNativeAd() { unified_ = true; return *this; }
        std::shared_ptr<AdLoader> Build() const;
    private:
        std::string unitId_;
        bool unified_ = false;
    };

    Event<std::shared_ptr<UnifiedNativeAd>> OnUnifiedNativeAdLoaded;
    Event<std::string> OnAdFailedToLoad;

    // The answer comes in a later frame; a loader that is dropped before that answers
    // nobody.
    void LoadAd(const AdRequest& request);
    const std::string& AdUnitId() const { return unitId_; }
    int LoadRequests() const { return loadRequests_; }

private:
    AdLoader(std::string adUnitId, bool unified) : unitId_(std::move(adUnitId)), unified_(unified) {}
    std::string unitId_;
    bool unified_;
    int loadRequests_ = 0;
};

} // namespace engine::sdk
