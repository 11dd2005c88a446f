/*
 * Drives AdManager directly, without a controller, through requests, loads, failures, shows and
 * closes, and checks the links of house ads. A typical test takes a manager from the fixture's
 * Manager(), makes a request and steps three frames, the load delay set by the base fixture. It
 * then compares flags, received events and the exact list of log lines. The house ad tests look at
 * the links recorded in opened, or at the link builder itself.
 */
#include <map>
#include <string>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/AdManager.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"

using namespace QuennUtilities;
using namespace QuennUtilities::Models;
using adstest::AdsTest;
using engine::sdk::AdPosition;
using engine::sdk::LoadOutcome;
using engine::sdk::StandInSettings;
using Lines = std::vector<std::string>;

namespace {

// Only Admob gets an entry, so requests for another provider are refused; an empty unit id turns
// off that one ad type.
AdSettings AdmobSettings(std::string banner = "banner-unit", std::string full = "full-unit") {
    AdProvider p;
    p.Name = AdProviderName::Admob;
    p.BannerUnitId = std::move(banner);
    p.FullscreenUnitId = std::move(full);
    AdSettings s;
    s.Providers[AdProviderName::Admob] = p;
    return s;
}

struct AdManagerTest : AdsTest {
    // The log is cleared after Initialize so that its own line does not show up in the expected
    // lists. Initialize keeps the first manager, so a second call in one test would return that
    // one and ignore the new settings.
    AdManager& Manager(const AdSettings& s = AdmobSettings()) {
        AdManager::Initialize(s);
        log->Clear();
        return *AdManager::Instance();
    }
};

} // namespace

TEST_F(AdManagerTest, InitializeRunsOnceAndKeepsTheFirstSettings) {
    AdManager::Initialize(AdmobSettings("first"));
    AdManager* first = AdManager::Instance();
    ASSERT_NE(first, nullptr);
    AdManager::Initialize(AdmobSettings("second"));
    EXPECT_EQ(AdManager::Instance(), first);
    EXPECT_EQ((*first->Settings())[AdProviderName::Admob].BannerUnitId, "first");
    EXPECT_EQ(AdLines(), (Lines{"AdManager initialized."}));
}

// Support needs a unit id, and even that does not help video: its id is set here and it is still
// unsupported. Readiness needs a finished load as well, and Vungle has no entry in the settings.
TEST_F(AdManagerTest, SupportAndReadinessFollowTheUnitIdsAndTheProvider) {
    AdProvider p;
    EXPECT_FALSE(p.SupportAdType(AdType::Banner));
    p.BannerUnitId = "b";
    p.FullscreenUnitId = "f";
    p.VideoUnitId = "v";
    EXPECT_TRUE(p.SupportAdType(AdType::Banner));
    EXPECT_TRUE(p.SupportAdType(AdType::Fullscreen));
    EXPECT_FALSE(p.SupportAdType(AdType::Video));
    EXPECT_FALSE(p.SupportAdType(AdType::Custom));

    AdManager& m = Manager();
    m.RequestBanner(AdProviderName::Admob, AdPosition::Bottom);
    m.RequestFullscreen(AdProviderName::Admob, false);
    Frames(3);
    EXPECT_TRUE(m.IsReady(AdProviderName::Admob, AdType::Banner));
    EXPECT_TRUE(m.IsReady(AdProviderName::Admob, AdType::Fullscreen));
    EXPECT_FALSE(m.IsReady(AdProviderName::Admob, AdType::Video));
    EXPECT_FALSE(m.IsReady(AdProviderName::Vungle, AdType::Fullscreen));
}

TEST_F(AdManagerTest, OneBottomBannerIsLoadedOnceAndShownOrHiddenAsWanted) {
    AdManager& m = Manager();
    int loaded = 0;
    m.BannerLoaded += [&](AdProviderName p) { loaded += p == AdProviderName::Admob; };
    m.HideBanner();  // before any banner: only the wish
    m.RequestBanner(AdProviderName::Admob, AdPosition::Bottom);
    auto banner = m.CurrentBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->AdUnitId(), "banner-unit");
    EXPECT_EQ(banner->Position(), AdPosition::Bottom);
    Frames(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(banner->IsOnScreen());  // not wanted: hidden as it loads
    EXPECT_FALSE(m.IsBannerVisible());
    EXPECT_EQ(AdLines(), (Lines{"AdManager banner loaded."}));

    log->Clear();
    m.RequestBanner(AdProviderName::Admob, AdPosition::Bottom);
    EXPECT_EQ(m.CurrentBanner(), banner);
    EXPECT_EQ(banner->LoadRequests(), 1);
    EXPECT_TRUE(banner->IsOnScreen());  // the same banner told to show, flags untouched
    EXPECT_FALSE(m.IsBannerVisible());
    EXPECT_TRUE(AdLines().empty());

    // Repeated shows each write a line and a repeated hide does not, so two of each give three
    // lines.
    m.ShowBanner();
    m.ShowBanner();
    EXPECT_TRUE(m.IsBannerVisible());
    m.HideBanner();
    m.HideBanner();  // already hidden: no second line
    EXPECT_FALSE(banner->IsOnScreen());
    EXPECT_EQ(AdLines(), (Lines{"AdManager banner shown.", "AdManager banner shown.", "AdManager banner hidden."}));
}

// ShowBanner without a banner leaves only a wish behind: no log line and no visible flag. The wish
// is honoured when the load ends, three frames after the request, without another call.
TEST_F(AdManagerTest, BannerWantedBeforeItExistsIsShownWhenItLoads) {
    AdManager& m = Manager();
    m.ShowBanner();
    EXPECT_TRUE(AdLines().empty());
    EXPECT_FALSE(m.IsBannerVisible());
    m.RequestBanner(AdProviderName::Admob, AdPosition::Bottom);
    Frames(3);
    EXPECT_TRUE(m.CurrentBanner()->IsOnScreen());
    EXPECT_TRUE(m.IsBannerVisible());
}

TEST_F(AdManagerTest, BannerFailureAndRefusedProviders) {
    StandInSettings::Current().banner = LoadOutcome::NoFill;
    AdManager& m = Manager();
    std::vector<std::string> failures;
    m.BannerFailed += [&](AdProviderName p, std::string msg) { failures.push_back(std::string(EnumName(p)) + ": " + msg); };
    m.RequestBanner(AdProviderName::Admob, AdPosition::Bottom);
    Frames(3);
    EXPECT_EQ(failures, (Lines{"Admob: No fill."}));
    EXPECT_EQ(AdLines(), (Lines{"AdManager banner load failed."}));
    EXPECT_NE(m.CurrentBanner(), nullptr);  // the object stays
    EXPECT_FALSE(m.IsReady(AdProviderName::Admob, AdType::Banner));
    // The same position only tells the failed banner to show; nothing is reloaded.
    m.RequestBanner(AdProviderName::Admob, AdPosition::Bottom);
    EXPECT_EQ(m.CurrentBanner()->LoadRequests(), 1);

    log->Clear();
    auto old = m.CurrentBanner();
    // Facebook has no settings entry, so this request is refused, yet it still costs the old
    // banner: the change of position drops it and nothing takes its place.
    m.RequestBanner(AdProviderName::Facebook, AdPosition::Top);
    EXPECT_EQ(m.CurrentBanner(), nullptr);
    EXPECT_TRUE(old->IsDestroyed());  // another position drops the old banner
    m.RequestFullscreen(AdProviderName::Vungle, false);
    EXPECT_EQ(m.CurrentFullscreen(), nullptr);
    EXPECT_EQ(AdLines(), (Lines{"AdManager doesn't support Facebook banner or AdSettings error.",
                                "AdManager doesn't support Vungle fullscreen or AdSettings error."}));
}

TEST_F(AdManagerTest, FullscreenWithoutAUnitIdIsNotRequested) {
    AdManager& m = Manager(AdmobSettings("banner-unit", ""));
    m.RequestFullscreen(AdProviderName::Admob, true);
    EXPECT_EQ(m.CurrentFullscreen(), nullptr);
    EXPECT_EQ(AdLines(), (Lines{"AdManager doesn't support Admob fullscreen or AdSettings error."}));
}

// The ad goes through request, load, show, open and close. A ShowFullscreen made before the load
// ends is not remembered: the ad loads and stays hidden until the next call. IsFullVisible is
// still false right after the show and turns true with the next frame, so code that reads it in
// the same frame sees the old value.
TEST_F(AdManagerTest, InterstitialCycleFromRequestToClose) {
    AdManager& m = Manager();
    int loaded = 0, closed = 0;
    m.FullScreenLoaded += [&](AdProviderName) { ++loaded; };
    m.FullScreenClosed += [&](AdProviderName) { ++closed; };
    m.ShowFullscreen();  // nothing loaded: nothing happens
    m.RequestFullscreen(AdProviderName::Admob, false);
    auto ad = m.CurrentFullscreen();
    ASSERT_NE(ad, nullptr);
    EXPECT_EQ(ad->AdUnitId(), "full-unit");
    m.ShowFullscreen();
    Frames(3);
    EXPECT_EQ(loaded, 1);
    EXPECT_FALSE(ad->IsShowing());
    m.ShowFullscreen();
    EXPECT_TRUE(ad->IsShowing());
    EXPECT_FALSE(m.IsFullVisible);
    Frames(1);
    EXPECT_TRUE(m.IsFullVisible);
    ad->Close();
    Frames(1);
    EXPECT_FALSE(m.IsFullVisible);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_EQ(m.CurrentFullscreen(), nullptr);
    EXPECT_FALSE(m.IsReady(AdProviderName::Admob, AdType::Fullscreen));
    EXPECT_EQ(AdLines(), (Lines{"AdManager request fullscreen.", "AdManager fullscreen loaded.",
                                "AdManager fullscreen shown.", "AdManager fullscreen opened.",
                                "AdManager fullscreen closed."}));
    // The next request makes a fresh object.
    m.RequestFullscreen(AdProviderName::Admob, false);
    EXPECT_NE(m.CurrentFullscreen(), nullptr);
    EXPECT_NE(m.CurrentFullscreen(), ad);
}

// With auto show the load itself puts the ad up. Neither the shown nor the opened line is in the
// log at this point, so counting shown lines misses an ad that came up this way.
TEST_F(AdManagerTest, AutoShowShowsOnLoadWithoutTheShownLine) {
    AdManager& m = Manager();
    m.RequestFullscreen(AdProviderName::Admob, true);
    Frames(3);
    EXPECT_TRUE(m.CurrentFullscreen()->IsShowing());
    EXPECT_EQ(AdLines(), (Lines{"AdManager request fullscreen.", "AdManager fullscreen loaded."}));
}

// Unlike a closed ad, a failed one is kept, and the next request loads through the same object,
// which is why its count goes to 2. Readiness comes only with the load that succeeds.
TEST_F(AdManagerTest, FailedInterstitialKeepsItsObjectForTheNextRequest) {
    StandInSettings::Current().interstitial = LoadOutcome::Failure;
    AdManager& m = Manager();
    std::string message;
    m.FullScreenFailed += [&](AdProviderName, std::string msg) { message = msg; };
    m.RequestFullscreen(AdProviderName::Admob, false);
    auto ad = m.CurrentFullscreen();
    Frames(3);
    EXPECT_EQ(message, engine::sdk::kFailureMessage);
    EXPECT_EQ(m.CurrentFullscreen(), ad);
    EXPECT_FALSE(m.IsReady(AdProviderName::Admob, AdType::Fullscreen));
    EXPECT_EQ(AdLines().back(), "AdManager fullscreen load failed.");

    StandInSettings::Current().interstitial = LoadOutcome::Fill;
    m.RequestFullscreen(AdProviderName::Admob, false);
    EXPECT_EQ(m.CurrentFullscreen(), ad);
    EXPECT_EQ(ad->LoadRequests(), 2);
    Frames(3);
    EXPECT_TRUE(m.IsReady(AdProviderName::Admob, AdType::Fullscreen));
}

// --- house ads ----------------------------------------------------------------------

namespace {
// Holds the seven keys the link needs, in their exact case. Text is given as std::string and anid
// as a long long, so the link also has to turn a number into text.
std::map<std::string, HomeAdValue> HouseAd() {
    return {{"packageId", std::string("com.example.game")}, {"utmSource", std::string("src")},
            {"utmMedium", std::string("med")},              {"utmTerm", std::string("term")},
            {"utmContent", std::string("content")},         {"utmCampaign", std::string("camp")},
            {"anid", 42LL}};
}
} // namespace

// Four spellings of click open one link each, while longer, different, empty or accented words
// open none. The referrer value is encoded as a whole, so its inner '=' and '&' appear as %3D and
// %26.
TEST_F(AdManagerTest, HouseAdClickInAnyLetterCaseOpensTheStoreLink) {
    AdManager& m = Manager();
    for (const char* action : {"click", "Click", "CLICK", "cLiCk"}) m.HomeAd_Action(action, HouseAd());
    for (const char* action : {"clicked", "show", "", "clíck"}) m.HomeAd_Action(action, HouseAd());
    ASSERT_EQ(opened.size(), 4u);
    for (const auto& url : opened)
        EXPECT_EQ(url, "https://play.google.com/store/apps/details?id=com.example.game&referrer=utm_source%3Dsrc"
                       "%26utm_medium%3Dmed%26utm_term%3Dterm%26utm_content%3Dcontent%26utm_campaign%3Dcamp"
                       "%26anid%3D42");
}

// Each key is tried absent, present without a value (std::monostate) and with its first letter
// raised, as in "PackageId". That makes 21 clicks, and a single bad key is enough to stop the
// link.
TEST_F(AdManagerTest, HouseAdWithAMissingKeyOrValueOpensNothing) {
    AdManager& m = Manager();
    for (const char* key : {"packageId", "utmSource", "utmMedium", "utmTerm", "utmContent", "utmCampaign", "anid"}) {
        SCOPED_TRACE(key);
        auto without = HouseAd();
        without.erase(key);
        m.HomeAd_Action("click", without);
        auto nullValue = HouseAd();
        nullValue[key] = std::monostate{};
        m.HomeAd_Action("click", nullValue);
        auto wrongCase = HouseAd();
        auto v = wrongCase[key];
        wrongCase.erase(key);
        std::string upper = key;
        upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
        wrongCase[upper] = v;
        m.HomeAd_Action("click", wrongCase);
    }
    EXPECT_TRUE(opened.empty());
}

// The source is encoded twice, once as a value inside the referrer and once with the whole
// referrer, so '&' becomes %26 and then %2526, and a "%26" already in the value ends as %252526.
// The package id is a plain query value and is encoded once: "&id=" becomes %26id%3D. The bool
// prints as True.
TEST_F(AdManagerTest, HouseAdValuesCannotAddOrChangeQueryKeys) {
    auto p = HouseAd();
    p["packageId"] = std::string("evil&id=other#x");
    p["utmSource"] = std::string("a%26anid%3Dz&b=c d");
    p["anid"] = true;
    p["utmTerm"] = 1.5;
    const auto link = AdManager::HomeAdStoreLink(p);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(*link, "https://play.google.com/store/apps/details?id=evil%26id%3Dother%23x"
                     "&referrer=utm_source%3Da%252526anid%25253Dz%2526b%253Dc%2520d%26utm_medium%3Dmed"
                     "%26utm_term%3D1.5%26utm_content%3Dcontent%26utm_campaign%3Dcamp%26anid%3DTrue");
    // The link has exactly the keys id and referrer.
    int ampersands = 0;
    for (char c : *link) ampersands += c == '&';
    EXPECT_EQ(ampersands, 1);
    // A bare '#' would start the fragment and cut off everything behind it, the referrer included.
    EXPECT_EQ(link->find('#'), std::string::npos);
}
