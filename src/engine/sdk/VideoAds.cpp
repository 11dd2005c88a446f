/*
 * Plays a simulated rewarded video out of one static state record. A placement must be loaded
 * before PlayAd accepts it; a ticker then runs the countdown, and the play ends in Finish, reached
 * through the confirmation (not completed) or through Close after the countdown (completed).
 * Initialisation, load and finish notices are posted to the Runtime queue with the generation of
 * their request, and are dropped if a reset has changed it since.
 */
#include "engine/sdk/VideoAds.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/sdk/Creatives.h"
#include "engine/sdk/Runtime.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/time/Time.h"

namespace engine::sdk {

using detail::Runtime;

namespace {

// The one play in progress; PlayAd and Finish both replace it with a fresh value, so nothing
// carries over between plays. The fields watch, back and ticker are the Runtime ids needed to undo
// the registrations.
struct Playback {
    std::string placement;
    float remaining = 0;
    double watched = 0;
    bool ended = false;
    bool confirm = false;
    bool callToAction = false;
    std::string alertText;
    Node* view = nullptr;
    int watch = 0;
    int back = 0;
    int ticker = 0;
};

struct State {
    bool initialized = false;
    std::string appId;
    std::set<std::string> cached;
    bool sound = true;
    int plays = 0;
    int loads = 0;
    int generation = 0;  // pending answers of an earlier run are dropped
    PlayOptions lastOptions;
    bool playing = false;
    Playback now;
};

State& S() {
    static State s;
    return s;
}

// Invokes OnLog at once, inside the caller's own call, unlike the other events, which arrive
// through the queue.
void Say(const std::string& line) {
    Log::Info("test video: " + line);
    VideoAds::OnLog.Invoke(line);
}

void Finish(bool completed) {
    State& s = S();
    if (!s.playing) return;
    // Copied out because the shared record is cleared before the teardown; with playing already
    // false, a nested call to Finish returns at once.
    Playback done = s.now;
    s.playing = false;
    s.now = Playback{};
    Runtime::Get().RemoveTicker(done.ticker);
    Runtime::Get().RemoveBackAction(done.back);
    if (done.view) {
        // The watch has to go before the node does: its callback also lowers the full-screen
        // count, which would then drop twice for one video.
        Runtime::Get().Unwatch(done.watch);
        Node::Destroy(done.view);
        Runtime::Get().FullScreenChanged(-1);
    }
    AdFinishedEventArgs args{completed, done.callToAction, done.watched};
    const int generation = s.generation;
    const std::string placement = done.placement;
    Runtime::Get().Post([placement, args, generation] {
        if (S().generation == generation) VideoAds::OnAdFinished.Invoke(placement, args);
    });
    // The SDK caches the next ad of an auto-cached placement by itself.
    if (StandInSettings::Current().videoRecache) VideoAds::LoadAd(placement);
}

void Tick() {
    State& s = S();
    // While the confirmation is open neither remaining nor watched moves, so an answer to continue
    // resumes at the same second.
    if (!s.playing || s.now.ended || s.now.confirm) return;
    const float dt = Time::unscaledDeltaTime;
    s.now.remaining -= dt;
    // Takes the full frame time even on the last tick: with 0.1 s left and a frame of 0.25 s,
    // remaining is clamped to 0 but watched still gains 0.25.
    s.now.watched += dt;
    if (s.now.remaining <= 0) {
        s.now.remaining = 0;
        // The play itself goes on: playing stays true until Close calls Finish.
        s.now.ended = true;
        if (s.now.view) detail::creative::SetEnded(*s.now.view);
    } else if (s.now.view) {
        detail::creative::SetCountdown(*s.now.view, s.now.remaining);
    }
}

} // namespace

void VideoAds::Init(const std::string& appId) {
    Runtime::Get();
    State& s = S();
    if (appId.empty()) {
        Say("init refused: no application id");
        return;
    }
    s.initialized = true;
    s.appId = appId;
    const int generation = s.generation;
    Runtime::Get().Post([generation] {
        if (S().generation == generation) OnInitialized.Invoke();
    });
}

void VideoAds::LoadAd(const std::string& placementId) {
    State& s = S();
    if (!s.initialized) {
        Say("load refused: the SDK is not initialised");
        return;
    }
    if (placementId.empty()) {
        Say("load refused: no placement id");
        return;
    }
    ++s.loads;
    const int generation = s.generation;
    Runtime::Get().Post([placementId, generation] {
        State& s = S();
        if (s.generation != generation) return;
        // Read when the answer is delivered, so a change of the setting during the wait decides
        // the outcome. The delay, in contrast, is fixed at the request.
        const LoadOutcome outcome = StandInSettings::Current().video;
        if (outcome == LoadOutcome::Fill) {
            // Cached before the event, so a handler may call PlayAd straight away. Loading a
            // placement twice leaves one cached ad but sends two notices.
            s.cached.insert(placementId);
            OnAdPlayable.Invoke(placementId, true);
            return;
        }
        // A failed load leaves an ad cached earlier for this placement in place.
        Say(std::string(outcome == LoadOutcome::NoFill ? kNoFillMessage : kFailureMessage) + " (" + placementId + ")");
        OnAdPlayable.Invoke(placementId, false);
    }, Runtime::LoadDelay());
}

bool VideoAds::IsAdvertAvailable(const std::string& placementId) {
    const State& s = S();
    return s.initialized && !s.playing && s.cached.count(placementId) > 0;
}

void VideoAds::PlayAd(const std::string& placementId, const PlayOptions& options) {
    State& s = S();
    if (!IsAdvertAvailable(placementId)) {
        Say("play refused: no ad available for " + placementId);
        return;
    }
    // A play uses up the cached ad, so the next one needs another load to be filled.
    s.cached.erase(placementId);
    s.lastOptions = options;
    ++s.plays;
    if (auto it = options.find("orientation"); it != options.end()) {
        const int* o = std::get_if<int>(&it->second);
        // A bad orientation is only logged; the video plays all the same, and lastOptions keeps
        // the value as given.
        if (!o || *o < 1 || *o > 7) Say("orientation option ignored: not a value 1..7");
    }
    std::string alert = kDefaultAlertText;
    // An alertText that holds a number or a bool leaves the default text in use.
    if (auto it = options.find("alertText"); it != options.end())
        if (const auto* text = std::get_if<std::string>(&it->second)) alert = *text;

    s.playing = true;
    s.now = Playback{};
    s.now.placement = placementId;
    s.now.remaining = std::max(0.0f, StandInSettings::Current().videoSeconds);
    s.now.alertText = alert;
    detail::creative::VideoControls controls;
    // The controls go through the public methods, so a tap meets the same state checks as a call
    // from code.
    controls.skip = [] { Skip(); };
    controls.close = [] { Close(); };
    controls.confirmClose = [] { AnswerConfirmation(true); };
    controls.confirmContinue = [] { AnswerConfirmation(false); };
    controls.callToAction = [] { CallToAction(); };
    s.now.view = detail::creative::MakeVideo(*Runtime::Get().Overlay(), alert, s.sound, std::move(controls));
    Runtime::Get().FullScreenChanged(+1);
    s.now.watch = Runtime::Get().Watch(s.now.view, [] {
        // Torn down with the overlay (engine reset): nothing is reported.
        S().now.view = nullptr;
        S().now.watch = 0;
        Runtime::Get().RemoveBackAction(S().now.back);
        S().now.back = 0;
        // With view cleared above, a later Finish skips its own decrement and the count drops just
        // once.
        Runtime::Get().FullScreenChanged(-1);
    });
    s.now.ticker = Runtime::Get().AddTicker(Tick);
    // The back key is the control that leads out: skip (which asks), then the answer
    // that closes the video, or the close control once the countdown is over.
    s.now.back = Runtime::Get().AddBackAction([] {
        // During the countdown the first release opens the confirmation and the second closes the
        // video, reported as not completed.
        if (IsConfirmationOpen()) AnswerConfirmation(true);
        else if (S().playing && S().now.ended) Close();
        else Skip();
    });
    detail::creative::SetCountdown(*s.now.view, s.now.remaining);
    // A videoSeconds of 0 or less, possible when the field is set directly, starts in the ended
    // state without waiting for a tick.
    if (s.now.remaining <= 0) {
        s.now.ended = true;
        detail::creative::SetEnded(*s.now.view);
    }
}

void VideoAds::SetSoundEnabled(bool on) { S().sound = on; }
bool VideoAds::IsSoundEnabled() { return S().sound; }
bool VideoAds::IsInitialized() { return S().initialized; }
const std::string& VideoAds::AppId() { return S().appId; }
bool VideoAds::IsPlaying() { return S().playing; }
float VideoAds::RemainingSeconds() { return S().playing ? S().now.remaining : 0; }
bool VideoAds::IsConfirmationOpen() { return S().playing && S().now.confirm; }
// Refers into the current play: the text is replaced by the next PlayAd and emptied by Finish.
const std::string& VideoAds::ConfirmationText() { return S().now.alertText; }
const PlayOptions& VideoAds::LastPlayOptions() { return S().lastOptions; }
int VideoAds::Plays() { return S().plays; }
int VideoAds::LoadRequests() { return S().loads; }

void VideoAds::Skip() {
    State& s = S();
    if (!s.playing || s.now.ended || s.now.confirm) return;
    s.now.confirm = true;
    if (s.now.view) detail::creative::SetConfirmationOpen(*s.now.view, true);
}

void VideoAds::AnswerConfirmation(bool closeVideo) {
    State& s = S();
    if (!s.playing || !s.now.confirm) return;
    s.now.confirm = false;
    if (closeVideo) {
        // Closing here reports IsCompletedView as false, with the seconds watched so far.
        Finish(false);
        return;
    }
    if (s.now.view) detail::creative::SetConfirmationOpen(*s.now.view, false);
}

void VideoAds::Close() {
    if (S().playing && S().now.ended) Finish(true);
}

void VideoAds::CallToAction() {
    if (!S().playing) return;
    // Only remembered here; it reaches the game as WasCallToActionClicked when the play finishes,
    // and the countdown is not affected.
    S().now.callToAction = true;
    Say("call to action tapped (a test ad stays in the game)");
}

void VideoAds::Reset() {
    State& s = S();
    // Carried over the wipe, because State{} alone would set it back to 0 and a post captured
    // under generation 0 would match again.
    const int generation = s.generation + 1;
    s = State{};
    s.generation = generation;
    OnInitialized.Clear();
    OnAdPlayable.Clear();
    OnLog.Clear();
    OnAdFinished.Clear();
}

} // namespace engine::sdk
