/*
 * Holds at most one native ad and one loader at a time. Start initialises the library and makes
 * the first request; the loader answers through HandleLoaded or HandleFailed. Each request first
 * goes through ClearNativeAd, so an ad handed out earlier is destroyed as soon as the next request
 * begins.
 */
#include "ads/AdmobNativeAdManager.h"

#include "ads/AdIds.h"
#include "engine/core/Log.h"
#include "engine/sdk/MobileAds.h"

namespace sdk = engine::sdk;

void AdmobNativeAdManager::Awake() { Instance = this; }

void AdmobNativeAdManager::Start() {
    NativeAppId = AdIds::AdmobAppId;
    NativeUnitId = AdIds::AdmobNativeAdId;
    sdk::MobileAds::Initialize(NativeAppId);
    nativeAdLoaded = false;
    RequestNativeAd();
}

void AdmobNativeAdManager::OnDestroy() {
    ClearNativeAd();
    // A newer component may have taken Instance over in its own Awake; it must not be cleared
    // then.
    if (Instance == this) Instance = nullptr;
}

bool AdmobNativeAdManager::CheckNativeAdLoaded(bool errorreload) {
    if (errorreload && errorLoad) {
        // Lowered before the request, so that a failure of the new one can raise it again.
        errorLoad = false;
        RequestNativeAd();
    }
    return nativeAdLoaded;
}

void AdmobNativeAdManager::RequestNativeAd() {
    engine::Log::Info("Begin request admob native ad");
    nativeAdLoaded = false;
    ClearNativeAd();
    AdmobLoader = sdk::AdLoader::Builder(NativeUnitId).ForUnifiedNativeAd().Build();
    loadedSub_ = AdmobLoader->OnUnifiedNativeAdLoaded.Add(
        [this](std::shared_ptr<sdk::UnifiedNativeAd> ad) { HandleLoaded(std::move(ad)); });
    failedSub_ = AdmobLoader->OnAdFailedToLoad.Add([this](std::string message) { HandleFailed(message); });
    AdmobLoader->LoadAd(sdk::AdRequest{});
}

void AdmobNativeAdManager::ClearNativeAd() {
    nativeAdLoaded = false;
    if (AdmobLoader) {
        // The handlers capture this, so they are taken off before the loader is let go; a late
        // answer must not reach a newer request's state.
        AdmobLoader->OnUnifiedNativeAdLoaded.Remove(loadedSub_);
        AdmobLoader->OnAdFailedToLoad.Remove(failedSub_);
        loadedSub_ = failedSub_ = 0;
        AdmobLoader.reset();
    }
    if (AdmobNativeAd) {
        AdmobNativeAd->Destroy();
        AdmobNativeAd.reset();
    }
}

void AdmobNativeAdManager::HandleLoaded(std::shared_ptr<sdk::UnifiedNativeAd> ad) {
    engine::Log::Info("Admob Native-Ad Loaded");
    nativeAdLoaded = true;
    AdmobNativeAd = std::move(ad);
}

void AdmobNativeAdManager::HandleFailed(const std::string& message) {
    engine::Log::Info("Admob Native-Ad Loader fail event received with message: " + message);
    errorLoad = true;
    ClearNativeAd();
}
