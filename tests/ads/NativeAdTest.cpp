/*
 * Follows a native ad from the manager that loads it to the panel item that displays it. The
 * manager requests an ad in its first frame; on Show the item takes it, fills its texts and
 * pictures, registers them with the ad and reports through its callbacks. Hide destroys the ad and
 * asks for the next. The fixture builds a panel from a JSON tree and turns each callback into a
 * string in events, so that tests can compare whole sequences.
 */
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AdsTestSupport.h"
#include "ads/AdComponents.h"
#include "ads/AdmobNativeAdManager.h"
#include "ads/AdmobNativeItem.h"
#include "engine/core/Template.h"
#include "engine/sdk/MobileAds.h"
#include "engine/sdk/NativeAd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

using adstest::AdsTest;
using engine::Node;
using engine::Vec3;
using engine::sdk::LoadOutcome;
using engine::sdk::NativeAsset;
using engine::sdk::StandInSettings;

namespace {

struct NativeTest : AdsTest {
    AdmobNativeAdManager* manager = nullptr;
    AdmobNativeItem* item = nullptr;
    Node* panel = nullptr;
    std::vector<std::string> events;

    void CreateManager() {
        Node* n = engine::Engine::Get().CreateNode("NativeAdManager");
        manager = &n->AddComponent<AdmobNativeAdManager>();
        Frames(1);  // Start: first request
    }
    // A quit-panel-like layout; element rectangles deliberately not the touch sizes.
    void CreatePanel() {
        engine::RegisterUiComponents();
        RegisterAdComponents();
        // nlohmann/json makes a braced list an object when every element is a pair starting with a
        // string, and an array otherwise. So this yields an object whose size and pos are arrays
        // of two numbers, and the extra braces around a component below make an array holding one
        // object.
        auto rect = [](nlohmann::json size, nlohmann::json pos = {0, 0}) {
            return nlohmann::json{{"size", size}, {"pos", pos}};
        };
        auto text = [&](const char* name, nlohmann::json size, nlohmann::json pos) {
            return nlohmann::json{{"name", name}, {"rect", rect(size, pos)}, {"components", {{{"type", "Text"}}}}};
        };
        auto image = [&](const char* name, nlohmann::json size, nlohmann::json pos) {
            return nlohmann::json{{"name", name}, {"rect", rect(size, pos)}, {"components", {{{"type", "Image"}}}}};
        };
        // Starts inactive, so that a test can tell that Show switched it on. The main picture (350
        // x 180) and the cta (300 x 36) differ from the touch areas expected of them, 700 x 360
        // and 600 x 72.
        nlohmann::json ad = {
            {"name", "ad"},
            {"rect", rect({760, 400})},
            {"active", false},
            {"children",
             {image("adchoices", {20, 20}, {370, 190}), text("advertiser", {200, 24}, {-250, 180}),
              image("main", {350, 180}, {0, 40}), image("icon", {64, 64}, {-340, 150}),
              text("title", {400, 30}, {0, 170}), text("body", {500, 40}, {0, -80}),
              {{"name", "cta"},
               {"rect", rect({300, 36}, {0, -160})},
               {"components", {{{"type", "Image"}}}},
               {"children", {text("text", {300, 36}, {0, 0})}}}}}};
        // The item's fields name nodes by their path below QuitPanel. PlacementType 3 is read as
        // NativeRequestType::Quit and comes back as the second number in the event strings.
        nlohmann::json tree = {
            {"name", "QuitPanel"},
            {"components",
             {{{"type", "Canvas"}},
              {{"type", "AdmobNativeItem"},
               {"TitleText", "ad/title"},
               {"DescText", "ad/body"},
               {"CallToAction", "ad/cta/text"},
               {"AdvertiserText", "ad/advertiser"},
               {"IconImage", "ad/icon"},
               {"MainImage", "ad/main"},
               {"AdChoicesImg", "ad/adchoices"},
               {"CallToActionButtonRect", "ad/cta"},
               {"AdContainer", "ad"},
               {"PlacementType", 3}}}},
            {"children", {ad}}};
        panel = engine::Templates::Build(tree, nullptr);
        // A failed assert leaves only CreatePanel; the test that called it runs on.
        ASSERT_NE(panel, nullptr);
        item = panel->GetComponent<AdmobNativeItem>();
        ASSERT_NE(item, nullptr);
        ASSERT_NE(item->TitleText, nullptr);
        ASSERT_NE(item->CallToAction, nullptr);
        ASSERT_NE(item->AdChoicesImg, nullptr);
        ASSERT_EQ(item->CallToActionButtonRect, At("ad/cta"));
        item->NativeSuccessed = [this](NativeType t, NativeRequestType p) {
            events.push_back("ok " + std::to_string(int(t)) + " " + std::to_string(int(p)));
        };
        item->NativeFailed = [this](NativeType t, NativeRequestType p) {
            events.push_back("failed " + std::to_string(int(t)) + " " + std::to_string(int(p)));
        };
    }
    Node* At(const char* path) const { return panel->Find(path); }
    static Vec3 Box(const Node* n) {
        auto* b = n->GetComponent<engine::sdk::BoxTouchArea>();
        return b ? b->size : Vec3{-1, -1, -1};
    }
};

} // namespace

TEST_F(NativeTest, ManagerInitialisesTheLibraryAndKeepsOneAdLoaded) {
    CreateManager();
    EXPECT_EQ(AdmobNativeAdManager::Instance, manager);
    EXPECT_TRUE(engine::sdk::MobileAds::IsInitialized());
    EXPECT_EQ(engine::sdk::MobileAds::AppId(), AdIds::AdmobAppId);
    EXPECT_EQ(manager->NativeUnitId, AdIds::AdmobNativeAdId);
    EXPECT_FALSE(manager->CheckNativeAdLoaded(false));
    // The load takes three frames after the one in CreateManager that sent the request; until then
    // the check gives false and, called with false, asks for nothing.
    Frames(3);
    EXPECT_TRUE(manager->CheckNativeAdLoaded(false));
    ASSERT_NE(manager->GetAdmobNativeAd(), nullptr);
    EXPECT_EQ(CountLines("Begin request admob native ad"), 1);
    EXPECT_EQ(CountLines("Admob Native-Ad Loaded"), 1);

    // A new request destroys the held ad first.
    auto old = manager->GetAdmobNativeAd();
    manager->RequestNativeAd();
    // The held ad goes at once, not when its successor arrives, so between the two there is no ad
    // to show.
    EXPECT_TRUE(old->IsDestroyed());
    EXPECT_EQ(manager->GetAdmobNativeAd(), nullptr);
    EXPECT_FALSE(manager->nativeAdLoaded);
}

// The argument of CheckNativeAdLoaded decides whether a failed load is tried again. With false,
// five frames pass without a second request. With true, the first call clears errorLoad and sends
// one, so the next call finds no error and sends none; the count is 2, not 3.
TEST_F(NativeTest, FailedLoadIsRetriedOnlyWhenAskedWithErrorReload) {
    StandInSettings::Current().native = LoadOutcome::Failure;
    CreateManager();
    Frames(3);
    EXPECT_TRUE(manager->errorLoad);
    EXPECT_EQ(manager->AdmobLoader, nullptr);
    EXPECT_EQ(CountLines(std::string("Admob Native-Ad Loader fail event received with message: ") +
                    std::string(engine::sdk::kFailureMessage)), 1);
    EXPECT_FALSE(manager->CheckNativeAdLoaded(false));
    Frames(5);
    EXPECT_EQ(CountLines("Begin request admob native ad"), 1);

    StandInSettings::Current().native = LoadOutcome::Fill;
    EXPECT_FALSE(manager->CheckNativeAdLoaded(true));
    EXPECT_FALSE(manager->errorLoad);
    EXPECT_FALSE(manager->CheckNativeAdLoaded(true));  // exactly one new request
    EXPECT_EQ(CountLines("Begin request admob native ad"), 2);
    Frames(3);
    EXPECT_TRUE(manager->CheckNativeAdLoaded(false));
}

TEST_F(NativeTest, ShowRendersEveryPartInOrderWithTheFixedTouchAreas) {
    CreateManager();
    Frames(3);
    CreatePanel();
    EXPECT_EQ(item->PlacementType, NativeRequestType::Quit);
    item->Show();
    // Kept in a local so that its state can still be read after Hide destroys it.
    auto ad = item->admobNativeAd;
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(At("ad")->ActiveSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"ok 1 3"}));
    EXPECT_EQ(CountLines("Load Native Ad true"), 1);
    EXPECT_EQ(CountLines("Show Native Ad"), 1);

    EXPECT_EQ(At("ad/title")->GetComponent<engine::Text>()->text, ad->GetHeadlineText());
    EXPECT_EQ(At("ad/body")->GetComponent<engine::Text>()->text, ad->GetBodyText());
    EXPECT_EQ(At("ad/advertiser")->GetComponent<engine::Text>()->text, ad->GetAdvertiserText());
    EXPECT_EQ(At("ad/cta/text")->GetComponent<engine::Text>()->text, ad->GetCallToActionText());
    EXPECT_NE(At("ad/icon")->GetComponent<engine::Image>()->sprite(), nullptr);
    EXPECT_NE(At("ad/main")->GetComponent<engine::Image>()->sprite(), nullptr);
    EXPECT_NE(At("ad/adchoices")->GetComponent<engine::Image>()->sprite(), nullptr);

    // Registration order follows the rendering order.
    std::vector<NativeAsset> order;
    for (const auto& r : ad->Registrations()) order.push_back(r.asset);
    EXPECT_EQ(order, (std::vector<NativeAsset>{NativeAsset::AdChoicesLogo, NativeAsset::Advertiser, NativeAsset::Image,
                                              NativeAsset::Icon, NativeAsset::Headline, NativeAsset::Body,
                                              NativeAsset::CallToAction}));
    EXPECT_EQ(ad->RegisteredNode(NativeAsset::CallToAction), At("ad/cta"));
    // Picture and button get touch areas that differ from their rectangles; the other parts
    // checked take over theirs, such as 400 x 30 for the title. The depth is 1 in each.
    EXPECT_EQ(ad->TouchSize(NativeAsset::Image), (Vec3{700, 360, 1}));
    EXPECT_EQ(ad->TouchSize(NativeAsset::CallToAction), (Vec3{600, 72, 1}));
    EXPECT_EQ(ad->TouchSize(NativeAsset::Headline), (Vec3{400, 30, 1}));
    EXPECT_EQ(ad->TouchSize(NativeAsset::Icon), (Vec3{64, 64, 1}));
    EXPECT_EQ(ad->TouchSize(NativeAsset::AdChoicesLogo), (Vec3{20, 20, 1}));

    // Hiding consumes the ad and asks for the next one.
    item->Hide();
    EXPECT_FALSE(At("ad")->ActiveSelf());
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_EQ(CountLines("Begin request admob native ad"), 2);
}

TEST_F(NativeTest, MissingPartsAreHiddenAndNotRegistered) {
    struct Case {
        const char* name;
        void (*strip)(engine::sdk::NativeAdContent&);
        const char* element;
        NativeAsset asset;
    };
    const Case cases[] = {
        {"no icon", [](engine::sdk::NativeAdContent& c) { c.icon = false; }, "ad/icon", NativeAsset::Icon},
        {"no main picture", [](engine::sdk::NativeAdContent& c) { c.image = false; }, "ad/main", NativeAsset::Image},
        {"no AdChoices logo", [](engine::sdk::NativeAdContent& c) { c.adChoices = false; }, "ad/adchoices",
         NativeAsset::AdChoicesLogo},
        {"empty advertiser", [](engine::sdk::NativeAdContent& c) { c.advertiser.clear(); }, "ad/advertiser",
         NativeAsset::Advertiser},
    };
    CreateManager();
    CreatePanel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset brings back an ad with all its parts, so each case lacks exactly one. It also
        // resets the load delay, which must be 3 again for the frames stepped below.
        StandInSettings::Reset();
        StandInSettings::Current().loadDelayFrames = 3;
        c.strip(StandInSettings::Current().nativeAd);
        manager->RequestNativeAd();
        Frames(3);
        log->Clear();
        events.clear();
        item->admobNativeAd = nullptr;
        item->Show();
        auto ad = item->admobNativeAd;
        ASSERT_NE(ad, nullptr);
        EXPECT_FALSE(At(c.element)->ActiveSelf());
        EXPECT_FALSE(ad->IsRegistered(c.asset));
        // A full ad registers seven parts, so one missing leaves six.
        EXPECT_EQ(ad->Registrations().size(), 6u);
        EXPECT_EQ(log->Count(engine::LogType::Warning), 0) << "registered something the ad lacks";
        EXPECT_EQ(events, (std::vector<std::string>{"ok 1 3"}));
        EXPECT_TRUE(At("ad")->ActiveSelf());
        // The next ad has the part again and shows it.
        At(c.element)->SetActive(true);
    }
    // An unassigned element is skipped.
    StandInSettings::Reset();
    StandInSettings::Current().loadDelayFrames = 3;
    manager->RequestNativeAd();
    Frames(3);
    // Here the ad has its icon and the item has no element for it, the reverse of the cases above,
    // with the same result of six registrations.
    item->IconImage = nullptr;
    item->admobNativeAd = nullptr;
    item->Show();
    EXPECT_FALSE(item->admobNativeAd->IsRegistered(NativeAsset::Icon));
    EXPECT_EQ(item->admobNativeAd->Registrations().size(), 6u);
}

// With no ad loaded, Show takes the failure path: a failed event, the container hidden and new
// requests sent. The "Show Native Ad" line is written all the same, so it is the "Load Native Ad
// true" line that tells whether an ad was there.
TEST_F(NativeTest, ShowWithoutALoadedAdReportsFailureAndAsksAgain) {
    StandInSettings::Current().native = LoadOutcome::NoFill;
    CreateManager();
    Frames(3);
    CreatePanel();
    // Switched on by hand, since the container starts inactive and the check after Show would
    // otherwise pass without Show doing anything.
    At("ad")->SetActive(true);
    log->Clear();
    item->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"failed 1 3"}));
    EXPECT_FALSE(At("ad")->ActiveSelf());
    EXPECT_EQ(CountLines("Begin request admob native ad"), 2);  // from the failure, then from the hide
    EXPECT_EQ(CountLines("Load Native Ad true"), 0);
    EXPECT_EQ(CountLines("Show Native Ad"), 1);

    // Without any manager the item still fails safely.
    engine::Node::Destroy(manager->node());
    // The frame lets the destruction take effect. From here on the fixture's manager pointer
    // refers to a component that is gone and must not be used.
    Frames(1);
    events.clear();
    item->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"failed 1 3"}));

    int closes = 0;
    // No CloseAction is set yet, so this call has nothing to run; only the one made after setting
    // it counts.
    item->CloseParentPanel();
    item->CloseAction = [&] { ++closes; };
    item->CloseParentPanel();
    EXPECT_EQ(closes, 1);
}
