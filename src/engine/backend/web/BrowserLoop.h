#pragma once
// The frame loop in a browser page: the page's animation frames run the game's frames,
// with the real time since the previous frame run, as the desktop window's loop rests
// (FramePacer): `wait` reads the input that came in and says how long the game can
// rest. Right after a frame that leaves nothing due soon, the loop stops asking for
// animation frames at all (the browser would otherwise composite the page at the
// display's rate for nothing) and sets a timer to the next thing due; input on the page,
// the page's size changing or that timer start it again (CallbackPacer decides).
// Start hands the loop to the browser and returns; main() returns after it and the page
// keeps running.
//
// The page being hidden or shown again (another tab, the phone's home screen) goes to
// onVisibility: browsers send no animation frames to a hidden page, so the game must
// be told, and must save, at once.
#include <functional>

namespace engine {

class BrowserLoop {
public:
    // Seconds until the game wants its next frame (0: at once), after the input so far.
    using Wait = std::function<double()>;
    using Frame = std::function<void(float dt)>;
    using Visibility = std::function<void(bool hidden)>;
    static void Start(Wait wait, Frame frame, Visibility onVisibility);
    // Before the window opens: the canvas is asked to keep its pixels between frames, so
    // that a frame may redraw only what changed (SdlRenderer's partial redraw).
    static void KeepCanvasPixels();
    // After: whether the browser agreed.
    static bool CanvasKeepsPixels();
    // The page's size in CSS pixels.
    static void PageSize(int& width, int& height);
    // Starts the animation frames again after a rest, and the audio output (input arrived).
    static void Wake();
    // While the loop rests and `silent` says no sound plays, the page's audio output is
    // suspended (the browser would mix silence on the page's main thread all the while);
    // it resumes on input, or after a frame that started a sound.
    static void SuspendAudioWhenSilent(std::function<bool()> silent);
    // Animation frames seen and frames run since the start (checks of the resting loop).
    static long long CallbacksSeen();
    static long long FramesRun();
};

} // namespace engine
