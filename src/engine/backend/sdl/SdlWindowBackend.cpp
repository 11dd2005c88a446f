#include "engine/backend/sdl/SdlWindowBackend.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float kMaxFrameSeconds = 0.25f;  // after a stall, the game does not leap ahead
constexpr float kFallbackDpi = 160;

bool KeyOf(SDL_Scancode sc, KeyCode& out) {
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: out = KeyCode::Escape; return true;
        case SDL_SCANCODE_AC_BACK: out = KeyCode::Back; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = KeyCode::Return; return true;
        case SDL_SCANCODE_SPACE: out = KeyCode::Space; return true;
        default: return false;
    }
}

} // namespace

SdlWindowBackend::SdlWindowBackend(WindowSettings settings) : settings_(std::move(settings)) {}

SdlWindowBackend::~SdlWindowBackend() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowBackend::Init() {
    // Android delivers its back button as a key only when asked to.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    const int w = std::max(1, settings_.width), h = std::max(1, settings_.height);
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("cannot open the window: ") + SDL_GetError());
        return false;
    }
    if (!settings_.softwareOnly) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdlRenderer_)
            Log::Warning(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
    }
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        Log::Error(std::string("cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    UpdateScreenSize();
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    Screen::dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0
                      ? ddpi
                      : kFallbackDpi;
    Input::Install();
    return true;
}

void SdlWindowBackend::UpdateScreenSize() {
    int w = 0, h = 0;
    if (sdlRenderer_ && SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) == 0 && w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

Vec2 SdlWindowBackend::WindowToPixels(float x, float y) const {
    // Window coordinates are points; on high-density screens the renderer has more pixels.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float fx = ww > 0 ? static_cast<float>(Screen::width) / ww : 1;
    const float fy = wh > 0 ? static_cast<float>(Screen::height) / wh : 1;
    return {x * fx, Screen::height - y * fy};
}

void SdlWindowBackend::Pause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Engine::Get().SendApplicationPause(paused);
}

void SdlWindowBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            Input::PushPointer(mouseDown_ ? PointerAction::Down : PointerAction::Up,
                               WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::PushPointer(PointerAction::Move,
                               WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // One pointer: the first finger down; others are ignored until it lifts.
            const Vec2 px{e.tfinger.x * Screen::width, (1.0f - e.tfinger.y) * Screen::height};
            if (e.type == SDL_FINGERDOWN) {
                if (fingerDown_) break;
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
                Input::PushPointer(PointerAction::Down, px);
            } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                if (e.type == SDL_FINGERUP) fingerDown_ = false;
                Input::PushPointer(e.type == SDL_FINGERUP ? PointerAction::Up : PointerAction::Move, px);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key;
            if (e.key.repeat || !KeyOf(e.key.keysym.scancode, key)) break;
            Input::PushKey(key, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateScreenSize(); break;
                // Not hidden/shown: SDL hides and shows a window while it sets up a renderer.
                case SDL_WINDOWEVENT_MINIMIZED: Pause(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: Pause(false); break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: Pause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: Pause(false); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (renderer_) renderer_->ClearCaches();
            break;
        case SDL_QUIT:
            if (!Engine::Get().quitRequested) {
                Engine::Get().SendApplicationQuit();
                Engine::Get().quitRequested = true;
            }
            break;
        default: break;
    }
}

void SdlWindowBackend::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

void SdlWindowBackend::Frame(float dt) {
    PollEvents();
    if (Engine::Get().quitRequested) return;
    Engine::Get().Step(std::clamp(dt, 0.0f, kMaxFrameSeconds));
    // Nothing to show while minimised or in the background (Android has no surface then).
    if (paused_ || !renderer_) return;
    renderer_->RenderScene();
    SDL_RenderPresent(sdlRenderer_);
}

void SdlWindowBackend::Run() {
    if (!renderer_) return;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (!Engine::Get().quitRequested) {
        const Uint64 start = SDL_GetPerformanceCounter();
        Frame(static_cast<float>((start - last) / freq));
        last = start;
        const int fps = Time::targetFrameRate;
        if (fps <= 0) continue;
        const double spent = (SDL_GetPerformanceCounter() - start) / freq;
        const double rest = 1.0 / fps - spent;
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
}

} // namespace engine
