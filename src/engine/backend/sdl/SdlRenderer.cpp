/*
 * Draws the engine's scene through an SDL_Renderer, turning sprites and texts into cached textures
 * at the size they appear on screen. RenderScene walks the scene up to three times: to collect
 * missing sprite pictures, which Prepare rasterises on several threads; with partial redraw on, to
 * record a mark for each draw and find the changed box; and to draw. collecting_ and marking_ tell
 * the draw methods which walk is running, and Geometry is where quads, sprites and texts meet.
 * Cached textures carry the frame they were last used in, which Evict goes by. The walks must
 * issue the same draws in the same order.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/SpriteCache.h"

namespace engine {
namespace {

// Neighbouring steps differ by a factor of 2^(1/8), about 1.09, so a picture is drawn from a
// texture at most some 9% larger than needed.
constexpr int kStepsPerOctave = 8;
constexpr int kMaxTexturePixels = 4096;  // one side; bigger pictures are drawn softer
constexpr int kMaxFontPixels = 512;
constexpr int kKeepFrames = 300;  // about five seconds at 60 frames a second
constexpr size_t kMaxTextTextures = 2048;

// Empty until the first text asks: then fontconfig, or the fallback in the assets.
std::string& RegularFont() {
    static std::string p;
    return p;
}
std::string& BoldFont() {
    static std::string p;
    return p;
}

// Pixels per design unit along the larger axis of the matrix. A card turning about its
// vertical axis keeps its height, so it keeps its texture through the turn.
float PixelScale(const Affine& m) {
    // With a = 0.2, d = 1 and no skew the larger axis is still 1, the same answer as with a = 1.
    const float sx = std::hypot(m.a, m.b);
    const float sy = std::hypot(m.c, m.d);
    return std::max(sx, sy) / Screen::DesignRatio();
}

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Design point to SDL's pixel space (origin top-left, y down).
SDL_FPoint ToPixels(Vec2 design) {
    const Vec2 p = Screen::DesignToPixels(design);
    return {p.x, static_cast<float>(Screen::height) - p.y};
}

constexpr float kFineSteps = 64;  // per pixel per unit: exact to the eye, stable under jitter

// Rounds up, so a texture is shrunk rather than enlarged: 3 pixels per unit gives 12.68, hence
// step 13, a scale of about 3.08. The small subtraction absorbs float noise: 2.0001 would
// otherwise pass step 8 and ask for a second texture at step 9.
int OctaveStep(float pixelsPerUnit) {
    return static_cast<int>(std::ceil(std::log2(pixelsPerUnit) * kStepsPerOctave - 1e-3f));
}
float OctaveScale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

} // namespace

// The SDL renderer is borrowed: the destructor frees textures made from it but not the renderer
// itself, so it has to outlive this object.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    ttfReady_ = TTF_Init() == 0;  // counted: each init has its quit
    if (!ttfReady_) Log::Error(std::string("text rendering unavailable: ") + TTF_GetError());
}

SdlRenderer::~SdlRenderer() {
    ClearCaches();
    // Fonts are closed while SDL_ttf is still up, hence before TTF_Quit.
    for (FontSlot* slot : {&regular_, &bold_})
        if (slot->font) TTF_CloseFont(slot->font);
    if (ttfReady_) TTF_Quit();
}

// The names are shared by all renderers, and a face that is already open keeps its file. An empty
// name makes Font look one up.
void SdlRenderer::SetFontFiles(std::string regular, std::string bold) {
    RegularFont() = std::move(regular);
    BoldFont() = std::move(bold);
}

// Turns a scale into the integer that keys the texture cache, and StepScale turns it back; change
// the two together. In software 1.5 becomes step 96 and returns as exactly 1.5. Otherwise steps
// are eighths of an octave and may be negative: 0.5 is step -8.
int SdlRenderer::StepOf(float pixelsPerUnit) const {
    if (software_) return static_cast<int>(std::max(1L, std::lround(pixelsPerUnit * kFineSteps)));
    return OctaveStep(pixelsPerUnit);
}
float SdlRenderer::StepScale(int step) const {
    return software_ ? static_cast<float>(step) / kFineSteps : OctaveScale(step);
}

// A sprite held at three sizes counts three times.
int SdlRenderer::SpriteTextureCount() const {
    int n = 0;
    for (const auto& [id, s] : sprites_) n += static_cast<int>(s.steps.size());
    return n;
}

void SdlRenderer::ClearCaches() {
    for (auto& [id, s] : sprites_)
        for (auto& [step, t] : s.steps) SDL_DestroyTexture(t.tex);
    sprites_.clear();
    for (auto& [key, t] : texts_) SDL_DestroyTexture(t.t.tex);
    texts_.clear();
    // With no marks to compare against, the next partial frame is drawn whole.
    drawn_.clear();
}

void SdlRenderer::SetPartialRedraw(bool on) {
    partial_ = on;
    // Marks from before the switch may not describe what the output now shows, so the next frame
    // starts without them.
    drawn_.clear();
}

void SdlRenderer::BeginFrame(Color clear) {
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    clear_ = clear;
    // The clear waits for the first draw, which may make it needless; ClearUnlessCovered settles
    // it.
    clearPending_ = true;
}

// Has to run before a frame's first pixels are written, since a later clear would wipe them.
// Geometry calls it ahead of each draw, and only the first call in a frame has an effect.
void SdlRenderer::ClearUnlessCovered(const SDL_FRect* cover, bool opaque) {
    if (!clearPending_) return;
    clearPending_ = false;
    // A full-screen background drawn first hides the clear: a whole screen of writes saved.
    if (opaque && cover && cover->x <= 0 && cover->y <= 0 && cover->x + cover->w >= Screen::width &&
        cover->y + cover->h >= Screen::height)
        return;
    SDL_SetRenderDrawColor(renderer_, Byte(clear_.r), Byte(clear_.g), Byte(clear_.b), Byte(clear_.a));
    if (!clipped_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // A clear ignores the clip: the clipped box alone is filled.
    const SDL_Rect r{clip_.x, clip_.y, clip_.w, clip_.h};
    // Without blending the clear colour replaces the old pixels even when its alpha is below 1;
    // with blending the last frame would show through.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::EndFrame() {
    // If nothing was drawn the clear is still pending, and the last frame would stay on screen.
    ClearUnlessCovered(nullptr, false);
    if (frame_ % 60 == 0 || texts_.size() > kMaxTextTextures) Evict();
}

void SdlRenderer::RenderScene() {
    // Comes first because marks contain texture serials: textures made here already have theirs
    // when the marking walk reads them.
    Prepare();
    bool whole = true;
    Box box{0, 0, Screen::width, Screen::height};
    if (partial_) {
        marks_.clear();
        marking_ = &marks_;
        Engine::Get().Render(*this);
        marking_ = nullptr;
        box = Damage(whole);
        // This walk's marks become what the next frame is compared with; the old ones are cleared
        // at the start of the next marking walk.
        drawn_.swap(marks_);
        drawnWidth_ = Screen::width;
        drawnHeight_ = Screen::height;
        // Nothing differs: the output keeps the last frame as it is.
        if (!whole && (box.w <= 0 || box.h <= 0)) {
            lastDrawn_ = {};
            return;
        }
    }
    lastDrawn_ = box;
    BeginFrame();
    if (!whole) {
        clipped_ = true;
        clip_ = box;
        const SDL_Rect r{box.x, box.y, box.w, box.h};
        // The scene is still walked in full; the clip keeps writes inside the changed box, so what
        // lies around it survives from the last frame.
        SDL_RenderSetClipRect(renderer_, &r);
    }
    Engine::Get().Render(*this);
    EndFrame();
    if (clipped_) {
        clipped_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
}

// Compares this walk's marks with the last frame's, index by index, and returns the box around the
// differences. An empty box with whole set to false means that nothing visible changed.
SdlRenderer::Box SdlRenderer::Damage(bool& whole) const {
    whole = true;
    const Box all{0, 0, Screen::width, Screen::height};
    // Another size, another order or number of draws: the whole frame.
    if (drawn_.empty() || drawnWidth_ != Screen::width || drawnHeight_ != Screen::height ||
        drawn_.size() != marks_.size())
        return all;
    int x0 = Screen::width, y0 = Screen::height, x1 = 0, y1 = 0;
    auto add = [&](const Box& b) {
        x0 = std::min(x0, b.x);
        y0 = std::min(y0, b.y);
        x1 = std::max(x1, b.x + b.w);
        y1 = std::max(y1, b.y + b.h);
    };
    for (size_t i = 0; i < marks_.size(); ++i) {
        if (marks_[i].key == drawn_[i].key) continue;
        // Both places count: the old one must be repainted where the item left it, the new one
        // where it arrived. A quad that moves from x 10-20 to 30-40 damages 10-40.
        add(drawn_[i].box);
        add(marks_[i].box);
    }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, Screen::width);
    y1 = std::min(y1, Screen::height);
    whole = false;
    // Also reached when the changes lie wholly off screen.
    if (x1 <= x0 || y1 <= y0) return {};
    const Box box{x0, y0, x1 - x0, y1 - y0};
    // Most of the screen: clipping saves nothing.
    if (static_cast<long long>(box.w) * box.h * 2 > static_cast<long long>(Screen::width) * Screen::height) {
        // On a 1280 x 720 screen a box of 800 x 600 doubles to 960000, more than the 921600 pixels
        // of the screen, so the whole frame is drawn.
        whole = true;
        return all;
    }
    return box;
}

// Destroys textures not used for more than kKeepFrames frames. Pointers to cached textures must
// not be held across this call; EndFrame makes it after the drawing is done.
void SdlRenderer::Evict() {
    const int before = frame_ - kKeepFrames;
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        auto& steps = it->second.steps;
        for (auto s = steps.begin(); s != steps.end();) {
            if (s->second.lastUsed < before) {
                SDL_DestroyTexture(s->second.tex);
                s = steps.erase(s);
            } else {
                ++s;
            }
        }
        // A failed sprite keeps its empty entry: the flag in it stops SpriteTexture from trying
        // again and logging the same error each frame.
        it = steps.empty() && !it->second.failed ? sprites_.erase(it) : std::next(it);
    }
    // Texts churn while they animate; keep only the recent ones, and never too many.
    const int textBefore = texts_.size() > kMaxTextTextures ? frame_ - 1 : before;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.t.lastUsed < textBefore) {
            SDL_DestroyTexture(it->second.t.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- geometry -----------------------------------------------------------------------

void SdlRenderer::Geometry(const Tex* tex, const Affine& world, Vec2 min, Vec2 size, Color color) {
    // In local space: bottom-left, bottom-right, top-right, top-left. The texture coordinates and
    // the triangle indices below rely on this order.
    const Vec2 corners[4] = {{min.x, min.y}, {min.x + size.x, min.y}, {min.x + size.x, min.y + size.y},
                             {min.x, min.y + size.y}};
    if (marking_) {
        // FNV-1a over what decides the pixels: the texture, where it lands, its colour.
        std::uint64_t h = 1469598103934665603ull;
        auto bytes = [&h](const void* p, size_t n) {
            for (size_t i = 0; i < n; ++i) {
                h ^= static_cast<const unsigned char*>(p)[i];
                h *= 1099511628211ull;
            }
        };
        // A serial rather than the pointer: a new texture can be given the address of an evicted
        // one, and the change would go unseen. Plain quads use 0.
        const std::uint64_t serial = tex ? tex->serial : 0;
        const float f[14] = {world.a, world.b, world.c, world.d, world.tx, world.ty, min.x,
                             min.y,   size.x,  size.y,  color.r, color.g, color.b,  color.a};
        bytes(&serial, sizeof serial);
        bytes(f, sizeof f);
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const Vec2& corner : corners) {
            const SDL_FPoint p = ToPixels(world.Apply(corner));
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // Two pixels of margin: snapping to whole pixels and smoothed edges reach past the corners.
        auto px = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
        const int bx = px(std::floor(x0)) - 2, by = px(std::floor(y0)) - 2;
        // Corners from x 10.3 to 20.6 give a left edge of 10 - 2 = 8 and a right edge of 21 + 2 =
        // 23, hence a width of 15.
        marking_->push_back({h, {bx, by, px(std::ceil(x1)) + 2 - bx, px(std::ceil(y1)) + 2 - by}});
        return;
    }
    // Texture rows run top to bottom; local y runs up.
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    if (std::fabs(world.b) < 1e-5f && std::fabs(world.c) < 1e-5f) {
        // Upright: a rectangle copy, many times faster than triangles in software.
        const SDL_FPoint p0 = ToPixels(world.Apply(corners[3]));  // local top-left
        const SDL_FPoint p1 = ToPixels(world.Apply(corners[1]));  // local bottom-right
        // Mirrored matrices swap the corners, so position and size are taken without regard to
        // direction; the flip flags below bring the mirroring back.
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        // The tolerance is one pixel or 1% of the side, whichever is larger: 3 pixels for a side
        // of 300. The difference is shared between both edges, so a 302 pixel target at x 10
        // becomes 300 pixels at x 11.
        if (tex && std::fabs(dst.w - tex->w) <= std::max(1.0f, 0.01f * tex->w) &&
            std::fabs(dst.h - tex->h) <= std::max(1.0f, 0.01f * tex->h)) {
            // Within a pixel of its texture's size: land on whole pixels, texel for pixel.
            // Crisp, and in software a plain blit rather than a resampling one.
            dst = {std::round(dst.x + (dst.w - tex->w) * 0.5f), std::round(dst.y + (dst.h - tex->h) * 0.5f),
                   static_cast<float>(tex->w), static_cast<float>(tex->h)};
        }
        // Uses the snapped rectangle, the one really drawn, to decide whether the clear can be
        // skipped. A translucent tint rules that out even for an opaque texture.
        ClearUnlessCovered(&dst, tex ? tex->opaque && c.a == 255 : c.a == 255);
        if (!tex) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        // p0 is the local top-left corner; if it lands right of p1, or below it, the picture is
        // mirrored on that axis.
        const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
        // Colour, alpha and blend mode stay on the texture between draws, so they are set again
        // each time.
        SDL_SetTextureColorMod(tex->tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex->tex, c.a);
        // An opaque picture at full alpha covers what is below: a copy, not a blend.
        SDL_SetTextureBlendMode(tex->tex, tex->opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Without a flip, the plain copy: in software it is one blit, the Ex path clones first.
        if (flip == 0) SDL_RenderCopyF(renderer_, tex->tex, nullptr, &dst);
        else SDL_RenderCopyExF(renderer_, tex->tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // A turned quad is not tested for covering the screen, so the pending clear is carried out
    // here.
    ClearUnlessCovered(nullptr, false);
    if (tex) SDL_SetTextureBlendMode(tex->tex, SDL_BLENDMODE_BLEND);  // turned edges are soft
    SDL_Vertex v[4];
    // The tint travels in the vertices here, not in the texture's colour and alpha modulation.
    for (int i = 0; i < 4; ++i) v[i] = {ToPixels(world.Apply(corners[i])), c, uv[i]};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex ? tex->tex : nullptr, v, 4, idx, 6);
}

void SdlRenderer::DrawQuad(const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) {
    // The collecting walk looks for missing sprite pictures only, so plain quads have nothing to
    // add to it.
    if (color.a <= 0 || collecting_) return;
    Geometry(nullptr, world, rectMin, rectSize, color);
}

// --- sprites --------------------------------------------------------------------------

namespace {

// Thread-safe: SDL_image's decoders keep no shared state between calls, and SDL's pixel
// formats are shared under a lock.
SDL_Surface* Rasterise(const Sprite& sprite, float scale) {
    // The stream reads these bytes in place, so the sprite must stay alive and unchanged during
    // the call. The caller owns the returned surface; null means the picture could not be made.
    const std::string& bytes = sprite.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* surf = nullptr;
    if (sprite.GetFormat() == Sprite::Format::Svg) {
        const Vec2 size = sprite.Size();
        float w = std::ceil(size.x * scale), h = std::ceil(size.y * scale);
        // Both sides shrink by the same factor, which keeps the proportions: 5000 x 2500 has a
        // factor of 1.2207 and becomes 4096 x 2048.
        const float over = std::max(w, h) / kMaxTexturePixels;
        if (over > 1) {
            w = std::ceil(w / over);
            h = std::ceil(h / over);
        }
        const int iw = std::max(1, static_cast<int>(w)), ih = std::max(1, static_cast<int>(h));
        // Small pictures skip the cache. The product fits an int because both sides were limited
        // above.
        const bool cached = SpriteCache::Enabled() && iw * ih >= SpriteCache::kMinPixels;
        const std::uint64_t key = cached ? SpriteCache::KeyOf(bytes) : 0;
        if (cached) {
            if (auto px = SpriteCache::Load(key, iw, ih)) {
                surf = SDL_CreateRGBSurfaceWithFormat(0, iw, ih, 32, px->format);
                if (surf && surf->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surf)) {
                    // Copied row by row because the surface's pitch may be wider than iw * 4
                    // bytes, while the cached rows are packed.
                    for (int y = 0; y < ih; ++y)
                        std::memcpy(static_cast<Uint8*>(surf->pixels) + static_cast<size_t>(y) * surf->pitch,
                                    px->bytes.data() + static_cast<size_t>(y) * iw * 4, static_cast<size_t>(iw) * 4);
                    SDL_RWclose(rw);
                    return surf;
                }
                // A surface of an unsuitable kind is given up and the drawing is rasterised as if
                // the cache had missed.
                if (surf) SDL_FreeSurface(surf);
                surf = nullptr;
            }
        }
        surf = IMG_LoadSizedSVG_RW(rw, iw, ih);
        if (surf && surf->format->format != SDL_PIXELFORMAT_ARGB8888) {
            // If the conversion fails the unconverted surface is kept; it can still be uploaded.
            if (SDL_Surface* native = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0)) {
                SDL_FreeSurface(surf);
                surf = native;
            }
        }
        // Stored only at the exact size asked for, since a later Load looks the picture up by that
        // size.
        if (cached && surf && surf->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surf) && surf->w == iw && surf->h == ih)
            SpriteCache::Store(key, iw, ih, surf->format->format, static_cast<const std::uint8_t*>(surf->pixels),
                               surf->pitch);
    } else {
        // PNG pictures ignore scale and come out at their own size, which is why SpriteStep gives
        // them a single step.
        surf = IMG_LoadTyped_RW(rw, 0, "PNG");
    }
    SDL_RWclose(rw);
    return surf;
}

// Rasterised, in the renderers' own pixel format: the conversion happens on the worker
// (and once, before the cache keeps it) rather than on the main thread at upload.
SDL_Surface* RasteriseNative(const Sprite& sprite, float scale) {
    // Takes over the surface and hands back one for the caller to free, the original if it needed
    // no conversion or could not be converted.
    SDL_Surface* surf = Rasterise(sprite, scale);
    if (!surf || surf->format->format == SDL_PIXELFORMAT_ARGB8888) return surf;
    SDL_Surface* native = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!native) return surf;
    SDL_FreeSurface(surf);
    return native;
}

// True only if no pixel lets the background through. Where the pixels cannot be read directly the
// answer is false, which costs a blend but does not change the picture.
bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & mask) != mask) return false;
    }
    return true;
}

} // namespace

int SdlRenderer::SpriteStep(const Sprite& sprite, float pixelsPerUnit) const {
    // Step 0 for all sizes of a PNG, so it has one texture however large it is drawn.
    return sprite.GetFormat() == Sprite::Format::Svg ? StepOf(pixelsPerUnit) : 0;
}

// Takes ownership of surf and frees it on success and failure alike. A failure marks the sprite,
// so later draws skip it without another attempt.
bool SdlRenderer::MakeSpriteTexture(const Sprite& sprite, int step, SDL_Surface* surf) {
    SpriteTextures& entry = sprites_[sprite.Id()];
    if (!surf) {
        Log::Error("sprite " + sprite.Origin() + " cannot be drawn: " + IMG_GetError());
        entry.failed = true;
        return false;
    }
    // Read before the surface is freed; Geometry needs the answer to choose copying over blending.
    const bool opaque = Opaque(surf);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    Tex t{tex, surf->w, surf->h, frame_, opaque, ++serial_};
    SDL_FreeSurface(surf);
    if (!tex) {
        Log::Error("sprite " + sprite.Origin() + ": no texture: " + SDL_GetError());
        entry.failed = true;
        return false;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    entry.steps[step] = t;
    return true;
}

// Null means there is nothing to draw now: the sprite failed, or the collecting walk has just
// queued it. Otherwise the texture is found or made on the spot, and its last use updated so Evict
// spares it.
const SdlRenderer::Tex* SdlRenderer::SpriteTexture(const Sprite& sprite, float pixelsPerUnit) {
    SpriteTextures& entry = sprites_[sprite.Id()];
    if (entry.failed) return nullptr;
    const int step = SpriteStep(sprite, pixelsPerUnit);
    if (auto it = entry.steps.find(step); it != entry.steps.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (collecting_) {
        // The list holds a plain pointer to the sprite, so sprites have to stay alive until
        // Prepare returns.
        collecting_->push_back({&sprite, step});
        return nullptr;
    }
    if (!MakeSpriteTexture(sprite, step, RasteriseNative(sprite, StepScale(step)))) return nullptr;
    return &sprites_[sprite.Id()].steps[step];
}

// Walks the scene without drawing to list the pictures it lacks, rasterises them in parallel and
// then uploads them. The slow part is the rasterising, and it needs no renderer.
void SdlRenderer::Prepare() {
    std::vector<Missing> missing;
    collecting_ = &missing;
    Engine::Get().Render(*this);
    collecting_ = nullptr;
    // The same sprite at the same step may be drawn several times.
    std::sort(missing.begin(), missing.end(), [](const Missing& a, const Missing& b) {
        return a.sprite->Id() != b.sprite->Id() ? a.sprite->Id() < b.sprite->Id() : a.step < b.step;
    });
    missing.erase(std::unique(missing.begin(), missing.end(),
                              [](const Missing& a, const Missing& b) {
                                  return a.sprite->Id() == b.sprite->Id() && a.step == b.step;
                              }),
                  missing.end());
    if (missing.size() < 2) return;  // one picture: drawing makes it, no threads needed
    std::vector<SDL_Surface*> made(missing.size(), nullptr);
    // Hands out the indices: next++ gives each thread a different picture, and each result goes
    // into its own slot of made, so no lock is needed.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i; (i = next++) < missing.size();)
            made[i] = RasteriseNative(*missing[i].sprite, StepScale(missing[i].step));
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The calling thread works too, hence the two minus ones: 5 pictures on 4 cores start min(4,
    // 3, 7) = 3 helpers. With one core, or an unknown number, there are none and the caller does
    // it all.
    const size_t helpers = std::min<size_t>({missing.size() - 1, cores - 1, 7});
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (auto& t : threads) t.join();
    // Textures are created here, after the joins, because an SDL renderer is to be used from one
    // thread. Pictures that came out null are marked as failed.
    for (size_t i = 0; i < missing.size(); ++i) MakeSpriteTexture(*missing[i].sprite, missing[i].step, made[i]);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) {
    if (color.a <= 0) return;
    const float s = PixelScale(world);
    // Written as a negation so that NaN is refused along with zero.
    if (!(s > 0) || !std::isfinite(s)) return;
    // Stretched rectangles need as many pixels as their larger stretch asks for.
    const Vec2 native = sprite.Size();
    float stretch = 1;
    if (native.x > 0 && native.y > 0)
        stretch = std::max(std::fabs(rectSize.x) / native.x, std::fabs(rectSize.y) / native.y);
    if (!(stretch > 0)) return;
    const Tex* t = SpriteTexture(sprite, s * stretch);
    // The collecting walk stops here even when the texture exists, as it must not draw.
    if (t && !collecting_) Geometry(t, world, rectMin, rectSize, color);
}

// --- text -------------------------------------------------------------------------------

TTF_Font* SdlRenderer::Font(bool bold, int pixels) {
    if (!ttfReady_ || fontFailed_) return nullptr;
    pixels = std::clamp(pixels, 1, kMaxFontPixels);
    // One open face per weight, resized on demand: animated texts ask for many sizes.
    FontSlot& slot = bold ? bold_ : regular_;
    if (!slot.font) {
        std::string& file = bold ? BoldFont() : RegularFont();
        // The file found is remembered for all renderers, so the search runs once per weight
        // unless the name is emptied again.
        if (file.empty()) file = FontFiles::Find(bold);
        slot.font = TTF_OpenFont(file.c_str(), pixels);
        if (!slot.font && file != FontFiles::Fallback(bold)) {
            Log::Error("font " + file + " cannot be opened: " + TTF_GetError() + "; using the game's own");
            file = FontFiles::Fallback(bold);
            slot.font = TTF_OpenFont(file.c_str(), pixels);
        }
        if (!slot.font) {
            Log::Error("font " + file + " cannot be opened: " + TTF_GetError() + "; texts are not drawn");
            // One failure, of either weight, turns text off in this renderer, so the open is not
            // retried and logged for each text.
            fontFailed_ = true;
            return nullptr;
        }
        slot.pixels = pixels;
    } else if (slot.pixels != pixels) {
        if (TTF_SetFontSize(slot.font, pixels) != 0) return nullptr;
        slot.pixels = pixels;
    }
    return slot.font;
}

namespace {

struct Segment {
    int pixels;  // font size
    std::string text;
};
struct Line {
    std::vector<Segment> segments;
    int width = 0;  // pixels, trailing spaces left out
    int ascent = 0, descent = 0, skip = 0;
    // Sizes may be mixed on a line; the tallest ascent, deepest descent and largest skip decide
    // its room.
    void Include(TTF_Font* f) {
        ascent = std::max(ascent, TTF_FontAscent(f));
        // SDL_ttf gives the descent as a negative number below the baseline; here it is kept
        // positive.
        descent = std::max(descent, -TTF_FontDescent(f));
        skip = std::max(skip, TTF_FontLineSkip(f));
    }
};

int Measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : 0;
}

// The anchors are numbered in rows of three: 5 is right (5 % 3 = 2) and middle (5 / 3 = 1).
int HorizontalPlace(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalPlace(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

} // namespace

// Breaks the runs into lines, measures them, and draws the glyphs in white on one canvas that
// becomes the texture. Returns false, with out untouched, when there is no word to draw or when a
// font, the canvas or the texture cannot be had. DrawText does not cache a false result.
bool SdlRenderer::MakeText(const std::vector<TextRun>& runs, const TextStyle& style, float scale, float wrapPixels,
                           TextTex& out) {
    auto font = [&](int px) { return Font(style.bold, px); };
    std::vector<Line> lines(1);
    bool any = false;
    for (const TextRun& run : runs) {
        const int px = std::clamp(static_cast<int>(std::lround(run.size * scale)), 1, kMaxFontPixels);
        TTF_Font* f = font(px);
        if (!f) return false;
        if (lines.back().segments.empty()) lines.back().Include(f);
        const std::string& t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                lines.emplace_back();
                // Gives the new line the current font's height, so a blank line between two
                // newlines still takes up room.
                lines.back().Include(f);
                ++i;
                continue;
            }
            size_t j = i;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            size_t k = j;
            while (k < t.size() && t[k] == ' ') ++k;
            // A token is a word with the spaces after it: in "to  be" the first has i = 0, j = 2,
            // k = 4. Leading spaces form a token without a word.
            const std::string token = t.substr(i, k - i);
            Line* line = &lines.back();
            // The word is measured without its spaces, which may hang over the edge. At width 90
            // and limit 100 a word of 20 moves to a new line. A line with no width yet takes the
            // word whatever its length, so an overlong word overflows instead of leaving a blank
            // line.
            if (j > i && line->width > 0 && line->width + Measure(f, t.substr(i, j - i)) > wrapPixels) {
                lines.emplace_back();
                line = &lines.back();
            }
            // Neighbouring tokens of one size are joined, so they are measured and drawn as a
            // single string.
            if (!line->segments.empty() && line->segments.back().pixels == px) line->segments.back().text += token;
            else line->segments.push_back({px, token});
            line->Include(f);
            line->width += Measure(f, token);
            any = any || j > i;
            i = k;
        }
    }
    if (!any) return false;

    // Exact widths of what will be drawn, trailing spaces of a line left out.
    int width = 1, height = 0;
    for (Line& line : lines) {
        // The widths summed while wrapping included spaces at line ends and were added token by
        // token, so they are taken afresh for alignment.
        line.width = 0;
        for (size_t s = 0; s < line.segments.size(); ++s) {
            std::string text = line.segments[s].text;
            // Spaces are dropped from the last segment only; between segments they separate words.
            if (s + 1 == line.segments.size())
                while (!text.empty() && text.back() == ' ') text.pop_back();
            line.width += Measure(font(line.segments[s].pixels), text);
        }
        width = std::max(width, line.width);
        height += static_cast<int>(std::lround(line.skip * style.lineSpacing));
    }
    // With a single line and a small line spacing the height summed above could be less than the
    // glyphs need.
    height = std::max(height, lines.back().ascent + lines.back().descent);
    width = std::min(width, kMaxTexturePixels);
    height = std::clamp(height, 1, kMaxTexturePixels);

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return false;
    // Transparent white: blending white glyphs over it leaves their edges white.
    SDL_FillRect(canvas, nullptr, SDL_MapRGBA(canvas->format, 255, 255, 255, 0));
    const SDL_Color white{255, 255, 255, 255};
    int top = 0;
    for (const Line& line : lines) {
        const int place = HorizontalPlace(style.alignment);
        // In a 200 pixel canvas a centred line of 150 starts at (200 - 150) / 2 = 25.
        int x = place == 0 ? 0 : place == 1 ? (width - line.width) / 2 : width - line.width;
        const int baseline = top + line.ascent;
        for (const Segment& seg : line.segments) {
            // Asked for again because measuring another segment may have left the shared face at a
            // different size.
            TTF_Font* f = font(seg.pixels);
            if (!f) break;
            const int w = Measure(f, seg.text);
            if (seg.text.find_first_not_of(' ') != std::string::npos) {
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, seg.text.c_str(), white)) {
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    // Segments share the line's baseline, not its top: next to an ascent of 40, a
                    // segment with ascent 20 starts 20 pixels lower.
                    SDL_Rect at{x, baseline - TTF_FontAscent(f), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                    SDL_FreeSurface(glyphs);
                }
            }
            // Advances past segments of spaces as well, though nothing is rendered for them.
            x += w;
        }
        top += static_cast<int>(std::lround(line.skip * style.lineSpacing));
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    if (!tex) return false;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    // Marked as not opaque, since the canvas is transparent around the glyphs; Geometry will blend
    // it and keep the clear.
    out.t = {tex, width, height, frame_, false, ++serial_};
    out.scale = scale;
    return true;
}

// Finds or makes the texture for the laid-out text, then places it in the rectangle by its anchor.
// The collecting walk skips texts, so they are made on the calling thread by the first walk that
// needs them.
void SdlRenderer::DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& world,
                           Vec2 rectMin, Vec2 rectSize) {
    if (runs.empty() || style.color.a <= 0 || collecting_) return;
    const float raw = PixelScale(world);
    if (!(raw > 0) || !std::isfinite(raw)) return;
    // Exact to 1/64 of a pixel per unit: crisp at rest, few textures while it animates.
    const float scale = std::max(1.0f, std::round(raw * 64)) / 64;
    // 1e9 stands for no wrapping: no line gets that wide.
    const float wrapPixels = style.wrap && rectSize.x > 0 ? std::floor(rectSize.x * scale + 0.5f) : 1e9f;

    // Holds what shapes the pixels: scale, weight, horizontal alignment, wrap width, spacing,
    // sizes and text. Colour and vertical place are left out because they are applied when
    // drawing, so a fading text keeps its texture. Anything new that alters MakeText's result has
    // to be added here.
    std::string key;
    key.reserve(64);
    key += std::to_string(static_cast<int>(std::lround(scale * 64)));
    key += style.bold ? 'B' : 'R';
    key += static_cast<char>('0' + HorizontalPlace(style.alignment));
    key += '|' + std::to_string(static_cast<long long>(wrapPixels)) + '|' + std::to_string(style.lineSpacing);
    for (const TextRun& r : runs) {
        // The separators keep run boundaries in the key: "ab" followed by "c" differs from "a"
        // followed by "bc".
        key += '\x1e';
        key += std::to_string(r.size);
        key += '\x1f';
        key += r.text;
    }

    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTex made;
        if (!MakeText(runs, style, scale, wrapPixels, made)) return;
        it = texts_.emplace(std::move(key), made).first;
    }
    TextTex& tt = it->second;
    tt.t.lastUsed = frame_;

    // Back from pixels to design units: a texture 300 wide made at scale 1.5 covers 200 units.
    const Vec2 size{tt.t.w / tt.scale, tt.t.h / tt.scale};
    const int h = HorizontalPlace(style.alignment), v = VerticalPlace(style.alignment);
    Vec2 min;
    min.x = h == 0 ? rectMin.x : h == 1 ? rectMin.x + (rectSize.x - size.x) * 0.5f : rectMin.x + rectSize.x - size.x;
    // Local y runs up, so upper text is placed from the top edge: in a rectangle from 0 to 100,
    // text 30 high starts at 70 for upper, 35 for middle and 0 for lower. Text larger than the
    // rectangle sticks out instead of shrinking.
    min.y = v == 0 ? rectMin.y + rectSize.y - size.y : v == 1 ? rectMin.y + (rectSize.y - size.y) * 0.5f : rectMin.y;
    // The white glyphs take the style's colour here.
    Geometry(&tt.t, world, min, size, style.color);
}

} // namespace engine
