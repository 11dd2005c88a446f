#pragma once
// Draws the scene on an SDL_Renderer: a window's or an offscreen software one.
//
// Sprites: SVGs are rasterised at the pixel scale they are drawn at, on first use, and
// those a frame needs are rasterised side by side on worker threads before it draws
// (the first frame needs dozens). They are kept per sprite
// and per scale step: on a GPU the step is 2^(1/8) rounded up (the GPU resamples
// smoothly); in software it is exact to 1/64 pixel per unit, so that an upright sprite
// is a plain 1:1 blit. PNGs are loaded once at their own size. A window resize simply
// asks for new steps; textures unused for a few seconds are dropped. Upright pictures
// within a pixel of their texture's size are drawn on whole pixels; pictures without a
// single transparent pixel are copied rather than blended when drawn at full alpha.
// Text: each distinct block (runs, style, pixel scale, wrap width) is rasterised once
// in white at the exact pixel scale and tinted when drawn, so a colour change costs
// nothing and a text change makes a new texture.
//
// Pixels follow Screen::width/height; the SDL renderer's output must have that size.
//
// Partial redraw (off unless asked for, and only where the output keeps its pixels
// between presents, as a browser canvas asked to preserve them): each frame first notes
// every draw with its pixel bounds, and when the draws differ from the last frame's only
// in a few places, the frame is drawn clipped to the box around those places (old and
// new bounds both): a clock's second redraws the clock, not the table under it.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/ui/RenderContext.h"

// SDL stays out of the headers: only the backend's own sources include it.
struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class SdlRenderer : public RenderContext {
public:
    // The renderer is borrowed; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to black and draws every active node (Engine::Render), then ends the frame.
    void RenderScene();
    void BeginFrame(Color clear = Color::Black());
    void EndFrame();
    // Drops every texture (the device lost them, or tests).
    void ClearCaches();
    // See the note above; the next frame is drawn whole.
    void SetPartialRedraw(bool on);
    // The next frame is drawn whole (the output lost its pixels, or changed size).
    void RedrawAll() { drawn_.clear(); }
    // The pixels the last frame drew (the whole screen unless it was partial; tests).
    struct Box { int x = 0, y = 0, w = 0, h = 0; };
    Box LastDrawn() const { return lastDrawn_; }

    // Where fonts come from (default: DejaVu Sans and DejaVu Sans Bold through fontconfig,
    // else the game's fallback; see FontFiles).
    static void SetFontFiles(std::string regular, std::string bold);

    // Cache figures, for tests and the diagnostics overlay.
    int SpriteTextureCount() const;
    int TextTextureCount() const { return static_cast<int>(texts_.size()); }
    bool IsSoftware() const { return software_; }

    void DrawSprite(const Sprite& sprite, const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) override;
    void DrawQuad(const Affine& world, Vec2 rectMin, Vec2 rectSize, Color color) override;
    void DrawText(const std::vector<TextRun>& runs, const TextStyle& style, const Affine& world, Vec2 rectMin,
                  Vec2 rectSize) override;

private:
    struct Tex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int lastUsed = 0;
        bool opaque = false;  // every pixel has full alpha
        std::uint64_t serial = 0;  // never reused, unlike the texture's address
    };
    struct SpriteTextures {
        std::map<int, Tex> steps;  // scale step -> texture (PNG: step 0 only)
        bool failed = false;       // logged once; not tried again
    };
    struct TextTex {
        Tex t;
        float scale = 1;  // pixels per design unit it was made for
    };

    const Tex* SpriteTexture(const Sprite& sprite, float pixelsPerUnit);
    // The texture step a sprite drawn at that scale uses (0 for PNGs).
    int SpriteStep(const Sprite& sprite, float pixelsPerUnit) const;
    bool MakeSpriteTexture(const Sprite& sprite, int step, SDL_Surface* surf);
    // Rasterises, in parallel, the sprites the scene is about to draw that have no texture yet.
    void Prepare();
    TTF_Font* Font(bool bold, int pixels);
    bool MakeText(const std::vector<TextRun>& runs, const TextStyle& style, float scale, float wrapPixels,
                  TextTex& out);
    // The frame's clear, done before the first draw unless that draw covers the screen.
    void ClearUnlessCovered(const SDL_FRect* cover, bool opaque);
    void Geometry(const Tex* tex, const Affine& world, Vec2 min, Vec2 size, Color color);
    int StepOf(float pixelsPerUnit) const;
    float StepScale(int step) const;
    void Evict();
    // The box the frame must redraw, from the draws noted; whole: the full screen.
    Box Damage(bool& whole) const;

    SDL_Renderer* renderer_;
    int frame_ = 0;
    Color clear_ = Color::Black();
    bool clearPending_ = false;
    // While Prepare walks the scene, DrawSprite only notes what is missing.
    struct Missing {
        const Sprite* sprite;
        int step;
    };
    std::vector<Missing>* collecting_ = nullptr;
    bool software_ = false;
    bool ttfReady_ = false;
    bool fontFailed_ = false;
    std::unordered_map<std::uint64_t, SpriteTextures> sprites_;
    std::unordered_map<std::string, TextTex> texts_;
    struct FontSlot {
        TTF_Font* font = nullptr;
        int pixels = 0;
    };
    FontSlot regular_, bold_;
    // What each draw of a frame was and where it landed (partial redraw).
    struct Mark {
        std::uint64_t key;
        Box box;
    };
    bool partial_ = false;
    std::vector<Mark>* marking_ = nullptr;  // set while a frame's draws are only noted
    std::vector<Mark> drawn_, marks_;
    int drawnWidth_ = 0, drawnHeight_ = 0;
    bool clipped_ = false;
    Box clip_;
    Box lastDrawn_;
    std::uint64_t serial_ = 0;
};

} // namespace engine
