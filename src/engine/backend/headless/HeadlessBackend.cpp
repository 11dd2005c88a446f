#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {

// The software renderer draws into a plain surface: no video system, no display.
struct HeadlessBackend::Offscreen {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    ~Offscreen() { Drop(); }
    void Drop() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
        sdl = nullptr;
        surface = nullptr;
    }
    bool Ensure(int w, int h, std::string& error) {
        if (surface && surface->w == w && surface->h == h) return true;
        Drop();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
        if (!sdl) {
            error = std::string("offscreen renderer: ") + SDL_GetError();
            Drop();
            return false;
        }
        renderer = std::make_unique<SdlRenderer>(sdl);
        return true;
    }
};

HeadlessBackend::HeadlessBackend(int width, int height) : offscreen_(std::make_unique<Offscreen>()) {
    SetScreenSize(width, height);
    Screen::dpi = 160;
    Input::Install();
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::SetScreenSize(int width, int height) {
    Screen::width = std::clamp(width, 1, 16384);
    Screen::height = std::clamp(height, 1, 16384);
}

void HeadlessBackend::Step(float dt) { Engine::Get().Step(dt); }

void HeadlessBackend::PointerDown(Vec2 d) { Input::PushPointer(PointerAction::Down, Screen::DesignToPixels(d)); }
void HeadlessBackend::PointerMove(Vec2 d) { Input::PushPointer(PointerAction::Move, Screen::DesignToPixels(d)); }
void HeadlessBackend::PointerUp(Vec2 d) { Input::PushPointer(PointerAction::Up, Screen::DesignToPixels(d)); }

bool HeadlessBackend::Tap(const std::string& path, std::string* error) {
    Node* n = Engine::Get().Find(path);
    if (!n || n->IsDestroying()) {
        if (error) *error = "no node at " + path;
        return false;
    }
    if (!n->ActiveInHierarchy()) {
        if (error) *error = "node " + path + " is not active";
        return false;
    }
    const Vec2 centre = n->WorldMatrix().Apply(n->RectMin() + n->RectSize() * 0.5f);
    PointerDown(centre);
    Step(kFrameSeconds);
    PointerUp(centre);
    Step(kFrameSeconds);
    return true;
}

void HeadlessBackend::BackKey() {
    Input::PushKey(KeyCode::Escape, true);
    Input::PushKey(KeyCode::Escape, false);
}

void HeadlessBackend::Key(KeyCode key, int mods) {
    Input::PushKey(key, true, mods);
    Input::PushKey(key, false, mods);
}

void HeadlessBackend::Pause(bool paused) { Engine::Get().SendApplicationPause(paused); }

void HeadlessBackend::Quit() {
    if (Engine::Get().quitRequested) return;
    Engine::Get().SendApplicationQuit();
    Engine::Get().quitRequested = true;
}

bool HeadlessBackend::QuitRequested() const { return Engine::Get().quitRequested; }

bool HeadlessBackend::Render(std::string* error) {
    std::string why;
    if (!offscreen_->Ensure(Screen::width, Screen::height, why)) {
        Log::Error("screenshot: " + why);
        if (error) *error = why;
        return false;
    }
    offscreen_->renderer->RenderScene();
    SDL_RenderFlush(offscreen_->sdl);
    return true;
}

bool HeadlessBackend::Screenshot(const std::string& file, std::string* error) {
    if (!Render(error)) return false;
    std::string why;
    if (IMG_SavePNG(offscreen_->surface, file.c_str()) != 0) {
        why = "cannot write " + file + ": " + IMG_GetError();
        Log::Error("screenshot: " + why);
        if (error) *error = why;
        return false;
    }
    return true;
}

int HeadlessBackend::CachedSpriteTextures() const {
    return offscreen_->renderer ? offscreen_->renderer->SpriteTextureCount() : 0;
}
int HeadlessBackend::CachedTextTextures() const {
    return offscreen_->renderer ? offscreen_->renderer->TextTextureCount() : 0;
}

} // namespace engine
