#pragma once
// The one rewarded video of the game, through the video-ads SDK. At its start step it
// initialises the SDK with Config::VungleAndroidAppId (empty: the video stays off)
// and loads the placement Config::VungleAndroidPlacementId; the SDK then reports
// whether the placement is playable. A finished video runs OnAdFinishAction once
// and empties it, however the video ended.
#include <string>

#include "ads/Delegate.h"
#include "engine/core/Component.h"
#include "engine/sdk/VideoAds.h"

class VungleAdHelper : public engine::Component {
public:
    static inline VungleAdHelper* Instance = nullptr;

    // Run once when a video finishes, then emptied. Callers add theirs before
    // PlayVungleAd, or Clear it to play without one.
    QuennUtilities::Delegate<> OnAdFinishAction;

    static constexpr int kOrientationAll = 6;
    static constexpr const char* kAlertText = "Are you sure you want to skip this ad?";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Last known playable state of the placement.
    bool AdPlayable() const { return vungleEnable; }
    // Asks the SDK at once.
    bool IsVungleAdAvailable() const;
    // Plays the video if one is available; returns whether it was. The placement counts
    // as not playable afterwards until the SDK says otherwise.
    bool PlayVungleAd();

    const std::string& PlacementId() const { return placementId; }
    const std::string& AppId() const { return appID; }

private:
    void Unsubscribe();

    std::string placementId;
    std::string appID;
    bool vungleEnable = false;
    int initSub_ = 0, playableSub_ = 0, logSub_ = 0, finishedSub_ = 0;
};
