#pragma once
// Stand-in for the video-ads SDK (rewarded video) in its test mode.
//
//   Init(appId)          -> OnInitialized at the next pass
//   LoadAd(placement)    -> OnAdPlayable(placement, true | false) in a later frame
//   PlayAd(placement, o) -> full-screen test video with a countdown (real seconds);
//                           its skip control asks for confirmation with the option
//                           "alertText"; when the countdown ends a close control
//                           appears. Closing either way -> OnAdFinished.
//                           The back key works the control that leads out: skip,
//                           then "close video" in the confirmation, or close.
//
// Play options understood: "orientation" (32-bit integer, 1..7; 6 means every
// orientation) and "alertText" (text). After a play the placement loads again by
// itself when StandInSettings::videoRecache is set.
#include <map>
#include <string>
#include <variant>

#include "engine/sdk/Event.h"

namespace engine::sdk {

struct AdFinishedEventArgs {
    bool IsCompletedView = false;
    bool WasCallToActionClicked = false;
    double TimeWatched = 0;  // seconds
};

using PlayOption = std::variant<int, bool, std::string>;
using PlayOptions = std::map<std::string, PlayOption>;

class VideoAds {
public:
    static void Init(const std::string& appId);
    static void LoadAd(const std::string& placementId);
    // Whether an ad is cached for the placement and nothing is playing.
    static bool IsAdvertAvailable(const std::string& placementId);
    static void PlayAd(const std::string& placementId, const PlayOptions& options = {});
    static void SetSoundEnabled(bool on);
    static bool IsSoundEnabled();

    static inline Event<> OnInitialized;
    static inline Event<std::string, bool> OnAdPlayable;
    static inline Event<std::string> OnLog;
    static inline Event<std::string, AdFinishedEventArgs> OnAdFinished;

    // --- inspection and the creative's controls ---------------------------------------
    static bool IsInitialized();
    static const std::string& AppId();
    static bool IsPlaying();
    static float RemainingSeconds();
    static bool IsConfirmationOpen();
    static const std::string& ConfirmationText();
    static const PlayOptions& LastPlayOptions();
    static int Plays();
    static int LoadRequests();
    // The skip control: opens the confirmation (pausing the countdown).
    static void Skip();
    // The confirmation's answer: true closes the video early, false resumes it.
    static void AnswerConfirmation(bool closeVideo);
    // The close control shown once the countdown has ended.
    static void Close();
    static void CallToAction();

    static constexpr const char* kDefaultAlertText = "Skip this video?";
    static void Reset();
};

} // namespace engine::sdk
