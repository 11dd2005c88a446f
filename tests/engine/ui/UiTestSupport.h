#pragma once
// Shared by the UI tests: a clean engine per test, a canvas, and PNGs read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace uitest {

inline std::string Fixture(const std::string& name) {
    return std::string(CARDMERE_SOURCE_DIR) + "/tests/engine/ui/fixtures/" + name;
}

// A fresh folder under the system temp dir, removed with the object.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("cardmere-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static int& counter() { static int c = 0; return c; }
    std::string operator/(const std::string& rel) const { return (path / rel).string(); }
};

struct UiTest : ::testing::Test {
    void SetUp() override {
        engine::Engine::Reset();
        engine::Screen::width = 1280;
        engine::Screen::height = 768;
        savedLookup = engine::Image::spriteLookup;
        savedRoot = engine::Assets::Root();
    }
    void TearDown() override {
        engine::Engine::Reset();
        engine::Image::spriteLookup = savedLookup;
        engine::Assets::SetRoot(savedRoot);
        engine::Screen::width = 1280;
        engine::Screen::height = 768;
    }
    engine::Node* MakeCanvas() {
        engine::Node* c = engine::Engine::Get().CreateNode("Canvas");
        c->AddComponent<engine::Canvas>();
        return c;
    }
    // A child with rect data at a design position and size (centre anchors and pivot).
    engine::Node* Place(engine::Node* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size) {
        engine::Node* n = parent->CreateChild(name);
        n->EnableRect();
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        return n;
    }
    engine::Image::SpriteLookup savedLookup;
    std::string savedRoot;
};

// A PNG read back as 8-bit RGBA.
struct Picture {
    int w = 0, h = 0;
    std::vector<SDL_Color> px;
    bool Load(const std::string& file) {
        SDL_Surface* s = IMG_Load(file.c_str());
        if (!s) return false;
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!c) return false;
        w = c->w;
        h = c->h;
        px.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch;
            for (int x = 0; x < w; ++x) px[y * w + x] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        }
        SDL_FreeSurface(c);
        return true;
    }
    SDL_Color At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    // The pixel under a design point (design: origin centre, y up; rows: top down).
    SDL_Color AtDesign(engine::Vec2 d) const {
        const engine::Vec2 p = engine::Screen::DesignToPixels(d);
        return At(static_cast<int>(p.x), static_cast<int>(engine::Screen::height - p.y));
    }
};

} // namespace uitest
