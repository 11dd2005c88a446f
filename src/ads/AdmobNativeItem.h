#pragma once
// The native ad of a panel: renders the manager's loaded ad into the panel's text and
// image elements and registers each element with the ad, which counts impressions
// and takes clicks there. Any element may be left unassigned; it is then skipped.
//
// Rendering order (each registered element first gets a box touch area the size of
// its rectangle, depth 1):
//   AdChoices logo, advertiser, main picture (touch area 700 x 360 x 1), icon,
//   headline, body, call to action (touch area 600 x 72 x 1 on the button), then
//   NativeSuccessed and the container is shown.
// Parts the ad does not carry (icon, picture, AdChoices logo, an empty advertiser) are
// hidden and not registered.
#include <functional>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "ads/NativeTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sdk/NativeAd.h"

namespace engine {
class Image;
class Node;
class Text;
}

class AdmobNativeItem : public engine::Component {
public:
    std::shared_ptr<engine::sdk::UnifiedNativeAd> admobNativeAd;
    NativeRequestType PlacementType = NativeRequestType::Quit;

    engine::Text* TitleText = nullptr;
    engine::Text* DescText = nullptr;
    engine::Text* CallToAction = nullptr;
    engine::Text* AdvertiserText = nullptr;
    engine::Image* IconImage = nullptr;
    engine::Image* MainImage = nullptr;
    engine::Image* AdChoicesImg = nullptr;
    engine::Node* CallToActionButtonRect = nullptr;
    engine::Node* AdContainer = nullptr;

    engine::Vec3 MainImageBoxSize{700, 360, 1};
    engine::Vec3 CallToActionBoxSize{600, 72, 1};

    std::function<void(NativeType, NativeRequestType)> NativeSuccessed;
    std::function<void(NativeType, NativeRequestType)> NativeFailed;
    std::function<void()> CloseAction;

    // Renders the manager's current ad, or reports the failure.
    void Show();
    // Hides the container and asks for a fresh ad for the next time.
    void Hide();
    void InitNativeAd();
    void CloseParentPanel();

    // Template settings: element paths below the item's node ("TitleText": "ad/title",
    // ... "AdContainer": "ad") and "PlacementType" (0..5). Paths resolve at Awake.
    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

private:
    // Lays the ad's parts into the elements (not the engine's drawing hook).
    void LayOutAd();
    struct Paths;
    std::shared_ptr<Paths> pending_;
};
