#include "engine/backend/sdl/SdlWindowBackend.h"

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/SdlKeys.h"
#include "engine/backend/sdl/SdlMixerDevice.h"
#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float kMaxFrameSeconds = 0.25f;  // after a stall, the game does not leap ahead
constexpr float kFallbackDpi = 160;
constexpr int kIconPixels = 64;

// The GL renderer's name when it is a rasteriser on the processor (Mesa's llvmpipe,
// softpipe, swrast), else empty.
std::string SoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return {};
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos) return text;
    return {};
}

std::string NoDisplay(const std::string& what) {
    return "no display to open a window on (" + what + "); --headless runs without a window";
}

// A card on the table's green: the icon when the game's own file is missing.
SDL_Surface* DrawnIcon() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kIconPixels, kIconPixels, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto fill = [&](int x, int y, int w, int h, Uint8 r, Uint8 g, Uint8 b) {
        SDL_Rect rc{x, y, w, h};
        SDL_FillRect(s, &rc, SDL_MapRGBA(s->format, r, g, b, 255));
    };
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    fill(2, 2, 60, 60, 22, 110, 58);
    fill(15, 7, 34, 50, 40, 40, 40);
    fill(16, 8, 32, 48, 250, 250, 245);
    // A heart-ish diamond in red.
    for (int dy = -11; dy <= 11; ++dy) {
        const int half = 11 - std::abs(dy);
        fill(32 - half, 32 + dy, 2 * half + 1, 1, 200, 30, 40);
    }
    return s;
}

} // namespace

SdlWindowBackend::SdlWindowBackend(WindowSettings settings)
    : settings_(std::move(settings)), placement_(settings_.placement) {}

SdlWindowBackend::~SdlWindowBackend() {
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlWindowBackend::Init() {
    std::string error;
    if (Open(error)) return true;
    Log::Error(error);
    return false;
}

std::unique_ptr<AudioDevice> SdlWindowBackend::MakeAudioDevice() { return std::make_unique<SdlMixerDevice>(); }

bool SdlWindowBackend::Open(std::string& error) {
    // Android delivers its back button as a key only when asked to.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a Wayland socket to find, libwayland only prints a complaint of its own:
    // ask X11 alone, so that a missing display makes our one line and nothing else.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("XDG_RUNTIME_DIR"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = NoDisplay(std::string("cannot start the video system: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    // A driver without a screen would run the game where nobody can see it.
    const char* driverName = SDL_GetCurrentVideoDriver();
    const std::string driver = driverName ? driverName : "";
    if (!settings_.allowInvisible && (driver == "dummy" || driver == "offscreen" || driver.empty())) {
        error = NoDisplay("the video driver \"" + driver + "\" shows nothing");
        return false;
    }
    PlaceWindow();
    if (!window_) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    if (!settings_.softwareOnly) {
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) {
            Log::Warning(std::string("no hardware renderer (") + SDL_GetError() + "); drawing in software");
        } else if (const std::string gl = SoftwareGl(sdlRenderer_); !gl.empty()) {
            // GL drawn by the processor costs several times what SDL's own blits do.
            Log::Info("GL is drawn in software (" + gl + "); SDL's software renderer draws instead");
            SDL_DestroyRenderer(sdlRenderer_);
            sdlRenderer_ = nullptr;
            softwareGl_ = true;
        }
    }
    if (!sdlRenderer_) {
        // The window's own pixels, not a GL texture standing in for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    // After the renderer: setting one up may make the window anew, without its hints.
    SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    SetIcon();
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

void SdlWindowBackend::PlaceWindow() {
    std::vector<WindowRect> displays;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    WindowPlacement p = settings_.placement;
    if (!displays.empty() && !p.FitsOn(displays)) {
        // A display was removed, or the desktop shrank: start afresh on the primary one.
        if (p.x) Log::Warning("the remembered window place fits no screen; the window opens at its default size");
        const bool maximized = p.maximized, fullscreen = p.fullscreen;
        p = WindowPlacement{};
        p.maximized = maximized;
        p.fullscreen = fullscreen;
        if (!p.FitsOn(displays)) {
            // A screen smaller than the default: as large as the screen allows.
            p.w = std::max(WindowPlacement::kMinWidth, std::min(p.w, displays[0].w));
            p.h = std::max(WindowPlacement::kMinHeight, std::min(p.h, displays[0].h));
        }
    }
    const int x = p.x ? *p.x : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    const int y = p.y ? *p.y : static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(0));
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (p.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    if (p.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings_.title.c_str(), x, y, std::max(1, p.w), std::max(1, p.h), flags);
    placement_ = p;
    if (window_) TrackPlacement();
}

void SdlWindowBackend::SetIcon() {
    SDL_Surface* icon = nullptr;
    if (!settings_.iconFile.empty()) {
        const bool svg = settings_.iconFile.size() > 4 &&
                         SDL_strcasecmp(settings_.iconFile.c_str() + settings_.iconFile.size() - 4, ".svg") == 0;
        if (SDL_RWops* rw = SDL_RWFromFile(settings_.iconFile.c_str(), "rb")) {
            icon = svg ? IMG_LoadSizedSVG_RW(rw, kIconPixels, kIconPixels) : IMG_Load_RW(rw, 0);
            SDL_RWclose(rw);
        }
    }
    if (!icon) icon = DrawnIcon();
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void SdlWindowBackend::TrackPlacement() {
    if (!window_) return;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    placement_.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
    placement_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    if (placement_.maximized || placement_.fullscreen || (flags & SDL_WINDOW_MINIMIZED)) return;
    // Sizes reported while full screen is being left are still the full screen's.
    if (SDL_GetTicks64() < settleUntil_) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    placement_.x = x;
    placement_.y = y;
    placement_.w = std::clamp(w, WindowPlacement::kMinWidth, WindowPlacement::kMaxSide);
    placement_.h = std::clamp(h, WindowPlacement::kMinHeight, WindowPlacement::kMaxSide);
}

void SdlWindowBackend::ToggleFullscreen() {
    if (!window_) return;
    const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    const WindowPlacement normal = placement_;
    if (SDL_SetWindowFullscreen(window_, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Warning(std::string("full screen: ") + SDL_GetError());
    settleUntil_ = SDL_GetTicks64() + 1000;
    if (on && normal.x && normal.y) {
        // Back where it was before, whatever the window manager remembers.
        SDL_SetWindowSize(window_, normal.w, normal.h);
        SDL_SetWindowPosition(window_, *normal.x, *normal.y);
    }
    placement_ = normal;
    placement_.fullscreen = !on;
    UpdateScreenSize();
    pacer_.Invalidate();
}

void SdlWindowBackend::UpdateScreenSize() {
    // The drawable size: on a high-density screen the renderer has more pixels than the window has points.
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
    pacer_.NoteEvent(Now());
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
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Whole lines: SDL adds up a fine-grained wheel's steps into them.
            float lines = static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) lines = -lines;
            int mx = 0, my = 0;
            SDL_GetMouseState(&mx, &my);
            if (lines != 0) Input::PushScroll(WindowToPixels(static_cast<float>(mx), static_cast<float>(my)), lines);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode sc = e.key.keysym.scancode;
            const bool enter = sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER;
            // Full screen is the window's business: the game sees neither key.
            if (sc == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                if (e.type == SDL_KEYDOWN && !e.key.repeat) ToggleFullscreen();
                break;
            }
            PushSdlKey(e.key);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreenSize();
                    TrackPlacement();
                    pacer_.Invalidate();
                    break;
                case SDL_WINDOWEVENT_MOVED: TrackPlacement(); break;
                case SDL_WINDOWEVENT_EXPOSED: pacer_.Invalidate(); break;
                // Not hidden/shown: SDL hides and shows a window while it sets up a renderer.
                case SDL_WINDOWEVENT_MINIMIZED: Pause(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Pause(false);
                    TrackPlacement();
                    pacer_.Invalidate();
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND: Pause(true); break;
        case SDL_APP_DIDENTERFOREGROUND: Pause(false); break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            if (renderer_) renderer_->ClearCaches();
            pacer_.Invalidate();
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

double SdlWindowBackend::Now() const {
    static const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / freq;
}

void SdlWindowBackend::Draw() {
    // What is on screen cannot be trusted: no partial redraw over it.
    if (pacer_.Invalid()) renderer_->RedrawAll();
    renderer_->RenderScene();
    SDL_RenderPresent(sdlRenderer_);
    pacer_.Drawn();
    if (onPresent) onPresent(pacer_.FramesDrawn());
}

void SdlWindowBackend::Frame(float dt) {
    PollEvents();
    if (Engine::Get().quitRequested) return;
    // Uncut: a caller that rests (a browser page) knows which frames follow a rest.
    const bool draw = pacer_.RunFrame(std::max(dt, 0.0f));
    // Nothing to show while minimised or in the background (Android has no surface then).
    if (draw && !paused_ && renderer_) Draw();
}

int SdlWindowBackend::Run() {
    if (!renderer_) return 1;
    double last = Now();
    while (!Engine::Get().quitRequested) {
        // Rest until an event or the next thing that is due; the rested time is real
        // time the game has to catch up on, so it is not cut like a stall.
        bool rested = false;
        const double wait = pacer_.SecondsToWait(Now());
        if (wait > 0) {
            rested = true;
            SDL_Event e;
            const int ms = wait > 3600 ? -1 : static_cast<int>(std::ceil(wait * 1000));
            if (ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms)) HandleEvent(e);
        }
        const double start = Now();
        PollEvents();
        if (Engine::Get().quitRequested) break;
        double dt = std::max(0.0, start - last);
        if (!rested) dt = std::min<double>(dt, kMaxFrameSeconds);
        last = start;
        if (pacer_.RunFrame(static_cast<float>(dt)) && !paused_) Draw();
        // Never faster than the target rate, vsync or not.
        const int fps = Time::targetFrameRate;
        if (fps <= 0) continue;
        const double rest = 1.0 / fps - (Now() - start);
        if (rest > 0.001) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    return 0;
}

} // namespace engine
