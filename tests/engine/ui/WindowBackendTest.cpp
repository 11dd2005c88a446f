/*
 * Drives the SDL window backend without a display and checks what reaches the engine: screen size,
 * mouse, keys, pause, resume and quit. Most events are handed straight to HandleEvent and take
 * effect on input in the next Frame, while the quit goes through SDL's own queue because Run reads
 * from there. The rest covers refusing a driver that shows nothing, and saving a window's place as
 * text and deciding whether it still fits the screens.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "UiTestSupport.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/backend/sdl/WindowPlacement.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct AppEvents : Component {
    // One list for both callbacks, so a test sees their order as well as their count.
    std::vector<int> events;  // 1 paused, 0 resumed, 2 quit
    void OnApplicationPause(bool p) override { events.push_back(p ? 1 : 0); }
    void OnApplicationQuit() override { events.push_back(2); }
};

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

struct WindowTest : uitest::UiTest {
    void SetUp() override {
        UiTest::SetUp();
        // The last argument 0 keeps a driver already set in the environment, so the display may be
        // a real one of another size.
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display in CI
    }
};

} // namespace

TEST_F(WindowTest, OpensAndMapsEventsToTheEngine) {
    // A wrong width on purpose: the check below passes only if Init writes the real one.
    Screen::width = 1;
    WindowSettings settings;
    // Lets the dummy driver through; without this setting the backend refuses it, as the refusal
    // test shows.
    settings.allowInvisible = true;
    SdlWindowBackend window(settings);
    ASSERT_TRUE(window.Init());
    // The default size, or as much of it as the (dummy) display holds.
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
    EXPECT_EQ(Screen::width, std::min(1280, display.w));
    EXPECT_EQ(Screen::height, std::min(768, display.h));
    EXPECT_GT(Screen::dpi, 0);
    auto& app = Engine::Get().CreateNode("app")->AddComponent<AppEvents>();

    // Mouse at window (320, 200): pixels have y up.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 320;
    down.button.y = 200;
    window.HandleEvent(down);
    SDL_Event fromTouch = down;  // SDL's mouse copy of a touch: dropped
    fromTouch.button.which = SDL_TOUCH_MOUSEID;
    fromTouch.button.x = 10;
    window.HandleEvent(fromTouch);
    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    window.HandleEvent(key);
    window.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetMouseButton());
    // 768 - 200 = 568 after the flip. Had the touch copy got through, x would be 10.
    EXPECT_EQ(Input::mousePosition(), Vec2(320, 768 - 200));
    EXPECT_TRUE(Input::GetBackKeyUp());

    // Pause once however many ways the window says so; resume once.
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    window.HandleEvent(bg);
    window.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    window.HandleEvent(fg);
    // Four events, two each way, but one pause and one resume: the second of each pair changes
    // nothing.
    EXPECT_EQ(app.events, (std::vector<int>{1, 0}));

    // Closing the window: quit sent once, and the loop ends at once.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    SDL_PushEvent(&quit);
    const int frames = Time::frameCount;
    window.Run();
    EXPECT_TRUE(Engine::Get().quitRequested);
    EXPECT_EQ(app.events, (std::vector<int>{1, 0, 2}));
    // The frame count stands still, so Run left before running a frame, even with a second quit in
    // the queue.
    EXPECT_EQ(Time::frameCount, frames);
}

TEST_F(WindowTest, FullScreenKeysAndTheWheelGoToTheWindowNotToTheGame) {
    WindowSettings settings;
    settings.allowInvisible = true;
    SdlWindowBackend window(settings);
    ASSERT_TRUE(window.Init());
    auto key = [&](SDL_Scancode sc, Uint16 mod, bool down) {
        // Only the scancode and modifiers are filled in; the key code stays zero, so Return is
        // recognised here by its scancode.
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = sc;
        e.key.keysym.mod = mod;
        window.HandleEvent(e);
    };
    key(SDL_SCANCODE_RETURN, KMOD_LALT, true);
    key(SDL_SCANCODE_RETURN, KMOD_LALT, false);
    key(SDL_SCANCODE_F11, 0, true);
    key(SDL_SCANCODE_F11, 0, false);
    window.Frame(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    // The release is kept back as well as the press, or the game would see a Return go up that
    // never went down.
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
    key(SDL_SCANCODE_RETURN, 0, true);  // a plain Return is the game's
    window.Frame(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
}

TEST(WindowRefusal, ADriverThatShowsNothingIsRefusedWithTheWayOut) {
    // Here the last argument 1 replaces a driver set earlier, since the test depends on the dummy
    // one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SdlWindowBackend window;
    std::string error;
    EXPECT_FALSE(window.Open(error));
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST(WindowPlacementText, StoredPlacesRoundTripAndDamagedOnesAreRefused) {
    WindowPlacement p;
    // A negative x is valid: a screen may stand to the left of the main one.
    p.x = -1200;
    p.y = 40;
    p.w = 1000;
    p.h = 700;
    p.maximized = true;
    const auto back = WindowPlacement::FromText(p.ToText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToText(), p.ToText());
    EXPECT_TRUE(back->maximized);
    EXPECT_FALSE(back->fullscreen);
    // A valid text is "v1", four whole numbers for place and size, and two flags of 0 or 1. Each
    // entry breaks one rule, such as a missing or extra field, a width of 100, a fraction or a
    // flag of 2.
    for (const char* bad : {"", "v1", "v2 0 0 1280 768 0 0", "v1 0 0 1280 768 0", "v1 0 0 1280 768 0 0 9",
                            "v1 0 0 100 768 0 0", "v1 0 0 1280 99999 0 0", "v1 0 0 1280 768 2 0",
                            "v1 x 0 1280 768 0 0", "v1 0 0 1280.5 768 0 0", "v1 999999999 0 1280 768 0 0"})
        EXPECT_FALSE(WindowPlacement::FromText(bad)) << bad;
}

TEST(WindowPlacementFit, AWindowFitsWhereMostOfItLiesOnAScreenThatHoldsIt) {
    const std::vector<WindowRect> two = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        int x, y, w, h;
        bool fits;
    };
    // The third window spans 1500 to 2780, with 420 pixels on the first screen and 860 on the
    // second, so the second decides and its 1280 x 1024 just holds the width. The fourth has 280
    // of its 1280 pixels on a screen, too few to count.
    for (const Case& c : {Case{100, 100, 1280, 768, true},    // on the first
                          Case{2000, 50, 1200, 900, true},    // on the second
                          Case{1500, 100, 1280, 768, true},   // across both, mostly on the second
                          Case{-1000, 100, 1280, 768, false}, // mostly off every screen
                          Case{5000, 100, 1280, 768, false},  // where a removed screen was
                          Case{0, 0, 2000, 1000, false}})     // larger than any screen
    {
        WindowPlacement p;
        p.x = c.x;
        p.y = c.y;
        p.w = c.w;
        p.h = c.h;
        EXPECT_EQ(p.FitsOn(two), c.fits) << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    WindowPlacement centred;  // no position: only the size counts
    EXPECT_TRUE(centred.FitsOn(two));
    // The default size is refused when the only screen is 1024 x 768.
    EXPECT_FALSE(centred.FitsOn({{0, 0, 1024, 768}}));
}
