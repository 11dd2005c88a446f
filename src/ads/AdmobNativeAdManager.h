#pragma once
// Keeps one AdMob native ad loaded in advance for the native panels, and is the one
// place where the mobile-ads library is initialised (with the AdMob app id).
//
//   requesting -> loaded (ad held) -> cleared when the next request starts
//   requesting -> failed (errorLoad) -> requesting again on CheckNativeAdLoaded(true)
//                                       or when an item is hidden
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/NativeAd.h"

class AdmobNativeAdManager : public engine::Component {
public:
    static inline AdmobNativeAdManager* Instance = nullptr;

    std::string NativeAppId;
    std::string NativeUnitId;
    std::shared_ptr<engine::sdk::AdLoader> AdmobLoader;        // the request in flight
    std::shared_ptr<engine::sdk::UnifiedNativeAd> AdmobNativeAd;  // ready for display
    bool nativeAdLoaded = false;
    bool errorLoad = false;   // the last request failed and has not been repeated

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // With errorreload after a failure, starts one new request. Returns nativeAdLoaded.
    bool CheckNativeAdLoaded(bool errorreload);
    void RequestNativeAd();
    void ClearNativeAd();
    std::shared_ptr<engine::sdk::UnifiedNativeAd> GetAdmobNativeAd() const { return AdmobNativeAd; }

private:
    void HandleLoaded(std::shared_ptr<engine::sdk::UnifiedNativeAd> ad);
    void HandleFailed(const std::string& message);
    int loadedSub_ = 0;
    int failedSub_ = 0;
};
