/*
 * Plays one video placement through the SDK and tracks whether it is playable. Start initialises
 * the SDK, asks for the placement and subscribes; from then on the SDK's events update
 * vungleEnable and run the finish callbacks. PlayVungleAd asks the SDK directly instead of relying
 * on that flag.
 */
#include "ads/VungleAdHelper.h"

#include "data/CommonSetting.h"
#include "engine/core/Node.h"
#include "resources/Config.h"

namespace sdk = engine::sdk;

void VungleAdHelper::Awake() {
    Instance = this;
    node()->DontDestroyOnLoad();
}

void VungleAdHelper::Start() {
    appID = Config::VungleAndroidAppId;
    if (appID.empty()) return;
    sdk::VideoAds::Init(appID);
    initSub_ = sdk::VideoAds::OnInitialized.Add([] {});
    placementId = Config::VungleAndroidPlacementId;
    sdk::VideoAds::LoadAd(placementId);
    playableSub_ = sdk::VideoAds::OnAdPlayable.Add([this](const std::string& placement, bool playable) {
        // The event names its placement; reports about others must not change the flag.
        if (placement == placementId) vungleEnable = playable;
    });
    logSub_ = sdk::VideoAds::OnLog.Add([](std::string) {});
    finishedSub_ = sdk::VideoAds::OnAdFinished.Add([this](std::string, sdk::AdFinishedEventArgs) {
        // However it ended (watched, skipped, clicked) it counts the same.
        if (OnAdFinishAction.Empty()) return;
        OnAdFinishAction.Invoke();
        OnAdFinishAction.Clear();
    });
}

void VungleAdHelper::OnDestroy() {
    Unsubscribe();
    if (Instance == this) Instance = nullptr;
}

void VungleAdHelper::Unsubscribe() {
    // The SDK's events do not belong to this component and can outlive it, while two of the
    // handlers capture this.
    sdk::VideoAds::OnInitialized.Remove(initSub_);
    sdk::VideoAds::OnAdPlayable.Remove(playableSub_);
    sdk::VideoAds::OnLog.Remove(logSub_);
    sdk::VideoAds::OnAdFinished.Remove(finishedSub_);
    initSub_ = playableSub_ = logSub_ = finishedSub_ = 0;
}

bool VungleAdHelper::IsVungleAdAvailable() const { return sdk::VideoAds::IsAdvertAvailable(placementId); }

bool VungleAdHelper::PlayVungleAd() {
    const bool available = sdk::VideoAds::IsAdvertAvailable(placementId);
    vungleEnable = available;
    if (available) {
        sdk::PlayOptions options;
        options["orientation"] = kOrientationAll;
        options["alertText"] = std::string(kAlertText);
        // Set before each play, so a changed sound setting counts from the next video.
        sdk::VideoAds::SetSoundEnabled(CommonSetting::Instance().IsSound);
        sdk::VideoAds::PlayAd(placementId, options);
    }
    // Overrides the value set above, even when a video was started.
    vungleEnable = false;
    return available;
}
