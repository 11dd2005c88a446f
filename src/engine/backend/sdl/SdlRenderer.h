#pragma once
// Draws the scene on an SDL_Renderer: a window's or an offscreen software one.
//
// Sprites: SVGs are rasterised at the pixel scale they are drawn at and kept per sprite
// and per scale step: on a GPU the step is 2^(1/8) rounded up (the GPU resamples
// smoothly); in software it is exact to 1/64 pixel per unit, so that an upright sprite
// is a plain 1:1 blit. PNGs are loaded once at their own size. A window resize simply
// asks for new steps; textures unused for a few seconds are dropped. Upright pictures
// within a pixel of their texture's size are drawn on whole pixels.
// Text: each distinct block (runs, style, pixel scale, wrap width) is rasterised once
// in white at the exact pixel scale and tinted when drawn, so a colour change costs
// nothing and a text change makes a new texture.
//
// Pixels follow Screen::width/height; the SDL renderer's output must have that size.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/ui/RenderContext.h"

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
    TTF_Font* Font(bool bold, int pixels);
    bool MakeText(const std::vector<TextRun>& runs, const TextStyle& style, float scale, float wrapPixels,
                  TextTex& out);
    void Geometry(const Tex* tex, const Affine& world, Vec2 min, Vec2 size, Color color);
    int StepOf(float pixelsPerUnit) const;
    float StepScale(int step) const;
    void Evict();

    SDL_Renderer* renderer_;
    int frame_ = 0;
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
};

} // namespace engine
