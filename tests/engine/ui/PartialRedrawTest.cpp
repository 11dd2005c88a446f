// Partial redraw: a frame clipped to what changed leaves the same pixels as the same
// frame drawn whole, and redraws only a small box when a little changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <SDL.h>

#include "UiTestSupport.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A software renderer on a surface of its own: the surface keeps its pixels between frames.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    explicit Target(bool partial) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, Screen::width, Screen::height, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (sdl) renderer = std::make_unique<SdlRenderer>(sdl);
        if (renderer) renderer->SetPartialRedraw(partial);
    }
    ~Target() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    void Draw() {
        renderer->RenderScene();
        SDL_RenderFlush(sdl);
    }
    // Pixels that differ by more than a few levels in a channel.
    int Differences(const Target& o) const {
        int n = 0;
        for (int y = 0; y < surface->h; ++y) {
            const auto* a = reinterpret_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
            const auto* b = reinterpret_cast<const Uint8*>(o.surface->pixels) + y * o.surface->pitch;
            for (int x = 0; x < surface->w * 4; x += 4)
                for (int c = 0; c < 3; ++c)
                    if (std::abs(a[x + c] - b[x + c]) > 8) {
                        ++n;
                        break;
                    }
        }
        return n;
    }
};

struct PartialRedrawTest : uitest::UiTest {
    Text* clock = nullptr;
    Node* card = nullptr;
    Node* badge = nullptr;

    // A green table, a clock's text at the top, a card and a badge on the card.
    void SetUp() override {
        uitest::UiTest::SetUp();
        Screen::width = 320;
        Screen::height = 192;
        Node* canvas = MakeCanvas();
        Place(canvas, "table", {0, 0}, {2000, 2000})->AddComponent<Image>().color = {0.1f, 0.4f, 0.2f, 1};
        clock = &Place(canvas, "clock", {0, 180}, {300, 60})->AddComponent<Text>();
        clock->text = "00:00:01";
        clock->fontSize = 40;
        clock->color = Color::White();
        clock->alignment = TextAnchor::MiddleCenter;
        card = Place(canvas, "card", {-300, -100}, {140, 200});
        card->AddComponent<Image>();
        badge = Place(card, "badge", {0, 0}, {40, 40});
        badge->AddComponent<Image>().color = {0.8f, 0.1f, 0.1f, 0.5f};
    }
};

} // namespace

TEST_F(PartialRedrawTest, AClippedFrameLeavesTheSamePixelsAsAWholeOne) {
    Target partial(true);
    ASSERT_TRUE(partial.renderer) << SDL_GetError();
    Engine::Get().Step(1.0f / 60);
    partial.Draw();
    const auto whole = partial.renderer->LastDrawn();
    EXPECT_EQ(whole.w * whole.h, Screen::width * Screen::height) << "the first frame is drawn whole";

    struct Case {
        std::string what;
        void (*change)(PartialRedrawTest&);
        bool small;  // a box much smaller than the screen is redrawn
    };
    const Case cases[] = {
        {"the clock's second", [](PartialRedrawTest& t) { t.clock->text = "00:00:02"; }, true},
        {"a longer text", [](PartialRedrawTest& t) { t.clock->text = "1:00:00:02"; }, true},
        {"a card moved: its old place and its new one",
         [](PartialRedrawTest& t) { t.card->SetAnchoredPosition({-200, -60}); }, false},
        {"a half-transparent badge fades", [](PartialRedrawTest& t) {
             t.badge->GetComponent<Image>()->color.a = 0.2f;
         }, true},
        {"a badge hidden: another count of draws, all of it",
         [](PartialRedrawTest& t) { t.badge->SetActive(false); }, false},
        {"the badge back", [](PartialRedrawTest& t) { t.badge->SetActive(true); }, false},
    };
    for (const Case& c : cases) {
        c.change(*this);
        Engine::Get().Step(1.0f / 60);
        partial.Draw();
        Target reference(false);
        reference.Draw();
        EXPECT_EQ(partial.Differences(reference), 0) << c.what;
        const auto box = partial.renderer->LastDrawn();
        if (c.small) {
            EXPECT_LT(box.w * box.h * 8, Screen::width * Screen::height) << c.what;
        }
        EXPECT_GT(box.w * box.h, 0) << c.what;
    }

    // Nothing changed: nothing is drawn, and the pixels stay as they were.
    partial.Draw();
    EXPECT_EQ(partial.renderer->LastDrawn().w, 0);
    Target reference(false);
    reference.Draw();
    EXPECT_EQ(partial.Differences(reference), 0);

    // Pixels that cannot be trusted (a lost device, a resize): the next frame is whole.
    SDL_FillRect(partial.surface, nullptr, 0);
    partial.renderer->RedrawAll();
    partial.Draw();
    EXPECT_EQ(partial.Differences(reference), 0);
}
