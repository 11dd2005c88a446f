#pragma once
// For a loop that the display's frame callback drives (a browser page's animation
// frames): which callbacks run one of the game's frames, how long each frame is, and
// when the loop stops asking for callbacks and rests on a timer instead. The game's own
// "how long until something is due" comes from FramePacer::SecondsToWait (one place for
// every wake source); this only turns it into callbacks and timers.
//
//   | the game's next frame, after a frame or a callback   | the loop                          |
//   |------------------------------------------------------|-----------------------------------|
//   | due within a display frame and a half                | keeps the callbacks coming        |
//   | due later                                            | rests: no callbacks, a timer to   |
//   |                                                      |   the due time, then callbacks    |
//   | never (only input can change anything)               | rests until input wakes it        |
//
// A callback runs the frame once the due time is less than half a display frame away,
// or when the game says it wants one now (input arrived). A frame after a rest is as
// long as the rest (the clock's second must come on time); after a stall it is cut.
// Times are in milliseconds of the page's clock; frame lengths in seconds.
namespace engine {

class CallbackPacer {
public:
    static constexpr double kDisplayFrameMs = 1000.0 / 60;
    // Half a display frame: what is due sooner runs in this callback rather than a whole
    // display frame late.
    static constexpr double kDueSoonMs = kDisplayFrameMs / 2;
    // Waits longer than this are not timed: only input ends them.
    static constexpr double kForeverMs = 3.6e6;
    static constexpr double kMaxFrameSeconds = 0.25;  // after a stall the game does not leap ahead
    // A rest is real time the game catches up on; only a page stalled far beyond the
    // longest rest is cut.
    static constexpr double kMaxRestSeconds = 2.0;

    // A callback at `now`; `waitMs` is what the game says now (0 after input).
    bool RunNow(double now, double waitMs) const { return waitMs < kDueSoonMs || now >= due_ - kDueSoonMs; }
    // The frame that runs at `now`: its length in seconds.
    float BeginFrame(double now);
    // After the frame: the game wants its next one `waitMs` after `now`. Returns how long
    // the loop rests: 0 to keep the callbacks coming, else the milliseconds to the timer
    // (kForeverMs or more: no timer).
    double AfterFrame(double now, double waitMs);
    // After a callback that ran no frame: the same, to the due time kept.
    double AfterSkip(double now);
    // The page was away (hidden): the time away is not played through.
    void Restart(double now);

    bool Resting() const { return rested_; }
    double Due() const { return due_; }

private:
    double Plan(double now);

    double last_ = 0;   // the last frame began
    double due_ = 0;    // the game's next frame is wanted
    bool rested_ = false;  // the loop rested since the last frame
};

} // namespace engine
