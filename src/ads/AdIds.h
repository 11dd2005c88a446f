#pragma once
// The advertising ids of the build: settings, defaulting to the SDK stand-ins' test
// ids so that every kind of ad works out of the box. The rewarded-video ids live in
// Config (VungleAndroidAppId, VungleAndroidPlacementId); an empty video app id turns
// the rewarded video off.
#include <string>

struct AdIds {
    static std::string AdmobAppId;
    static std::string AdmobBannerID;
    static std::string AdmobInterID;
    static std::string AdmobNativeAdId;
    // The store's app-details address; the package id follows it as the value of `id`.
    static std::string StoreAppDetailsUrl;

    // Back to the defaults (tests).
    static void Reset();
};
