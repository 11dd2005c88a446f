/*
 * Exercises banner, interstitial and native ads, and the settings that decide how their loads end.
 * A test creates an ad object, hooks its events, asks for a load and then steps frames, since
 * answers arrive only while frames run. Banners and interstitials appear as nodes under one shared
 * overlay and are looked up there by path; native ads hand over texts and pictures for nodes that
 * the caller owns. Outcomes come from the shared StandInSettings, and the frame counts rest on the
 * fixture's load delay of three frames.
 */
#include <functional>
#include <memory>
#include <string>

#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/BannerView.h"
#include "engine/sdk/InterstitialAd.h"
#include "engine/sdk/NativeAd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::sdk;
using sdktest::SdkTest;

namespace {

// What one load answered.
struct Answer {
    // Counters instead of flags, so a load that answers twice shows up as 2.
    int loaded = 0;
    int failed = 0;
    // Text of the last failure. It stays empty after a fill, which is what the filling rows of the
    // table compare against.
    std::string message;
};

enum class Kind { Banner, Interstitial, Native };

// Starts one load of that kind; the returned holder keeps the SDK object alive.
std::shared_ptr<void> StartLoad(Kind kind, const std::string& unit, Answer& a) {
    // The handlers keep a reference to the caller's Answer, so it must outlive any answer that can
    // still arrive.
    switch (kind) {
    case Kind::Banner: {
        auto b = BannerView::Create(unit, AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom);
        b->OnAdLoaded.Add([&a] { ++a.loaded; });
        b->OnAdFailedToLoad.Add([&a](std::string m) { ++a.failed; a.message = m; });
        b->LoadAd({});
        // A shared_ptr<void> made from a typed one keeps the original deleter, so dropping the
        // holder destroys the real ad object.
        return b;
    }
    case Kind::Interstitial: {
        auto i = InterstitialAd::Create(unit);
        i->OnAdLoaded.Add([&a] { ++a.loaded; });
        i->OnAdFailedToLoad.Add([&a](std::string m) { ++a.failed; a.message = m; });
        i->LoadAd({});
        return i;
    }
    case Kind::Native: {
        auto l = AdLoader::Builder(unit).ForUnifiedNativeAd().Build();
        // Only a non-null ad counts as loaded. An event that carried null would leave the count at
        // 0 and fail the row.
        l->OnUnifiedNativeAdLoaded.Add([&a](std::shared_ptr<UnifiedNativeAd> ad) { a.loaded += ad ? 1 : 0; });
        l->OnAdFailedToLoad.Add([&a](std::string m) { ++a.failed; a.message = m; });
        l->LoadAd({});
        return l;
    }
    }
    return nullptr;
}

// Returns a reference into the live settings, so assigning to the result changes what the next
// load of that kind gives.
LoadOutcome& OutcomeOf(Kind kind) {
    auto& s = StandInSettings::Current();
    return kind == Kind::Banner ? s.banner : kind == Kind::Interstitial ? s.interstitial : s.native;
}

// Takes the rectangle's lower corner from the node's own space to world space, where it can be
// compared with the screen edges.
Vec2 WorldMin(const Node* n) { return n->WorldMatrix().Apply(n->RectMin()); }

} // namespace

TEST_F(SdkTest, LoadsAnswerAfterTheDelayWithFillNoFillOrFailure) {
    struct Row {
        Kind kind;
        LoadOutcome outcome;
        std::string unit;
        bool fills;
        std::string_view message;
    };
    // Each kind goes through the same four cases. The last one pairs an empty unit with a Fill
    // setting: the unit check wins, and the load fails with its own message.
    const Row rows[] = {
        {Kind::Banner, LoadOutcome::Fill, "b", true, ""},
        {Kind::Banner, LoadOutcome::NoFill, "b", false, kNoFillMessage},
        {Kind::Banner, LoadOutcome::Failure, "b", false, kFailureMessage},
        {Kind::Banner, LoadOutcome::Fill, "", false, kInvalidUnitMessage},
        {Kind::Interstitial, LoadOutcome::Fill, "i", true, ""},
        {Kind::Interstitial, LoadOutcome::NoFill, "i", false, kNoFillMessage},
        {Kind::Interstitial, LoadOutcome::Failure, "i", false, kFailureMessage},
        {Kind::Interstitial, LoadOutcome::Fill, "", false, kInvalidUnitMessage},
        {Kind::Native, LoadOutcome::Fill, "n", true, ""},
        {Kind::Native, LoadOutcome::NoFill, "n", false, kNoFillMessage},
        {Kind::Native, LoadOutcome::Failure, "n", false, kFailureMessage},
        {Kind::Native, LoadOutcome::Fill, "", false, kInvalidUnitMessage},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(r.kind) << " outcome "
                                          << static_cast<int>(r.outcome) << " unit '" << r.unit << "'");
        // All three kinds go back to Fill before one is changed. This clears the previous row's
        // outcome, and a load that read another kind's setting would fill and so fail a NoFill or
        // Failure row.
        StandInSettings::Current().banner = StandInSettings::Current().interstitial =
            StandInSettings::Current().native = LoadOutcome::Fill;
        OutcomeOf(r.kind) = r.outcome;
        Answer a;
        // Declared after the Answer, so it is destroyed first and no handler is left pointing at a
        // dead counter.
        auto holder = StartLoad(r.kind, r.unit, a);
        // With a delay of three frames, two must pass in silence and the third brings the answer.
        Frames(2);
        EXPECT_EQ(a.loaded + a.failed, 0) << "answered before the delay";
        Frames(1);
        EXPECT_EQ(a.loaded, r.fills ? 1 : 0);
        EXPECT_EQ(a.failed, r.fills ? 0 : 1);
        EXPECT_EQ(a.message, r.message);
        // Five more frames are longer than a whole delay, enough for a wrongly repeated answer to
        // show.
        Frames(5);
        EXPECT_EQ(a.loaded + a.failed, 1) << "answered twice";
    }
}

TEST_F(SdkTest, LoadRequestedInsideAFrameAnswersInALaterFrame) {
    StandInSettings::Current().loadDelayFrames = 0;  // still at least one frame
    Answer a;
    // Lives outside the component's callback, so the ad survives the update that requested it.
    std::shared_ptr<void> holder;
    Node* n = Engine::Get().CreateNode("requester");
    struct Requester : Component {
        std::function<void()> fn;
        // Clears the callback after its first run, so exactly one load is requested however many
        // frames follow.
        void Update() override { if (fn) { fn(); fn = nullptr; } }
    };
    n->AddComponent<Requester>().fn = [&] { holder = StartLoad(Kind::Interstitial, "i", a); };
    // The load is requested during this frame's update. Even with a delay of 0 the answer has to
    // wait for the next step.
    Frames(1);
    EXPECT_EQ(a.loaded, 0);
    Frames(1);
    EXPECT_EQ(a.loaded, 1);
}

TEST_F(SdkTest, BannerIsALabelledStripAtTheBottomThatShowsAndHides) {
    auto banner = BannerView::Create("b", AdSize::CurrentOrientationAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom);
    banner->LoadAd({});
    EXPECT_FALSE(banner->IsOnScreen());
    Frames(3);
    ASSERT_TRUE(banner->IsOnScreen());  // created visible, like the real one
    Node* strip = Engine::Get().Find("TestAdOverlay/Banner");
    ASSERT_EQ(strip, banner->Creative());
    const Vec2 screen = Screen::DesignSize();
    // World space has its origin at the screen's centre, so the bottom edge lies at minus half the
    // height: for a design height of 1280 that would be -640.
    EXPECT_NEAR(WorldMin(strip).y, -screen.y / 2, 0.01f);
    EXPECT_NEAR(strip->RectSize().x, screen.x, 0.01f);
    EXPECT_GE(strip->RectSize().y, 50.0f);
    ASSERT_NE(strip->Find("label/text"), nullptr);
    EXPECT_EQ(strip->Find("label/text")->GetComponent<Text>()->text, "Test Ad");

    banner->Hide();
    // IsOnScreen changes at once, while the lookup by path is checked only after a frame has run.
    EXPECT_FALSE(banner->IsOnScreen());
    Frames(1);
    EXPECT_EQ(Engine::Get().Find("TestAdOverlay/Banner"), nullptr);
    // Showing again needs no second load; the hidden banner kept its ad.
    banner->Show();
    EXPECT_TRUE(banner->IsOnScreen());

    // A banner destroyed before its answer never answers.
    Answer a;
    auto late = BannerView::Create("b", AdSize::Banner(), AdPosition::Top);
    late->OnAdLoaded.Add([&a] { ++a.loaded; });
    late->LoadAd({});
    late->Destroy();
    // Five frames outlast the three-frame delay, so the pending answer has had its chance to
    // arrive.
    Frames(5);
    EXPECT_EQ(a.loaded, 0);
    EXPECT_FALSE(late->IsOnScreen());
}

TEST_F(SdkTest, OverlayStaysOnTopAndSurvivesSceneLoads) {
    auto banner = BannerView::Create("b", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd({});
    Frames(3);
    Node* overlay = AdOverlay::Root();
    ASSERT_NE(overlay, nullptr);
    // A minimal loader: the new scene is a single node with the scene's name, and true reports
    // success.
    Engine::Get().SetSceneLoader([](const std::string& name) { return Engine::Get().CreateNode(name) != nullptr; });
    Engine::Get().RequestScene("next");
    Frames(2);
    EXPECT_EQ(AdOverlay::Root(), overlay);
    EXPECT_TRUE(banner->IsOnScreen());
    Node& root = Engine::Get().SceneRoot();
    // The overlay existed before the scene was requested, yet it has to be the last child of the
    // root afterwards, behind whatever the load added.
    EXPECT_EQ(root.GetChild(root.ChildCount() - 1), overlay);
    Engine::Get().SetSceneLoader(nullptr);
}

TEST_F(SdkTest, InterstitialCoversTheScreenUntilItsCloseControlIsTapped) {
    // A button of the game under the ad must not get the ad's touches.
    Node* scene = Engine::Get().CreateNode("scene");
    scene->AddComponent<Canvas>();
    Node* gameButton = scene->CreateChild("btn");
    gameButton->EnableRect();
    gameButton->SetSizeDelta({800, 480});
    gameButton->AddComponent<Image>();
    int gameClicks = 0;
    gameButton->AddComponent<Button>().onClick.AddListener([&] { ++gameClicks; });

    auto ad = InterstitialAd::Create("i");
    int opened = 0, closed = 0;
    ad->OnAdOpening.Add([&] { ++opened; });
    ad->OnAdClosed.Add([&] { ++closed; });
    // Showing without a loaded ad does nothing and leaves no event behind; the count of openings
    // below is exactly 1 for both calls together.
    ad->Show();  // nothing loaded yet
    EXPECT_FALSE(ad->IsShowing());
    ad->LoadAd({});
    Frames(3);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_TRUE(ad->IsShowing());
    EXPECT_TRUE(AdOverlay::FullScreenAdVisible());
    EXPECT_EQ(opened, 0);  // reported at the stand-ins' next pass
    Frames(1);
    EXPECT_EQ(opened, 1);

    Node* creative = Engine::Get().Find("TestAdOverlay/Interstitial");
    ASSERT_NE(creative, nullptr);
    EXPECT_EQ(creative->Find("label/text")->GetComponent<Text>()->text, "Test Ad");
    EXPECT_NEAR(creative->RectSize().x, Screen::DesignSize().x, 0.01f);
    // A tap on the ad's own content is swallowed: it neither reaches the game nor closes the ad.
    Tap(creative->Find("headline"));
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(ad->IsShowing());

    // Tap steps a frame itself, so the closed event has already been reported when the next lines
    // check it.
    Tap(creative->Find("btnClose"));
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_FALSE(AdOverlay::FullScreenAdVisible());
    EXPECT_EQ(closed, 1);
    // One showing per load.
    ad->Show();
    EXPECT_FALSE(ad->IsShowing());
    // The same button now reacts, which shows that its earlier silence came from the ad covering
    // it.
    Tap(gameButton);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(SdkTest, NativeAdCarriesItsPartsAndRecordsRegisteredTouchAreas) {
    // Set before the load, so the ad arrives without an icon and the refusal further down can be
    // tested.
    StandInSettings::Current().nativeAd.icon = false;
    std::shared_ptr<UnifiedNativeAd> ad;
    auto loader = AdLoader::Builder("n").ForUnifiedNativeAd().Build();
    loader->OnUnifiedNativeAdLoaded.Add([&](std::shared_ptr<UnifiedNativeAd> a) { ad = a; });
    loader->LoadAd({});
    Frames(3);
    ASSERT_NE(ad, nullptr);
    EXPECT_NE(ad->GetHeadlineText().find("Test Ad"), std::string::npos);
    EXPECT_FALSE(ad->GetBodyText().empty());
    EXPECT_FALSE(ad->GetCallToActionText().empty());
    EXPECT_FALSE(ad->GetAdvertiserText().empty());
    EXPECT_EQ(ad->GetIconTexture(), nullptr);
    ASSERT_EQ(ad->GetImageTextures().size(), 1u);
    ASSERT_NE(ad->GetAdChoicesLogoTexture(), nullptr);
    // The pictures are real pictures for the engine.
    const auto& pic = *ad->GetImageTextures().front();
    // Passes the raw bytes through the engine's own image reading; a null sprite would mean the
    // picture cannot be used.
    EXPECT_NE(Sprite::FromBytes(pic.name, "", pic.format, pic.bytes, "test"), nullptr);

    Node* panel = Engine::Get().CreateNode("panel");
    panel->AddComponent<Canvas>();
    Node* title = panel->CreateChild("title");
    title->EnableRect();
    title->SetSizeDelta({300, 40});
    title->SetAnchoredPosition({0, 100});
    Node* icon = panel->CreateChild("icon");
    icon->EnableRect();

    // Created only now, so the count below covers just the registrations. Three are refused: a
    // node without a touch area, an asset the ad lacks, and a null node.
    LogCapture log;
    EXPECT_FALSE(ad->RegisterHeadlineText(title));  // no touch area yet
    title->AddComponent<BoxTouchArea>().size = {300, 40, 1};
    EXPECT_TRUE(ad->RegisterHeadlineText(title));
    // The icon node gets a touch area first, which leaves the missing asset as the only reason for
    // the refusal.
    icon->AddComponent<BoxTouchArea>().size = {64, 64, 1};
    EXPECT_FALSE(ad->RegisterIconImage(icon));  // this ad has no icon
    EXPECT_FALSE(ad->RegisterBodyText(nullptr));
    EXPECT_EQ(log.Count(LogType::Warning), 3);
    EXPECT_TRUE(ad->IsRegistered(NativeAsset::Headline));
    EXPECT_FALSE(ad->IsRegistered(NativeAsset::Icon));
    EXPECT_EQ(ad->TouchSize(NativeAsset::Headline), (Vec3{300, 40, 1}));

    // The title is 300 by 40 around (0, 100), so it covers x from -150 to 150 and y from 80 to
    // 120. The origin lies below it, and (140, 110) is just inside.
    EXPECT_FALSE(ad->Touch({0, 0}));
    EXPECT_TRUE(ad->Touch({140, 110}));
    Tap(title);  // through the pointer dispatch
    // One click from the direct touch and one from the tap. The touch that missed is not counted.
    EXPECT_EQ(ad->Clicks(), 2);
    EXPECT_EQ(ad->LastClicked(), NativeAsset::Headline);

    // A registration does not keep the node alive. After its destruction the lookup gives null,
    // not a stale pointer.
    Node::Destroy(title);
    Frames(1);
    EXPECT_EQ(ad->RegisteredNode(NativeAsset::Headline), nullptr);
    ad->Destroy();
    EXPECT_FALSE(ad->RegisterIconImage(icon));
}

TEST_F(SdkTest, SettingsTextSetsOutcomesAndRefusesBadEntries) {
    auto& s = StandInSettings::Current();
    // Entries are separated by commas, and a space after the comma is accepted.
    EXPECT_TRUE(s.Apply("banner=nofill, video=fail,delay=5,videoSeconds=2.5"));
    EXPECT_EQ(s.banner, LoadOutcome::NoFill);
    EXPECT_EQ(s.video, LoadOutcome::Failure);
    EXPECT_EQ(s.loadDelayFrames, 5);
    EXPECT_FLOAT_EQ(s.videoSeconds, 2.5f);
    LogCapture log;
    // An unknown outcome, a delay below 1, a delay that is no number, an unknown key, and a good
    // entry followed by a bad one. Text may not set a delay of 0, although code can write it to
    // the field directly.
    for (const char* bad : {"banner=maybe", "delay=0", "delay=x", "colour=red", "native=fill,delay=-3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(s.Apply(bad));
    }
    // One warning per text, also for the last one, where only the second of its two entries is
    // bad.
    EXPECT_EQ(log.Count(LogType::Warning), 5);
    EXPECT_EQ(s.native, LoadOutcome::Fill);
    EXPECT_EQ(s.loadDelayFrames, 5);
}

TEST_F(SdkTest, BackKeyClosesTheInterstitialAsItsCloseControlDoes) {
    auto ad = InterstitialAd::Create("i");
    int closed = 0;
    ad->OnAdClosed.Add([&] { ++closed; });
    ad->LoadAd({});
    Frames(3);
    ad->Show();
    Frames(1);
    // Held: nothing until the release.
    engine::Input::PushKey(engine::KeyCode::Escape, true);
    Frames(2);
    EXPECT_TRUE(ad->IsShowing());
    engine::Input::PushKey(engine::KeyCode::Escape, false);
    Frames(1);
    EXPECT_FALSE(ad->IsShowing());
    EXPECT_FALSE(AdOverlay::FullScreenAdVisible());
    // The ad is already gone from the screen; its closed event may need one more frame to be
    // delivered.
    Frames(1);
    EXPECT_EQ(closed, 1);
    // With no ad up the key is left alone.
    engine::Input::PushKey(engine::KeyCode::Back, true);
    engine::Input::PushKey(engine::KeyCode::Back, false);
    Frames(2);
    EXPECT_EQ(closed, 1);
}
