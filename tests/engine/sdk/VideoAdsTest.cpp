/*
 * Drives a rewarded video from initialisation and loading through playback to its finished event,
 * using both taps and the back key. VideoAds is static, so its handlers and state are shared; the
 * fixture resets the engine, then adds handlers that collect each event for the checks. The
 * controls are found by path below the overlay's video node. Times come from the frame length
 * passed to each step, so every count of frames stands for a fixed number of seconds.
 */
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdOverlay.h"
#include "engine/sdk/VideoAds.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::sdk;
using sdktest::SdkTest;

namespace {

struct VideoTest : SdkTest {
    std::vector<std::pair<std::string, bool>> playable;
    std::vector<AdFinishedEventArgs> finished;
    std::vector<std::string> logs;
    int initialised = 0;

    void SetUp() override {
        // The base goes first because it resets the engine. Handlers belong after a reset, which
        // is why the test without an ad adds its own again after resetting halfway.
        SdkTest::SetUp();
        StandInSettings::Current().videoSeconds = 3;
        VideoAds::OnAdPlayable.Add([this](std::string p, bool b) { playable.emplace_back(p, b); });
        VideoAds::OnAdFinished.Add([this](std::string, AdFinishedEventArgs a) { finished.push_back(a); });
        VideoAds::OnLog.Add([this](std::string l) { logs.push_back(l); });
        VideoAds::OnInitialized.Add([this] { ++initialised; });
    }
    // Initialisation has to come before the load, otherwise the request is not even counted. The
    // three frames match the fixture's load delay.
    void Ready() {
        VideoAds::Init("app");
        VideoAds::LoadAd("place");
        Frames(3);
    }
    // Gives null when nothing is at the path. An empty path asks for the video view itself and is
    // used to check that it is gone.
    static Node* View(const char* path) {
        return Engine::Get().Find(std::string("TestAdOverlay/Video/") + path);
    }
    static std::string TextAt(const char* path) {
        Node* n = View(path);
        // A missing node or text gives a readable marker, so the comparison fails with a message
        // where a null pointer would crash the run.
        return n && n->GetComponent<Text>() ? n->GetComponent<Text>()->text : "<none>";
    }
};

} // namespace

TEST_F(VideoTest, LoadReportsPlayableAndPlayShowsACountdownInRealTime) {
    Ready();
    EXPECT_EQ(initialised, 1);
    ASSERT_EQ(playable.size(), 1u);
    EXPECT_EQ(playable[0], std::make_pair(std::string("place"), true));
    EXPECT_TRUE(VideoAds::IsAdvertAvailable("place"));
    EXPECT_FALSE(VideoAds::IsAdvertAvailable("other"));

    VideoAds::SetSoundEnabled(false);
    VideoAds::PlayAd("place", {{"orientation", 6}, {"alertText", std::string("Really skip?")}});
    EXPECT_TRUE(VideoAds::IsPlaying());
    // Playing uses up the cached ad, so the placement is unavailable until the next load has
    // finished.
    EXPECT_FALSE(VideoAds::IsAdvertAvailable("place"));
    EXPECT_TRUE(AdOverlay::FullScreenAdVisible());
    EXPECT_EQ(std::get<int>(VideoAds::LastPlayOptions().at("orientation")), 6);
    EXPECT_EQ(TextAt("label/text"), "Test Ad");
    EXPECT_EQ(TextAt("countdown"), "Reward in 3 s");
    EXPECT_EQ(TextAt("sound"), "Sound off");

    Time::timeScale = 0;  // a paused game does not stop the video
    Frames(30, 0.05f);    // 1.5 s
    EXPECT_NEAR(VideoAds::RemainingSeconds(), 1.5f, 0.06f);
    // The remaining seconds are rounded up: 1.5 s left reads as 2.
    EXPECT_EQ(TextAt("countdown"), "Reward in 2 s");
    // Another 2 s make 3.5 s in all, half a second more than the video lasts. The remainder stops
    // at 0, and the time watched is later reported as 3, not 3.5.
    Frames(40, 0.05f);
    EXPECT_EQ(VideoAds::RemainingSeconds(), 0);
    EXPECT_FALSE(View("btnSkip")->ActiveSelf());
    ASSERT_TRUE(View("btnClose")->ActiveSelf());
    EXPECT_TRUE(finished.empty());  // the close control ends it, not the countdown

    Tap(View("btnClose"));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].IsCompletedView);
    EXPECT_NEAR(finished[0].TimeWatched, 3.0, 0.06);
    EXPECT_FALSE(VideoAds::IsPlaying());
    EXPECT_FALSE(AdOverlay::FullScreenAdVisible());
    EXPECT_EQ(View(""), nullptr);
    // The placement caches its next ad by itself.
    Frames(3);
    ASSERT_EQ(playable.size(), 2u);
    EXPECT_TRUE(playable[1].second);
    EXPECT_TRUE(VideoAds::IsAdvertAvailable("place"));
}

TEST_F(VideoTest, SkipAsksWithTheAlertTextAndPausesTheCountdown) {
    Ready();
    VideoAds::PlayAd("place", {{"alertText", std::string("Are you sure you want to skip this ad?")}});
    Frames(10, 0.1f);
    Tap(View("btnSkip"));
    ASSERT_TRUE(VideoAds::IsConfirmationOpen());
    EXPECT_TRUE(View("confirm")->ActiveSelf());
    EXPECT_EQ(TextAt("confirm/text"), "Are you sure you want to skip this ad?");
    // Read after the tap, which itself steps a frame. The 2 s that follow must leave the value
    // untouched while the question is open.
    const float left = VideoAds::RemainingSeconds();
    Frames(20, 0.1f);
    EXPECT_FLOAT_EQ(VideoAds::RemainingSeconds(), left);

    Tap(View("confirm/btnContinue"));
    EXPECT_FALSE(VideoAds::IsConfirmationOpen());
    Frames(5, 0.1f);
    EXPECT_LT(VideoAds::RemainingSeconds(), left);

    // Leaving early takes two taps, skip and then the confirmation, and the view is reported as
    // not completed.
    Tap(View("btnSkip"));
    Tap(View("confirm/btnCloseVideo"));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].IsCompletedView);
    EXPECT_FALSE(VideoAds::IsPlaying());
}

TEST_F(VideoTest, WithoutAnAdNothingPlays) {
    StandInSettings::Current().video = LoadOutcome::NoFill;
    Ready();
    ASSERT_EQ(playable.size(), 1u);
    EXPECT_FALSE(playable[0].second);
    EXPECT_FALSE(logs.empty());
    VideoAds::PlayAd("place");
    EXPECT_FALSE(VideoAds::IsPlaying());
    EXPECT_EQ(VideoAds::Plays(), 0);

    // Not initialised: nothing is loaded at all.
    Engine::Reset();
    VideoAds::OnAdPlayable.Add([this](std::string p, bool b) { playable.emplace_back(p, b); });
    // Drops the entry left from the first half, so an empty list proves that the second half
    // reported nothing.
    playable.clear();
    // An empty app id leaves the ads uninitialised, and the load request below is refused before
    // it is counted.
    VideoAds::Init("");
    VideoAds::LoadAd("place");
    Frames(5);
    EXPECT_FALSE(VideoAds::IsInitialized());
    EXPECT_TRUE(playable.empty());
    EXPECT_EQ(VideoAds::LoadRequests(), 0);
}

// The back key goes the way out: skip (which asks), then "close video"; after the
// countdown, the close control.
TEST_F(VideoTest, BackKeyWorksTheControlThatLeadsOut) {
    auto back = [] {
        Input::PushKey(KeyCode::Escape, true);
        // Press and release are queued together and handled in one frame.
        Input::PushKey(KeyCode::Escape, false);
        Frames(1);
    };
    Ready();
    VideoAds::PlayAd("place");
    Frames(1);
    back();
    ASSERT_TRUE(VideoAds::IsConfirmationOpen());
    // With the question open, the same key picks "close video" and not "continue".
    back();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(finished[0].IsCompletedView);
    EXPECT_FALSE(VideoAds::IsPlaying());

    Frames(3);  // the next one is cached
    VideoAds::PlayAd("place");
    // 4 s of frames outlast the 3 s video, so the way out is now the close control and the view
    // counts as completed.
    Frames(40, 0.1f);
    ASSERT_TRUE(View("btnClose")->ActiveSelf());
    back();
    ASSERT_EQ(finished.size(), 2u);
    EXPECT_TRUE(finished[1].IsCompletedView);
    EXPECT_FALSE(AdOverlay::FullScreenAdVisible());
}
