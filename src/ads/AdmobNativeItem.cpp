/*
 * Fills a panel with the native ad held by AdmobNativeAdManager. Configure only stores element
 * paths, Awake resolves them to pointers, and Show then takes the manager's ad and goes through
 * InitNativeAd to LayOutAd. When the manager has no loaded ad, NativeFailed is raised and the
 * panel is hidden. Hide also makes the manager request its next ad, which destroys the current
 * one.
 */
#include "ads/AdmobNativeItem.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdmobNativeAdManager.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace sdk = engine::sdk;

// Element paths kept between Configure and Awake; an empty string means the element was not given.
struct AdmobNativeItem::Paths {
    std::string title, desc, cta, advertiser, icon, main, adChoices, ctaRect, container;
};

namespace {

// Adds the box touch area the library needs on a registered element, sized to the
// element's rectangle.
sdk::BoxTouchArea& TouchArea(engine::Node& n) {
    auto* box = n.GetComponent<sdk::BoxTouchArea>();
    if (!box) box = &n.AddComponent<sdk::BoxTouchArea>();
    const engine::Vec2 size = n.RectSize();
    // The absolute values keep the extents from going negative: a rectangle of -120 by 40 gives a
    // box of 120 x 40 x 1.
    box->size = {std::fabs(size.x), std::fabs(size.y), 1};
    return *box;
}

// A picture covering the whole texture, centred.
std::shared_ptr<const engine::Sprite> PictureOf(const sdk::AdTexture& t) {
    if (!t.bytes) return nullptr;
    return engine::Sprite::FromBytes(t.name, "", t.format, t.bytes, "native ad picture " + t.name);
}

void ShowPicture(engine::Image& img, const std::shared_ptr<const sdk::AdTexture>& t) {
    // Activated again here because an earlier ad without this part may have hidden the element. A
    // texture without bytes leaves it active with no sprite.
    img.node()->SetActive(true);
    img.SetSprite(t ? PictureOf(*t) : nullptr);
}

} // namespace

void AdmobNativeItem::Configure(const nlohmann::json& j) {
    if (!j.is_object()) return;
    auto p = std::make_shared<Paths>();
    auto get = [&j](const char* key) {
        auto it = j.find(key);
        // A value that is not a string counts as a missing path.
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string{};
    };
    p->title = get("TitleText");
    p->desc = get("DescText");
    p->cta = get("CallToAction");
    p->advertiser = get("AdvertiserText");
    p->icon = get("IconImage");
    p->main = get("MainImage");
    p->adChoices = get("AdChoicesImg");
    p->ctaRect = get("CallToActionButtonRect");
    p->container = get("AdContainer");
    pending_ = std::move(p);
    if (auto it = j.find("PlacementType"); it != j.end() && it->is_number_integer()) {
        const int v = it->get<int>();
        // 5 gives Replay; 6 or -1 is ignored and the earlier value stays, Quit by default.
        if (v >= 0 && v <= 5) PlacementType = static_cast<NativeRequestType>(v);
    }
}

void AdmobNativeItem::Awake() {
    // Without Configure, elements assigned from code stay as they are. With it, all nine pointers
    // are overwritten, and a path left out gives null.
    if (!pending_) return;
    const Paths p = *pending_;
    pending_.reset();
    auto find = [this](const std::string& path) -> engine::Node* {
        // A path left out is silent, while a path that leads nowhere is logged; both give null,
        // which the later steps skip.
        if (path.empty()) return nullptr;
        engine::Node* n = node()->Find(path);
        if (!n) engine::Log::Warning("native ad item: no element at " + path);
        return n;
    };
    auto text = [&](const std::string& path) {
        engine::Node* n = find(path);
        return n ? n->GetComponent<engine::Text>() : nullptr;
    };
    auto image = [&](const std::string& path) {
        engine::Node* n = find(path);
        return n ? n->GetComponent<engine::Image>() : nullptr;
    };
    TitleText = text(p.title);
    DescText = text(p.desc);
    CallToAction = text(p.cta);
    AdvertiserText = text(p.advertiser);
    IconImage = image(p.icon);
    MainImage = image(p.main);
    AdChoicesImg = image(p.adChoices);
    CallToActionButtonRect = find(p.ctaRect);
    AdContainer = find(p.container);
}

void AdmobNativeItem::Show() {
    // Fetched anew at each showing: the manager destroys its ad when the next request starts, so a
    // pointer kept from an earlier Show may name a destroyed ad.
    admobNativeAd = AdmobNativeAdManager::Instance ? AdmobNativeAdManager::Instance->AdmobNativeAd : nullptr;
    InitNativeAd();
    engine::Log::Info("Show Native Ad");
}

void AdmobNativeItem::Hide() {
    // Hidden before the request, which destroys the ad these elements are showing.
    if (AdContainer) AdContainer->SetActive(false);
    if (AdmobNativeAdManager::Instance) AdmobNativeAdManager::Instance->RequestNativeAd();
}

void AdmobNativeItem::InitNativeAd() {
    AdmobNativeAdManager* manager = AdmobNativeAdManager::Instance;
    if (manager && manager->nativeAdLoaded) {
        LayOutAd();
        engine::Log::Info("Load Native Ad true");
        return;
    }
    if (manager) manager->RequestNativeAd();
    if (NativeFailed) NativeFailed(NativeType::Admob, PlacementType);
    // Hiding asks for an ad once more; the second request replaces the first.
    Hide();
}

void AdmobNativeItem::LayOutAd() {
    if (!admobNativeAd && AdmobNativeAdManager::Instance) admobNativeAd = AdmobNativeAdManager::Instance->AdmobNativeAd;
    if (!admobNativeAd) {
        // Nothing to lay out: the panel stays as it is.
        engine::Log::Info("admobNativeAd is null");
        return;
    }
    sdk::UnifiedNativeAd& ad = *admobNativeAd;

    if (AdChoicesImg) {
        engine::Node& n = *AdChoicesImg->node();
        TouchArea(n);
        if (auto logo = ad.GetAdChoicesLogoTexture()) {
            ShowPicture(*AdChoicesImg, logo);
            ad.RegisterAdChoicesLogo(&n);
        } else {
            n.SetActive(false);
        }
    }
    if (AdvertiserText) {
        engine::Node& n = *AdvertiserText->node();
        TouchArea(n);
        AdvertiserText->text = ad.GetAdvertiserText();
        if (AdvertiserText->text.empty()) {
            n.SetActive(false);
        } else {
            n.SetActive(true);
            ad.RegisterAdvertiserText(&n);
        }
    }
    if (MainImage) {
        engine::Node& n = *MainImage->node();
        sdk::BoxTouchArea& box = TouchArea(n);
        const auto pictures = ad.GetImageTextures();
        if (!pictures.empty() && pictures.front()) {
            // Replaces the rectangle's size that TouchArea has just set, so it has to follow that
            // call. Without a picture the box keeps the rectangle's size.
            box.size = MainImageBoxSize;
            ShowPicture(*MainImage, pictures.front());
            ad.RegisterImages({&n});
        } else {
            n.SetActive(false);
        }
    }
    if (IconImage) {
        engine::Node& n = *IconImage->node();
        TouchArea(n);
        if (auto icon = ad.GetIconTexture()) {
            ShowPicture(*IconImage, icon);
            ad.RegisterIconImage(&n);
        } else {
            n.SetActive(false);
        }
    }
    if (TitleText) {
        TouchArea(*TitleText->node());
        TitleText->text = ad.GetHeadlineText();
        ad.RegisterHeadlineText(TitleText->node());
    }
    if (DescText) {
        TouchArea(*DescText->node());
        DescText->text = ad.GetBodyText();
        ad.RegisterBodyText(DescText->node());
    }
    if (CallToActionButtonRect) {
        // TouchArea resets the box to the rectangle at each rendering, so the fixed size is put
        // back each time.
        TouchArea(*CallToActionButtonRect).size = CallToActionBoxSize;
        if (CallToAction) CallToAction->text = ad.GetCallToActionText();
        ad.RegisterCallToAction(CallToActionButtonRect);
    } else if (CallToAction) {
        // With no button rectangle the text is filled in, but nothing is registered for the call
        // to action.
        CallToAction->text = ad.GetCallToActionText();
    }

    // Raised before the container is activated, so a handler cannot keep the panel hidden by
    // deactivating the container.
    if (NativeSuccessed) NativeSuccessed(NativeType::Admob, PlacementType);
    if (AdContainer) AdContainer->SetActive(true);
}

void AdmobNativeItem::CloseParentPanel() {
    if (CloseAction) CloseAction();
}
