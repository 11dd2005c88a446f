// SDL key events as the game sees them: by the key's meaning, with modifiers and repeats.
#include <gtest/gtest.h>

#include <vector>

#include <SDL.h>

#include "engine/backend/sdl/SdlKeys.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

TEST(SdlKeys, KeysByMeaningModifiersAndRepeats) {
    struct Case { SDL_Keycode sym; SDL_Scancode sc; KeyCode key; };
    // A French layout's Z sits where an English one has W: the label counts.
    for (const Case& c : {Case{SDLK_z, SDL_SCANCODE_W, KeyCode::Z}, {SDLK_TAB, SDL_SCANCODE_TAB, KeyCode::Tab},
                          {SDLK_RETURN, SDL_SCANCODE_KP_ENTER, KeyCode::Return}, {SDLK_F1, SDL_SCANCODE_F1, KeyCode::F1},
                          {SDLK_SLASH, SDL_SCANCODE_SLASH, KeyCode::Slash}, {SDLK_3, SDL_SCANCODE_3, KeyCode::Num3},
                          {SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK, KeyCode::Back}, {SDLK_LEFT, SDL_SCANCODE_LEFT, KeyCode::Left}}) {
        // Count is no case's expected key, so a call that returned true without setting k would
        // fail the check below.
        KeyCode k = KeyCode::Count;
        ASSERT_TRUE(SdlKeyOf(c.sym, c.sc, k)) << c.sym;
        EXPECT_EQ(k, c.key) << c.sym;
    }
    KeyCode k;
    EXPECT_FALSE(SdlKeyOf(SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, k));
    // The side of a modifier is dropped: left Ctrl and right Shift become the plain Ctrl and Shift
    // bits. Num Lock and Caps Lock set no bit, so a lock left on does not spoil an exact test such
    // as Only(KeyModCtrl).
    EXPECT_EQ(SdlModsOf(KMOD_LCTRL | KMOD_RSHIFT), KeyModCtrl | KeyModShift);
    EXPECT_EQ(SdlModsOf(KMOD_NUM | KMOD_CAPS), KeyModNone);

    Engine::Reset();
    Input::Install();
    std::vector<KeyPress> heard;
    const int id = Input::AddKeyListener([&](const KeyPress& p) { heard.push_back(p); });
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.keysym.sym = SDLK_y;
    e.keysym.scancode = SDL_SCANCODE_Y;
    e.keysym.mod = KMOD_LCTRL;
    // One struct serves in turn as press, repeat and release; the step comes after the three, so
    // they fall in the same frame.
    PushSdlKey(e);
    e.repeat = 1;
    PushSdlKey(e);
    e.type = SDL_KEYUP;
    e.repeat = 0;
    PushSdlKey(e);
    Engine::Get().Step(1.0f / 60);
    Input::RemoveKeyListener(id);
    // Three events went in but two are heard: the release does not reach the key listener and
    // shows in GetKeyUp instead.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].key, KeyCode::Y);
    EXPECT_TRUE(heard[0].Only(KeyModCtrl));
    EXPECT_FALSE(heard[0].repeat);
    EXPECT_TRUE(heard[1].repeat);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Y));
}
