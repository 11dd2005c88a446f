/*
 * Holds the ad ids and the store address as changeable statics. ADController reads the banner and
 * interstitial ids in Awake, so a change must come before that.
 */
#include "ads/AdIds.h"

#include "engine/sdk/StandInSettings.h"

namespace {
constexpr const char* kStoreAppDetails = "https://play.google.com/store/apps/details?id=";
}

std::string AdIds::AdmobAppId{engine::sdk::kTestAdmobAppId};
std::string AdIds::AdmobBannerID{engine::sdk::kTestAdmobBannerId};
std::string AdIds::AdmobInterID{engine::sdk::kTestAdmobInterstitialId};
std::string AdIds::AdmobNativeAdId{engine::sdk::kTestAdmobNativeId};
std::string AdIds::StoreAppDetailsUrl{kStoreAppDetails};

// Repeats the initial values above; a new id needs a line in both places.
void AdIds::Reset() {
    AdmobAppId = engine::sdk::kTestAdmobAppId;
    AdmobBannerID = engine::sdk::kTestAdmobBannerId;
    AdmobInterID = engine::sdk::kTestAdmobInterstitialId;
    AdmobNativeAdId = engine::sdk::kTestAdmobNativeId;
    StoreAppDetailsUrl = kStoreAppDetails;
}
