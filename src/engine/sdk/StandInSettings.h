#pragma once
// How the ad SDK stand-ins behave, the knobs of their test mode. One process-wide
// record; tests set its fields directly, the application may fill it from a text
// such as "banner=nofill,video=fail,delay=5" (Apply).
//
// | field             | effect                                                       |
// |-------------------|--------------------------------------------------------------|
// | banner ... video  | what a load of that kind answers: an ad, no fill, or failure  |
// | loadDelayFrames   | frames between a load request and its answer (at least 1)     |
// | videoSeconds      | length of the rewarded video's countdown, real seconds        |
// | videoRecache      | after a play the video SDK loads the placement again by itself|
// | nativeAd          | which parts the native test ad carries, and its texts         |
#include <string>
#include <string_view>

namespace engine::sdk {

enum class LoadOutcome { Fill, NoFill, Failure };

// Ids the stand-ins hand out as their test ids; any non-empty id loads test ads.
inline constexpr std::string_view kTestAdmobAppId = "TEST_ADMOB_APP";
inline constexpr std::string_view kTestAdmobBannerId = "TEST_ADMOB_BANNER";
inline constexpr std::string_view kTestAdmobInterstitialId = "TEST_ADMOB_INTERSTITIAL";
inline constexpr std::string_view kTestAdmobNativeId = "TEST_ADMOB_NATIVE";
inline constexpr std::string_view kTestVideoAppId = "TEST_VIDEO_APP";
inline constexpr std::string_view kTestVideoPlacementId = "TEST_VIDEO_PLACEMENT";

// Failure messages the stand-ins report, as the libraries would.
inline constexpr std::string_view kNoFillMessage = "No fill.";
inline constexpr std::string_view kFailureMessage = "Network error: the test ad request failed.";
inline constexpr std::string_view kInvalidUnitMessage = "Invalid ad unit id.";

// Every creative carries this label.
inline constexpr std::string_view kTestAdLabel = "Test Ad";

struct NativeAdContent {
    std::string headline = "Test Ad: Sample Puzzle Game";
    std::string body = "This is a test native ad. Tapping it does not leave the game.";
    std::string callToAction = "Install";
    std::string advertiser = "Test Ad Advertiser";
    bool icon = true;
    bool image = true;
    bool adChoices = true;
    int imageWidth = 1200, imageHeight = 627;  // pixels of the main picture
    int iconSize = 128;                        // pixels, square
};

struct StandInSettings {
    LoadOutcome banner = LoadOutcome::Fill;
    LoadOutcome interstitial = LoadOutcome::Fill;
    LoadOutcome native = LoadOutcome::Fill;
    LoadOutcome video = LoadOutcome::Fill;
    int loadDelayFrames = 30;    // half a second at 60 frames per second
    float videoSeconds = 15;     // 1..600
    bool videoRecache = true;
    NativeAdContent nativeAd;

    static StandInSettings& Current();
    // Back to the defaults above (tests).
    static void Reset();

    // Reads "key=value" pairs separated by commas: banner, interstitial, native, video
    // take fill | nofill | fail; delay takes frames (1..600); videoSeconds 1..600.
    // A bad pair logs one line and leaves the settings as they were; returns false.
    bool Apply(std::string_view text);
};

} // namespace engine::sdk
