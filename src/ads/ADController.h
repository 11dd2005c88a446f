#pragma once
// Where the game shows banners and interstitials. One persistent controller: at its
// creation it configures the ad manager for AdMob, requests the bottom banner (hidden
// until a screen asks for it) and preloads an interstitial. Screens call
// LoadLevelCheck (banner on or off) and RefreshFullAd (an interstitial placement
// point); a closed interstitial is replaced at once.
//
// | moment                              | banner         | interstitial              |
// |-------------------------------------|----------------|---------------------------|
// | controller created                  | requested, hidden | one preloaded          |
// | LoadLevelCheck(true)                | shown 0.2 s later (real time), even when a   |
// |                                     | hide came in between                         |
// | LoadLevelCheck(false)               | hidden         |                           |
// | RefreshFullAd(1)                    |                | shown when loaded, else   |
// |                                     |                | loading for the next point|
// | interstitial closed by the player   |                | next one requested        |
// | banner load failed                  | hidden         |                           |
// | TableBack()                         | hidden, and shows still waiting their 0.2 s   |
// |                                     | are dropped                                  |
#include "engine/core/Component.h"
#include "engine/sdk/MobileAds.h"
#include "engine/time/Routine.h"

class ADController : public engine::Component {
public:
    // The single controller; its node also carries the ad manager.
    static inline ADController* Init = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void LoadLevelCheck(bool isshow, engine::sdk::AdPosition position);
    void RefreshFullAd(int id);
    // The table is back in view after a dialog that showed the banner: the table shows
    // none. Unlike LoadLevelCheck(false), a show still waiting from that dialog's
    // LoadLevelCheck(true) does not bring it back.
    void TableBack();

    bool IsFullVisible() const;
    bool IsBannerVisible() const;
    bool BannerVisable() const { return _isShowBanner; }

    // For the back key: an interstitial or a rewarded video covers the screen.
    static bool FullScreenAdShowing();

private:
    void RequestAdmobFull();
    engine::Routine ShowBannerLater();

    bool _isShowBanner = false;
    int bannerShowsDropped_ = 0;  // TableBack calls so far; a waiting show started before one is dropped
    bool subscribed_ = false;
    int bannerFailedSub_ = 0;
    int closedSub_ = 0;
};
