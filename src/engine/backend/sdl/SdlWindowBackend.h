#pragma once
// The desktop (and later Android) window: one resizable window with an SDL renderer,
// events turned into engine input and application events, and the frame loop.
//
//   | SDL event                                   | engine                                   |
//   |---------------------------------------------|------------------------------------------|
//   | left mouse down / motion / up               | Input::PushPointer (pixels, y up)        |
//   | mouse wheel                                 | Input::PushScroll (lines, up positive)   |
//   | first finger down / motion / up             | Input::PushPointer (same pointer)        |
//   | Escape, Android back (AC_BACK), Return, Space | Input::PushKey (repeats ignored)       |
//   | F11, Alt+Enter                              | full screen on / off (not passed on)     |
//   | window size changed                         | Screen::width/height (drawable pixels)   |
//   | minimised, app to background                | Engine::SendApplicationPause(true) once  |
//   | restored or maximised, app to foreground    | Engine::SendApplicationPause(false) once |
//   | quit (window closed)                        | SendApplicationQuit, quitRequested       |
//
// The loop rests (FramePacer): a frame runs when input, a change on screen or a timer
// asks for one, and is drawn only when it looks different; presents wait for vsync and
// never come faster than Time::targetFrameRate.
//
// Audio is not opened here: the audio device opens its own SDL subsystem.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/backend/Backend.h"
#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/core/FramePacer.h"
#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class SdlRenderer;

struct WindowSettings {
    std::string title = "Cardmere Classic";
    WindowPlacement placement;  // size, position, maximised, full screen
    // Skip the hardware renderer (also chosen when GL turns out to be drawn in software).
    bool softwareOnly = false;
    // Video drivers that show nothing (dummy, offscreen) are refused unless this is set (tests).
    bool allowInvisible = false;
    std::string iconFile;       // SVG or PNG; empty or unreadable: a drawn card
};

class SdlWindowBackend : public Backend {
public:
    explicit SdlWindowBackend(WindowSettings settings = {});
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    // Opens the window and its renderer (hardware, else software with one warning), sets
    // Screen and installs the input phase. False, with one error line, when no window
    // can be opened.
    bool Init();
    // Backend: Init with the reason in `error` instead of the log.
    bool Open(std::string& error) override;
    std::unique_ptr<AudioDevice> MakeAudioDevice() override;
    // Runs frames until Engine::quitRequested (see the table above); returns 0.
    int Run() override;
    // One pass of the loop without the wait (tests, a browser page): events,
    // Engine::Step(dt) with dt as given (the caller cuts stalls), draw.
    void Frame(float dt);
    // Drains SDL's event queue through HandleEvent.
    void PollEvents();
    void HandleEvent(const SDL_Event& e);

    // Where the window is now, for the next start (normal rectangle and states).
    WindowPlacement Placement() const { return placement_; }
    void ToggleFullscreen();

    // Called after each present with the count of frames drawn so far (benchmarks).
    std::function<void(long long framesDrawn)> onPresent;

    SdlRenderer* Renderer() { return renderer_.get(); }
    SDL_Window* Window() { return window_; }
    const FramePacer& Pacer() const { return pacer_; }
    // Seconds until the loop wants its next frame, on the window's clock (a loop that is
    // called at the display's rate, as a browser's, skips the calls before it).
    double SecondsToWait() const { return pacer_.SecondsToWait(Now()); }
    // GL was found to be a software rasteriser and left for SDL's software renderer: a
    // later start may ask for softwareOnly at once and skip setting GL up.
    bool SoftwareGlFound() const { return softwareGl_; }

private:
    void UpdateScreenSize();
    void Pause(bool paused);
    Vec2 WindowToPixels(float x, float y) const;
    void PlaceWindow();
    void SetIcon();
    void TrackPlacement();
    double Now() const;
    void Draw();

    WindowSettings settings_;
    WindowPlacement placement_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    FramePacer pacer_;
    std::string error_;
    bool paused_ = false;
    bool softwareGl_ = false;
    std::uint64_t settleUntil_ = 0;  // SDL ticks: no size is taken for the placement before
    bool fingerDown_ = false;
    std::int64_t finger_ = 0;
    bool mouseDown_ = false;
};

} // namespace engine
