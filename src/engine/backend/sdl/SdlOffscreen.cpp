/*
 * Draws the scene into a memory surface and encodes that surface as PNG. Render makes or reuses
 * the surface, its software renderer and the SdlRenderer on top, then draws; EncodePng reads the
 * same pixels afterwards through an SDL stream that writes into a string. The three objects live
 * and die together in Surface, so a change of size also discards the textures held for the old
 * one.
 */
#include "engine/backend/sdl/SdlOffscreen.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/backend/sdl/SdlRenderer.h"

namespace engine {

namespace {

// An SDL stream that collects what is written into a string.
struct MemoryStream {
    std::string bytes;
    // The next write position; a seek may leave it past the end of bytes.
    Sint64 at = 0;
};

// The stream keeps a pointer to m, so m has to outlive it. Closing frees the stream and leaves the
// collected bytes alone.
SDL_RWops* OpenMemoryStream(MemoryStream& m) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &m;
    rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<MemoryStream*>(c->hidden.unknown.data1)->bytes.size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* m = static_cast<MemoryStream*>(c->hidden.unknown.data1);
        const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? m->at : static_cast<Sint64>(m->bytes.size());
        // SDL_SetError returns -1, which is also how a seek reports failure.
        if (base + offset < 0) return SDL_SetError("seek before the start");
        return m->at = base + offset;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        auto* m = static_cast<MemoryStream*>(c->hidden.unknown.data1);
        const size_t len = size * n;
        const size_t end = static_cast<size_t>(m->at) + len;
        // Grows only when the write passes the end: with 10 bytes held, 3 bytes written at 4
        // overwrite in place. A gap left by a seek is filled with zeros.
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

struct SdlOffscreen::Surface {
    SDL_Surface* pixels = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    ~Surface() { Drop(); }
    void Drop() {
        // The order matters: the SdlRenderer destroys textures belonging to sdl, and sdl draws
        // into pixels, so each goes before what it depends on.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (pixels) SDL_FreeSurface(pixels);
        sdl = nullptr;
        pixels = nullptr;
    }
    // The same size keeps the renderer and its cached textures. On failure everything is dropped,
    // so the next call starts afresh.
    bool Ensure(int w, int h, std::string& error) {
        if (pixels && pixels->w == w && pixels->h == h) return true;
        Drop();
        pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (pixels) sdl = SDL_CreateSoftwareRenderer(pixels);
        if (!sdl) {
            error = std::string("offscreen renderer: ") + SDL_GetError();
            Drop();
            return false;
        }
        renderer = std::make_unique<SdlRenderer>(sdl);
        return true;
    }
};

SdlOffscreen::SdlOffscreen() : surface_(std::make_unique<Surface>()) {}
// Defined here because unique_ptr needs the complete Surface to delete it.
SdlOffscreen::~SdlOffscreen() = default;

bool SdlOffscreen::Render(int w, int h, std::string& error) {
    if (!surface_->Ensure(w, h, error)) return false;
    surface_->renderer->RenderScene();
    // SDL may queue draw commands; without the flush the surface could be read before they have
    // run.
    SDL_RenderFlush(surface_->sdl);
    return true;
}

bool SdlOffscreen::EncodePng(std::string& bytes, std::string& error) const {
    MemoryStream png;
    SDL_RWops* rw = surface_->pixels ? OpenMemoryStream(png) : nullptr;
    // The 1 makes the encoder close the stream, so it is gone before png goes out of scope.
    if (!rw || IMG_SavePNG_RW(surface_->pixels, rw, 1) != 0 || png.bytes.empty()) {
        error = std::string("cannot encode the picture: ") + (surface_->pixels ? IMG_GetError() : "nothing drawn");
        return false;
    }
    bytes = std::move(png.bytes);
    return true;
}

int SdlOffscreen::SpriteTextureCount() const {
    return surface_->renderer ? surface_->renderer->SpriteTextureCount() : 0;
}
int SdlOffscreen::TextTextureCount() const { return surface_->renderer ? surface_->renderer->TextTextureCount() : 0; }

} // namespace engine
