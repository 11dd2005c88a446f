#include <string>

#include "AdsTestSupport.h"
#include "ads/VungleAdHelper.h"
#include "engine/sdk/VideoAds.h"

using adstest::AdsTest;
using engine::sdk::AdFinishedEventArgs;
using engine::sdk::LoadOutcome;
using engine::sdk::StandInSettings;
using engine::sdk::VideoAds;

namespace {

// Creation is left to each test instead of a SetUp, so that a test can first change the app id or
// the load outcome. The helper pointer is null until Create and does not own the component, which
// belongs to its node.
struct VungleTest : AdsTest {
    VungleAdHelper* helper = nullptr;
    void Create() {
        engine::Node* n = engine::Engine::Get().CreateNode("VungleAdHelper");
        helper = &n->AddComponent<VungleAdHelper>();
        Frames(1);  // Start
    }
    static void Finish() {
        // However the video ends, through its own controls.
        VideoAds::Skip();
        // Skip only brings up the confirmation; the video ends on the yes.
        VideoAds::AnswerConfirmation(true);
        Frames(1);
    }
};

} // namespace

TEST_F(VungleTest, StartsTheSdkAndTracksThePlacement) {
    Create();
    EXPECT_EQ(VungleAdHelper::Instance, helper);
    EXPECT_TRUE(helper->node()->IsPersistent());
    EXPECT_TRUE(VideoAds::IsInitialized());
    EXPECT_EQ(VideoAds::AppId(), Config::VungleAndroidAppId);
    EXPECT_EQ(helper->PlacementId(), Config::VungleAndroidPlacementId);
    // Initialised is not yet playable: the load needs the frames that follow.
    EXPECT_FALSE(helper->AdPlayable());
    Frames(3);
    EXPECT_TRUE(helper->AdPlayable());
    EXPECT_TRUE(helper->IsVungleAdAvailable());
    // Another placement's news leaves ours alone.
    VideoAds::OnAdPlayable.Invoke("someone-else", false);
    EXPECT_TRUE(helper->AdPlayable());
    VideoAds::OnAdPlayable.Invoke(Config::VungleAndroidPlacementId, false);
    EXPECT_FALSE(helper->AdPlayable());
}

TEST_F(VungleTest, PlayUsesTheFixedOptionsAndTheSoundSetting) {
    CommonSetting::Instance().IsSound = false;
    Create();
    Frames(3);
    int finished = 0;
    helper->OnAdFinishAction += [&] { ++finished; };
    ASSERT_TRUE(helper->PlayVungleAd());
    // The flag drops as soon as play begins, without waiting for word from the SDK.
    EXPECT_FALSE(helper->AdPlayable());
    EXPECT_TRUE(VideoAds::IsPlaying());
    const auto& o = VideoAds::LastPlayOptions();
    ASSERT_EQ(o.size(), 2u);
    EXPECT_EQ(std::get<int>(o.at("orientation")), 6);
    EXPECT_EQ(std::get<std::string>(o.at("alertText")), "Are you sure you want to skip this ad?");
    EXPECT_FALSE(VideoAds::IsSoundEnabled());
    VideoAds::Skip();
    EXPECT_EQ(VideoAds::ConfirmationText(), "Are you sure you want to skip this ad?");
    VideoAds::AnswerConfirmation(true);
    Frames(1);
    EXPECT_EQ(finished, 1);
    // Playable again only when the SDK says so.
    EXPECT_FALSE(helper->AdPlayable());
    Frames(3);
    EXPECT_TRUE(helper->AdPlayable());

    // Changed after the helper has started and played once, so this passes only if the sound
    // setting is applied at each play.
    CommonSetting::Instance().IsSound = true;
    ASSERT_TRUE(helper->PlayVungleAd());
    EXPECT_TRUE(VideoAds::IsSoundEnabled());
}

TEST_F(VungleTest, FinishCallbacksRunOnce) {
    Create();
    Frames(3);
    // With an empty list a finished video does nothing.
    ASSERT_TRUE(helper->PlayVungleAd());
    Finish();
    EXPECT_TRUE(helper->OnAdFinishAction.Empty());

    Frames(3);
    int a = 0, b = 0;
    helper->OnAdFinishAction += [&] { ++a; };
    helper->OnAdFinishAction += [&] { ++b; };
    ASSERT_TRUE(helper->PlayVungleAd());
    Finish();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // Running the callbacks also removes them, so a caller has to add its own again before each
    // video.
    EXPECT_TRUE(helper->OnAdFinishAction.Empty());
    // A second notification after the one that ran them does nothing.
    VideoAds::OnAdFinished.Invoke(helper->PlacementId(), AdFinishedEventArgs{true, false, 15});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(VungleTest, NoAdMeansNoPlayAndTheCallbacksStay) {
    StandInSettings::Current().video = LoadOutcome::NoFill;
    Create();
    Frames(3);
    EXPECT_FALSE(helper->AdPlayable());
    int calls = 0;
    helper->OnAdFinishAction += [&] { ++calls; };
    EXPECT_FALSE(helper->PlayVungleAd());
    EXPECT_FALSE(VideoAds::IsPlaying());
    EXPECT_EQ(VideoAds::Plays(), 0);
    // A refused play neither runs nor drops the callback.
    EXPECT_EQ(helper->OnAdFinishAction.Count(), 1);
    EXPECT_EQ(calls, 0);
}

TEST_F(VungleTest, EmptyAppIdTurnsTheVideoOff) {
    Config::VungleAndroidAppId.clear();
    Create();
    // With Create's frame this makes six, where four were enough for an ad in the first test.
    Frames(5);
    EXPECT_FALSE(VideoAds::IsInitialized());
    EXPECT_EQ(VideoAds::LoadRequests(), 0);
    // The helper does not even subscribe when it has no app id.
    EXPECT_TRUE(VideoAds::OnAdPlayable.Empty());
    EXPECT_FALSE(helper->AdPlayable());
    EXPECT_FALSE(helper->PlayVungleAd());
}
