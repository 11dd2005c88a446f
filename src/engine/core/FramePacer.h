#pragma once
// Decides, for a loop that owns a real clock (the window, a browser's frame callback),
// which frames to run and which to draw:
//
//   | after a frame...                                   | next frame                      |
//   |----------------------------------------------------|---------------------------------|
//   | input arrived within kSettleSeconds (a countdown   | at the next slot of the target  |
//   |   started by a tap), or the picture just changed   |   rate                          |
//   | a routine waits frame by frame, a tween plays      | at the next slot                |
//   | only timers wait (routines, delayed tweens, wake   | when the first of them is due   |
//   |   sources such as the clock text's next second)    |                                 |
//   | nothing waits                                      | at the next event, or after     |
//   |                                                    |   kLongestRest                  |
//
// A frame is drawn only when what it would draw differs from the last picture drawn
// (every draw call is hashed, Screen size included) or the picture was lost (Invalidate).
// The headless backend does not use this: its frames are exactly the ones it is told to run.
#include <cstdint>

namespace engine {

class FramePacer {
public:
    // How long frames keep coming after input: covers per-frame countdowns that no timer
    // announces (the double-tap window of a card is 0.3 s).
    static constexpr double kSettleSeconds = 0.5;
    // The longest rest: per-frame game code that waits without a timer the engine can see
    // (a flag set in one frame for the next) is late by this at most, never for good.
    static constexpr double kLongestRest = 1.0;

    // Runs Engine::Step(dt) and returns whether the frame must be drawn.
    bool RunFrame(float dt);
    // The frame was presented.
    void Drawn();
    // The next frame is drawn whatever it shows (window exposed, resized, device reset).
    void Invalidate() { invalid_ = true; }
    bool Invalid() const { return invalid_; }
    // An event from the player or the window arrived at `now`.
    void NoteEvent(double now);
    // Seconds from `now` until the next frame is wanted: 0 for the next slot of the
    // target rate, infinity when only an event can change anything.
    double SecondsToWait(double now) const;

    // What the frames drew, hashed (tests).
    static std::uint64_t Fingerprint();

    long long FramesRun() const { return framesRun_; }
    long long FramesDrawn() const { return framesDrawn_; }

private:
    std::uint64_t drawnHash_ = 0;
    std::uint64_t lastHash_ = 0;
    bool invalid_ = true;
    bool changed_ = true;  // the last frame drew something new
    double lastEvent_ = -1e9;
    long long framesRun_ = 0;
    long long framesDrawn_ = 0;
};

} // namespace engine
