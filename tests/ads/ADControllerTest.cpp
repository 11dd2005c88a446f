#include <functional>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/ADController.h"
#include "ads/AdManager.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"

using namespace QuennUtilities;
using namespace QuennUtilities::Models;
using adstest::AdsTest;
using engine::sdk::AdPosition;
using engine::sdk::LoadOutcome;
using engine::sdk::StandInSettings;

namespace {

struct ADControllerTest : AdsTest {
    ADController* controller = nullptr;

    void Create() {
        engine::Node* n = engine::Engine::Get().CreateNode("ADController");
        controller = &n->AddComponent<ADController>();
    }
    static AdManager& M() { return *AdManager::Instance(); }
    // Asks the banner object itself, unlike IsBannerVisible, which gives the manager's flag;
    // having no banner counts as not on screen.
    static bool BannerOnScreen() { return M().CurrentBanner() && M().CurrentBanner()->IsOnScreen(); }
    // Longer than the delayed show (0.2 s real time) and a default test load (3 frames).
    static void Settle() { Frames(20); }
};

// What a moment does about the interstitial at once: neither log line, the shown line, or the
// request line.
enum class Full { None, Shown, Requested };

} // namespace

TEST_F(ADControllerTest, PlacementTable) {
    // Loads take longer than one moment, so a placement point can come before one ends.
    StandInSettings::Current().loadDelayFrames = 30;
    struct Moment {
        const char* name;
        std::function<void(ADControllerTest&)> act;
        bool bannerOn;
        Full full;
    };
    auto on = [](ADControllerTest& t) { t.controller->LoadLevelCheck(true, AdPosition::Bottom); };
    auto off = [](ADControllerTest& t) { t.controller->LoadLevelCheck(false, AdPosition::Bottom); };
    auto point = [](ADControllerTest& t) { t.controller->RefreshFullAd(1); };
    // The rows are one session played in order, each starting from what the one before left. A
    // load takes 30 frames and each row ends with 20, so the ad requested at application start is
    // ready by the fourth row and can be shown there. The one requested on closing is still
    // loading in the pause row, where the placement point only asks again.
    const Moment moments[] = {
        {"application start", [](ADControllerTest& t) { t.Create(); }, false, Full::Requested},
        {"home screen starts", on, true, Full::None},
        {"mode-selection dialog shown", on, true, Full::None},
        {"mode dialog left, chance hit (preloaded ad)", point, true, Full::Shown},
        {"interstitial closed by the player",
         [](ADControllerTest&) { Tap(engine::Engine::Get().Find("TestAdOverlay/Interstitial/btnClose")); }, true,
         Full::Requested},
        {"pause dialog shown, chance hit before the next ad loaded",
         [&](ADControllerTest& t) { on(t); point(t); }, true, Full::Requested},
        {"game table shown", off, false, Full::None},
        {"game table re-activated", off, false, Full::None},
        {"game-over dialog shown", off, false, Full::None},
        {"quit panel shown", off, false, Full::None},
        {"quit panel closed", on, true, Full::None},
        {"win dialog shown, placement point", [&](ADControllerTest& t) { on(t); point(t); }, true, Full::Shown},
        {"placement point with another id while the ad is up", [](ADControllerTest& t) { t.controller->RefreshFullAd(10); },
         true, Full::None},
    };
    for (const Moment& mo : moments) {
        SCOPED_TRACE(mo.name);
        log->Clear();
        mo.act(*this);
        // Counted before Settle, so only what the moment does at once is compared with mo.full;
        // lines from the frames after it are left out.
        const int requested = CountLines("AdManager request fullscreen.");
        const int shown = CountLines("AdManager fullscreen shown.");
        Settle();
        EXPECT_EQ(BannerOnScreen(), mo.bannerOn);
        EXPECT_EQ(M().IsBannerVisible(), mo.bannerOn);
        const Full got = shown > 0 ? Full::Shown : requested > 0 ? Full::Requested : Full::None;
        EXPECT_EQ(got, mo.full) << "requests " << requested << ", shows " << shown;
        EXPECT_EQ(requested + shown, mo.full == Full::None ? 0 : 1);
    }
    // One banner object all along, loaded once.
    EXPECT_EQ(M().CurrentBanner()->LoadRequests(), 1);
    // While the interstitial is up the back key is for the ad.
    EXPECT_TRUE(controller->IsFullVisible());
    EXPECT_TRUE(ADController::FullScreenAdShowing());
}

TEST_F(ADControllerTest, CreationPreparesAHiddenBottomBannerAndOneInterstitial) {
    Create();
    ASSERT_EQ(ADController::Init, controller);
    EXPECT_TRUE(controller->node()->IsPersistent());
    ASSERT_NE(AdManager::Instance(), nullptr);
    // The manager sits on the controller's node, so the persistence checked above covers both.
    EXPECT_EQ(AdManager::Instance()->node(), controller->node());
    const AdSettings& s = *M().Settings();
    EXPECT_EQ(s[AdProviderName::Admob].BannerUnitId, AdIds::AdmobBannerID);
    EXPECT_EQ(s[AdProviderName::Admob].FullscreenUnitId, AdIds::AdmobInterID);
    EXPECT_TRUE(s[AdProviderName::Admob].AppId.empty());
    EXPECT_EQ(M().CurrentBanner()->Position(), AdPosition::Bottom);
    Settle();
    EXPECT_FALSE(BannerOnScreen());
    EXPECT_TRUE(M().IsReady(AdProviderName::Admob, AdType::Fullscreen));
    EXPECT_FALSE(M().CurrentFullscreen()->IsShowing());  // never shown as it loads

    // A second controller in a later scene goes; the first keeps its ads.
    auto banner = M().CurrentBanner();
    auto full = M().CurrentFullscreen();
    engine::Node* second = engine::Engine::Get().CreateNode("ADController");
    second->AddComponent<ADController>();
    // One frame lets the second node go; as both carry the same name, the lookup by name below
    // then shows which one is left.
    Frames(1);
    EXPECT_EQ(engine::Engine::Get().Find("ADController"), controller->node());
    EXPECT_EQ(ADController::Init, controller);
    EXPECT_EQ(M().CurrentBanner(), banner);
    EXPECT_EQ(M().CurrentFullscreen(), full);
    EXPECT_EQ(full->LoadRequests(), 1);
}

TEST_F(ADControllerTest, HideWithinTheDelayedShowIsOverridden) {
    Create();
    Settle();
    engine::Time::timeScale = 0;  // the wait is real time
    struct Case {
        const char* name;
        bool shownBefore;
    };
    for (const Case c : {Case{"banner hidden before", false}, Case{"banner shown before", true}}) {
        SCOPED_TRACE(c.name);
        // Brings the banner to the case's starting state; the log is cleared after it so that the
        // counts below cover just one show and one hide.
        controller->LoadLevelCheck(c.shownBefore, AdPosition::Bottom);
        Settle();
        ASSERT_EQ(BannerOnScreen(), c.shownBefore);
        log->Clear();
        controller->LoadLevelCheck(true, AdPosition::Bottom);
        Frames(6);  // 0.1 s
        controller->LoadLevelCheck(false, AdPosition::Bottom);
        EXPECT_FALSE(controller->BannerVisable());
        EXPECT_FALSE(M().IsBannerVisible());
        Frames(3);
        EXPECT_FALSE(M().IsBannerVisible()) << "shown too early";
        Frames(6);
        EXPECT_TRUE(M().IsBannerVisible());
        EXPECT_TRUE(BannerOnScreen());
        EXPECT_FALSE(controller->BannerVisable());
        EXPECT_EQ(CountLines("Banner: True"), 1);
        EXPECT_EQ(CountLines("Banner: False"), 1);
        EXPECT_EQ(CountLines("AdManager banner shown."), 1);
    }
    // A hide after the wait stays.
    controller->LoadLevelCheck(false, AdPosition::Bottom);
    Settle();
    EXPECT_FALSE(BannerOnScreen());
}

// Back at the table after a dialog that showed the banner: hidden at once and for good,
// however soon after the show, and whether the banner was on screen before.
TEST_F(ADControllerTest, TableBackHidesTheBannerAndDropsAWaitingShow) {
    Create();
    Settle();
    engine::Time::timeScale = 0;
    for (const bool shownBefore : {false, true}) {
        // The show is due after 12 frames, so 0 and 6 catch it still waiting and 15 comes after it
        // has run.
        for (const int framesAfterShow : {0, 6, 15}) {
            SCOPED_TRACE(std::to_string(shownBefore) + " " + std::to_string(framesAfterShow));
            controller->LoadLevelCheck(shownBefore, AdPosition::Bottom);
            Settle();
            controller->LoadLevelCheck(true, AdPosition::Bottom);
            Frames(framesAfterShow);
            controller->TableBack();
            EXPECT_FALSE(BannerOnScreen());
            // Enough frames for a waiting show to come due: had it survived TableBack, the banner
            // would be back in the checks below.
            Settle();
            EXPECT_FALSE(BannerOnScreen());
            EXPECT_FALSE(M().IsBannerVisible());
            EXPECT_FALSE(controller->BannerVisable());
        }
    }
    // A later show is not dropped.
    controller->LoadLevelCheck(true, AdPosition::Bottom);
    Settle();
    EXPECT_TRUE(BannerOnScreen());
}

// Each call starts its own delayed show and neither replaces the other, hence two shown lines; the
// single banner is not loaded again for them.
TEST_F(ADControllerTest, TwoShowsInARowShareTheBannerAndEachShowsIt) {
    Create();
    Settle();
    log->Clear();
    controller->LoadLevelCheck(true, AdPosition::Bottom);
    controller->LoadLevelCheck(true, AdPosition::Bottom);
    Settle();
    EXPECT_EQ(CountLines("AdManager banner shown."), 2);
    EXPECT_EQ(M().CurrentBanner()->LoadRequests(), 1);
}

TEST_F(ADControllerTest, FailedBannerIsHiddenAndLaterShownThroughTheSameObject) {
    StandInSettings::Current().banner = LoadOutcome::Failure;
    Create();
    M().ShowBanner();  // wanted while the load is under way
    Settle();
    auto banner = M().CurrentBanner();
    EXPECT_FALSE(M().BannerWanted());  // the failure hid it
    EXPECT_FALSE(BannerOnScreen());
    controller->LoadLevelCheck(true, AdPosition::Bottom);
    Settle();
    EXPECT_EQ(M().CurrentBanner(), banner);
    EXPECT_EQ(banner->LoadRequests(), 1);
    EXPECT_TRUE(M().IsBannerVisible());
    EXPECT_FALSE(BannerOnScreen());  // nothing loaded to show
}

// A failed load leaves the object in place but empty. RefreshFullAd shows a loaded ad and
// otherwise starts a load, so it takes two calls with a load between them before the ad is up, and
// both work on the object held here as full.
TEST_F(ADControllerTest, FailedInterstitialWaitsForTheNextPlacementPoint) {
    StandInSettings::Current().interstitial = LoadOutcome::NoFill;
    Create();
    Settle();
    auto full = M().CurrentFullscreen();
    EXPECT_EQ(full->LoadRequests(), 1);  // no retry by itself
    StandInSettings::Current().interstitial = LoadOutcome::Fill;
    controller->RefreshFullAd(1);  // loads instead of showing
    EXPECT_EQ(full->LoadRequests(), 2);
    Settle();
    EXPECT_FALSE(full->IsShowing());
    controller->RefreshFullAd(1);
    EXPECT_TRUE(full->IsShowing());
}
