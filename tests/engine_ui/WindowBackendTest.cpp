#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <SDL.h>

#include "UiTestSupport.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct AppEvents : Component {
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
        setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display in CI
    }
};

} // namespace

TEST_F(WindowTest, OpensAndMapsEventsToTheEngine) {
    Screen::width = 1;
    WindowSettings settings;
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
    EXPECT_EQ(Time::frameCount, frames);
}
