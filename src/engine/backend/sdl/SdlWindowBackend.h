#pragma once
// The desktop (and later Android) window: one resizable window with an SDL renderer,
// events turned into engine input and application events, and the frame loop.
//
//   | SDL event                                   | engine                                   |
//   |---------------------------------------------|------------------------------------------|
//   | left mouse down / motion / up               | Input::PushPointer (pixels, y up)        |
//   | first finger down / motion / up             | Input::PushPointer (same pointer)        |
//   | Escape, Android back (AC_BACK), Return, Space | Input::PushKey (repeats ignored)       |
//   | window size changed                         | Screen::width/height                     |
//   | minimised, app to background                | Engine::SendApplicationPause(true) once  |
//   | restored or maximised, app to foreground    | Engine::SendApplicationPause(false) once |
//   | quit (window closed)                        | SendApplicationQuit, quitRequested       |
//
// Audio is not opened here: the audio device opens its own SDL subsystem.
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

struct WindowSettings {
    int width = 1280;   // pixels
    int height = 768;
    std::string title = "Cardmere Classic";
    bool softwareOnly = false;  // skip the hardware renderer
};

class SdlWindowBackend {
public:
    explicit SdlWindowBackend(WindowSettings settings = {});
    ~SdlWindowBackend();
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    // Opens the window and its renderer (hardware, else software with one warning), sets
    // Screen and installs the input phase. False, with one error line, when no window
    // can be opened.
    bool Init();
    // Runs frames until Engine::quitRequested: events, Engine::Step(real time, at most
    // 0.25 s), render, present, then waits out the rest of 1 / Time::targetFrameRate.
    void Run();
    // One pass of the loop without the wait (tests).
    void Frame(float dt);
    // Drains SDL's event queue through HandleEvent.
    void PollEvents();
    void HandleEvent(const SDL_Event& e);

    SdlRenderer* Renderer() { return renderer_.get(); }
    SDL_Window* Window() { return window_; }

private:
    void UpdateScreenSize();
    void Pause(bool paused);
    Vec2 WindowToPixels(float x, float y) const;

    WindowSettings settings_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool paused_ = false;
    bool fingerDown_ = false;
    SDL_FingerID finger_ = 0;
    bool mouseDown_ = false;
};

} // namespace engine
