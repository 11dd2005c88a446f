#pragma once
// Runs the engine without a display, for tests and `--headless`.
//
// Input calls queue events exactly as a window would; they are dispatched by the next
// Step. Positions are design units (800 x 480 canvas, origin at the centre, y up),
// converted to pixels with Screen::DesignToPixels.
//
// Tap(path) is a whole click and runs two frames of kFrameSeconds itself:
//   1. pointer down at the centre of the node's rectangle (world space), Step
//   2. pointer up at the same place, Step
// so the dispatcher sees a press and a release without motion. The press goes to
// whatever is topmost at that point, which need not be the node itself.
//
// Audio is the audio device's business (a recording device in tests); nothing here.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class HeadlessBackend {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    // Sets Screen (and dpi 160) and installs the input phase.
    explicit HeadlessBackend(int width = 1280, int height = 768);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // Pixels; a change behaves like a window resize.
    void SetScreenSize(int width, int height);

    // Exactly one engine frame of dt seconds.
    void Step(float dt = kFrameSeconds);

    void PointerDown(Vec2 design);
    void PointerMove(Vec2 design);
    void PointerUp(Vec2 design);
    // False (and the reason in error) when no active node has that path.
    bool Tap(const std::string& path, std::string* error = nullptr);
    // The back key pressed and released, seen by the next Step.
    void BackKey();
    // A key pressed and released with modifiers (KeyMod bits), seen by the next Step.
    void Key(KeyCode key, int mods = KeyModNone);

    void Pause(bool paused);
    // Application quit: SendApplicationQuit and Engine::quitRequested.
    void Quit();
    bool QuitRequested() const;

    // Renders the current scene into the offscreen surface (no file).
    bool Render(std::string* error = nullptr);
    // Renders the current scene offscreen and writes a PNG of Screen::width x height.
    bool Screenshot(const std::string& file, std::string* error = nullptr);
    // Textures the offscreen renderer holds (tests).
    int CachedSpriteTextures() const;
    int CachedTextTextures() const;

private:
    struct Offscreen;
    std::unique_ptr<Offscreen> offscreen_;
};

} // namespace engine
