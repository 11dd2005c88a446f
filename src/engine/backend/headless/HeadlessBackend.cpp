#include "engine/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <span>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/storage/AtomicFile.h"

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

namespace {

// An SDL stream that collects what is written into a string: the PNG is encoded in
// memory first, so that a failing disk can be told apart from a failing encoder.
struct MemoryStream {
    std::string bytes;
    Sint64 at = 0;
};

SDL_RWops* OpenMemoryStream(MemoryStream& m) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &m;
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<MemoryStream*>(c->hidden.unknown.data1)->bytes.size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(c->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? m->at : static_cast<Sint64>(m->bytes.size());
        if (base + offset < 0) return SDL_SetError("seek before the start");
        return m->at = base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* m = static_cast<MemoryStream*>(c->hidden.unknown.data1);
        const size_t len = size * n;
        const size_t end = static_cast<size_t>(m->at) + len;
        if (m->bytes.size() < end) m->bytes.resize(end);
        std::memcpy(m->bytes.data() + m->at, p, len);
        m->at = static_cast<Sint64>(end);
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    return rw;
}

} // namespace

bool HeadlessBackend::Screenshot(const std::string& file, std::string* error) {
    if (!Render(error)) return false;
    auto fail = [&](const std::string& why) {
        Log::Error("screenshot: " + why);
        if (error) *error = why;
        return false;
    };
    // Only a file is replaced: a device, a folder or a link's target is not ours.
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(file, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return fail("cannot write " + file + ": not a regular file");

    MemoryStream png;
    SDL_RWops* rw = OpenMemoryStream(png);
    if (!rw || IMG_SavePNG_RW(offscreen_->surface, rw, 1) != 0 || png.bytes.empty())
        return fail(std::string("cannot encode the picture: ") + IMG_GetError());
    // Written beside the target and renamed over it: a full disk leaves no partial picture.
    std::string why;
    const auto* data = reinterpret_cast<const uint8_t*>(png.bytes.data());
    if (!AtomicFile::Write(file, std::span<const uint8_t>(data, png.bytes.size()), &why))
        return fail(why);
    // The stored records' writer keeps its files private; a picture is for showing.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read, ec);
    return true;
}

int HeadlessBackend::CachedSpriteTextures() const {
    return offscreen_->renderer ? offscreen_->renderer->SpriteTextureCount() : 0;
}
int HeadlessBackend::CachedTextTextures() const {
    return offscreen_->renderer ? offscreen_->renderer->TextTextureCount() : 0;
}

} // namespace engine
