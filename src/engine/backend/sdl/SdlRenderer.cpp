#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL_image.h>

#include "engine/backend/sdl/FontFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/resources/Sprite.h"

namespace engine {
namespace {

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

int OctaveStep(float pixelsPerUnit) {
    return static_cast<int>(std::ceil(std::log2(pixelsPerUnit) * kStepsPerOctave - 1e-3f));
}
float OctaveScale(int step) { return std::exp2(static_cast<float>(step) / kStepsPerOctave); }

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    ttfReady_ = TTF_Init() == 0;  // counted: each init has its quit
    if (!ttfReady_) Log::Error(std::string("text rendering unavailable: ") + TTF_GetError());
}

SdlRenderer::~SdlRenderer() {
    ClearCaches();
    for (FontSlot* slot : {&regular_, &bold_})
        if (slot->font) TTF_CloseFont(slot->font);
    if (ttfReady_) TTF_Quit();
}

void SdlRenderer::SetFontFiles(std::string regular, std::string bold) {
    RegularFont() = std::move(regular);
    BoldFont() = std::move(bold);
}

int SdlRenderer::StepOf(float pixelsPerUnit) const {
    if (software_) return static_cast<int>(std::max(1L, std::lround(pixelsPerUnit * kFineSteps)));
    return OctaveStep(pixelsPerUnit);
}
float SdlRenderer::StepScale(int step) const {
    return software_ ? static_cast<float>(step) / kFineSteps : OctaveScale(step);
}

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
}

void SdlRenderer::BeginFrame(Color clear) {
    ++frame_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, Byte(clear.r), Byte(clear.g), Byte(clear.b), Byte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderer::EndFrame() {
    if (frame_ % 60 == 0 || texts_.size() > kMaxTextTextures) Evict();
}

void SdlRenderer::RenderScene() {
    BeginFrame();
    Engine::Get().Render(*this);
    EndFrame();
}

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
    const Vec2 corners[4] = {{min.x, min.y}, {min.x + size.x, min.y}, {min.x + size.x, min.y + size.y},
                             {min.x, min.y + size.y}};
    // Texture rows run top to bottom; local y runs up.
    const SDL_FPoint uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const SDL_Color c{Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    if (std::fabs(world.b) < 1e-5f && std::fabs(world.c) < 1e-5f) {
        // Upright: a rectangle copy, many times faster than triangles in software.
        const SDL_FPoint p0 = ToPixels(world.Apply(corners[3]));  // local top-left
        const SDL_FPoint p1 = ToPixels(world.Apply(corners[1]));  // local bottom-right
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
        if (tex && std::fabs(dst.w - tex->w) <= std::max(1.0f, 0.01f * tex->w) &&
            std::fabs(dst.h - tex->h) <= std::max(1.0f, 0.01f * tex->h)) {
            // Within a pixel of its texture's size: land on whole pixels, texel for pixel.
            // Crisp, and in software a plain blit rather than a resampling one.
            dst = {std::round(dst.x + (dst.w - tex->w) * 0.5f), std::round(dst.y + (dst.h - tex->h) * 0.5f),
                   static_cast<float>(tex->w), static_cast<float>(tex->h)};
        }
        if (!tex) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        const int flip = (p1.x < p0.x ? SDL_FLIP_HORIZONTAL : 0) | (p1.y < p0.y ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(tex->tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex->tex, c.a);
        SDL_RenderCopyExF(renderer_, tex->tex, nullptr, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {ToPixels(world.Apply(corners[i])), c, uv[i]};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex ? tex->tex : nullptr, v, 4, idx, 6);
}

void SdlRenderer::DrawQuad(const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) {
    if (color.a <= 0) return;
    Geometry(nullptr, world, rectMin, rectSize, color);
}

// --- sprites --------------------------------------------------------------------------

const SdlRenderer::Tex* SdlRenderer::SpriteTexture(const Sprite& sprite, float pixelsPerUnit) {
    SpriteTextures& entry = sprites_[sprite.Id()];
    if (entry.failed) return nullptr;
    const bool svg = sprite.GetFormat() == Sprite::Format::Svg;
    const int step = svg ? StepOf(pixelsPerUnit) : 0;
    if (auto it = entry.steps.find(step); it != entry.steps.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }

    const std::string& bytes = sprite.Bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surf = nullptr;
    if (rw && svg) {
        const float k = StepScale(step);
        const Vec2 size = sprite.Size();
        float w = std::ceil(size.x * k), h = std::ceil(size.y * k);
        const float over = std::max(w, h) / kMaxTexturePixels;
        if (over > 1) {
            w = std::ceil(w / over);
            h = std::ceil(h / over);
        }
        surf = IMG_LoadSizedSVG_RW(rw, std::max(1, static_cast<int>(w)), std::max(1, static_cast<int>(h)));
        SDL_RWclose(rw);
    } else if (rw) {
        surf = IMG_LoadTyped_RW(rw, 1, "PNG");
    }
    if (!surf) {
        Log::Error("sprite " + sprite.Origin() + " cannot be drawn: " + IMG_GetError());
        entry.failed = true;
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    Tex t{tex, surf->w, surf->h, frame_};
    SDL_FreeSurface(surf);
    if (!tex) {
        Log::Error("sprite " + sprite.Origin() + ": no texture: " + SDL_GetError());
        entry.failed = true;
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return &(entry.steps[step] = t);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) {
    if (color.a <= 0) return;
    const float s = PixelScale(world);
    if (!(s > 0) || !std::isfinite(s)) return;
    // Stretched rectangles need as many pixels as their larger stretch asks for.
    const Vec2 native = sprite.Size();
    float stretch = 1;
    if (native.x > 0 && native.y > 0)
        stretch = std::max(std::fabs(rectSize.x) / native.x, std::fabs(rectSize.y) / native.y);
    if (!(stretch > 0)) return;
    if (const Tex* t = SpriteTexture(sprite, s * stretch)) Geometry(t, world, rectMin, rectSize, color);
}

// --- text -------------------------------------------------------------------------------

TTF_Font* SdlRenderer::Font(bool bold, int pixels) {
    if (!ttfReady_ || fontFailed_) return nullptr;
    pixels = std::clamp(pixels, 1, kMaxFontPixels);
    // One open face per weight, resized on demand: animated texts ask for many sizes.
    FontSlot& slot = bold ? bold_ : regular_;
    if (!slot.font) {
        std::string& file = bold ? BoldFont() : RegularFont();
        if (file.empty()) file = FontFiles::Find(bold);
        slot.font = TTF_OpenFont(file.c_str(), pixels);
        if (!slot.font && file != FontFiles::Fallback(bold)) {
            Log::Error("font " + file + " cannot be opened: " + TTF_GetError() + "; using the game's own");
            file = FontFiles::Fallback(bold);
            slot.font = TTF_OpenFont(file.c_str(), pixels);
        }
        if (!slot.font) {
            Log::Error("font " + file + " cannot be opened: " + TTF_GetError() + "; texts are not drawn");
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
    void Include(TTF_Font* f) {
        ascent = std::max(ascent, TTF_FontAscent(f));
        descent = std::max(descent, -TTF_FontDescent(f));
        skip = std::max(skip, TTF_FontLineSkip(f));
    }
};

int Measure(TTF_Font* f, const std::string& s) {
    if (s.empty()) return 0;
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 ? w : 0;
}

int HorizontalPlace(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int VerticalPlace(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

} // namespace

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
                lines.back().Include(f);
                ++i;
                continue;
            }
            size_t j = i;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            size_t k = j;
            while (k < t.size() && t[k] == ' ') ++k;
            const std::string token = t.substr(i, k - i);
            Line* line = &lines.back();
            if (j > i && line->width > 0 && line->width + Measure(f, t.substr(i, j - i)) > wrapPixels) {
                lines.emplace_back();
                line = &lines.back();
            }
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
        line.width = 0;
        for (size_t s = 0; s < line.segments.size(); ++s) {
            std::string text = line.segments[s].text;
            if (s + 1 == line.segments.size())
                while (!text.empty() && text.back() == ' ') text.pop_back();
            line.width += Measure(font(line.segments[s].pixels), text);
        }
        width = std::max(width, line.width);
        height += static_cast<int>(std::lround(line.skip * style.lineSpacing));
    }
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
        int x = place == 0 ? 0 : place == 1 ? (width - line.width) / 2 : width - line.width;
        const int baseline = top + line.ascent;
        for (const Segment& seg : line.segments) {
            TTF_Font* f = font(seg.pixels);
            if (!f) break;
            const int w = Measure(f, seg.text);
            if (seg.text.find_first_not_of(' ') != std::string::npos) {
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, seg.text.c_str(), white)) {
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{x, baseline - TTF_FontAscent(f), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                    SDL_FreeSurface(glyphs);
                }
            }
            x += w;
        }
        top += static_cast<int>(std::lround(line.skip * style.lineSpacing));
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, canvas);
    SDL_FreeSurface(canvas);
    if (!tex) return false;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    out.t = {tex, width, height, frame_};
    out.scale = scale;
    return true;
}

void SdlRenderer::DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& world,
                           Vec2 rectMin, Vec2 rectSize) {
    if (runs.empty() || style.color.a <= 0) return;
    const float raw = PixelScale(world);
    if (!(raw > 0) || !std::isfinite(raw)) return;
    // Exact to 1/64 of a pixel per unit: crisp at rest, few textures while it animates.
    const float scale = std::max(1.0f, std::round(raw * 64)) / 64;
    const float wrapPixels = style.wrap && rectSize.x > 0 ? std::floor(rectSize.x * scale + 0.5f) : 1e9f;

    std::string key;
    key.reserve(64);
    key += std::to_string(static_cast<int>(std::lround(scale * 64)));
    key += style.bold ? 'B' : 'R';
    key += static_cast<char>('0' + HorizontalPlace(style.alignment));
    key += '|' + std::to_string(static_cast<long long>(wrapPixels)) + '|' + std::to_string(style.lineSpacing);
    for (const TextRun& r : runs) {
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

    const Vec2 size{tt.t.w / tt.scale, tt.t.h / tt.scale};
    const int h = HorizontalPlace(style.alignment), v = VerticalPlace(style.alignment);
    Vec2 min;
    min.x = h == 0 ? rectMin.x : h == 1 ? rectMin.x + (rectSize.x - size.x) * 0.5f : rectMin.x + rectSize.x - size.x;
    min.y = v == 0 ? rectMin.y + rectSize.y - size.y : v == 1 ? rectMin.y + (rectSize.y - size.y) * 0.5f : rectMin.y;
    Geometry(&tt.t, world, min, size, style.color);
}

} // namespace engine
