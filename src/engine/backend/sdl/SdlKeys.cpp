/*
 * Translates SDL keyboard events into the engine's key codes and modifier bits. PushSdlKey is the
 * way in: it maps the key, drops the event if there is no counterpart, and queues the rest through
 * Input.
 */
#include "engine/backend/sdl/SdlKeys.h"

namespace engine {

bool SdlKeyOf(SDL_Keycode sym, SDL_Scancode sc, KeyCode& out) {
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // Works by distance from the first letter: SDLK_c is 2 past SDLK_a and becomes KeyCode::A
        // + 2. This relies on KeyCode listing the letters in order without gaps; the digits and F1
        // to F12 below need the same.
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
        return true;
    }
    if (sym >= SDLK_0 && sym <= SDLK_9) {
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::Num0) + (sym - SDLK_0));
        return true;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        out = static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
        return true;
    }
    switch (sym) {
        case SDLK_SLASH: out = KeyCode::Slash; return true;
        // A layout may report the question mark as a keycode of its own; both arrive as Slash.
        case SDLK_QUESTION: out = KeyCode::Slash; return true;
        case SDLK_MINUS: out = KeyCode::Minus; return true;
        case SDLK_EQUALS: out = KeyCode::Equals; return true;
        case SDLK_COMMA: out = KeyCode::Comma; return true;
        case SDLK_PERIOD: out = KeyCode::Period; return true;
        default: break;
    }
    // Characters were matched by keycode, which follows the keyboard layout; the remaining keys
    // are matched by physical position.
    switch (sc) {
        case SDL_SCANCODE_ESCAPE: out = KeyCode::Escape; return true;
        case SDL_SCANCODE_AC_BACK: out = KeyCode::Back; return true;
        case SDL_SCANCODE_RETURN:
        // The keypad's Enter is not told apart from the main one.
        case SDL_SCANCODE_KP_ENTER: out = KeyCode::Return; return true;
        case SDL_SCANCODE_SPACE: out = KeyCode::Space; return true;
        case SDL_SCANCODE_TAB: out = KeyCode::Tab; return true;
        case SDL_SCANCODE_LEFT: out = KeyCode::Left; return true;
        case SDL_SCANCODE_RIGHT: out = KeyCode::Right; return true;
        case SDL_SCANCODE_UP: out = KeyCode::Up; return true;
        case SDL_SCANCODE_DOWN: out = KeyCode::Down; return true;
        case SDL_SCANCODE_HOME: out = KeyCode::Home; return true;
        case SDL_SCANCODE_END: out = KeyCode::End; return true;
        case SDL_SCANCODE_PAGEUP: out = KeyCode::PageUp; return true;
        case SDL_SCANCODE_PAGEDOWN: out = KeyCode::PageDown; return true;
        case SDL_SCANCODE_BACKSPACE: out = KeyCode::Backspace; return true;
        case SDL_SCANCODE_DELETE: out = KeyCode::Delete; return true;
        default: return false;
    }
}

int SdlModsOf(Uint16 mod) {
    int m = KeyModNone;
    // Each KMOD mask covers the left and right key, so either one sets the bit. Lock states such
    // as Caps Lock are left out.
    if (mod & KMOD_SHIFT) m |= KeyModShift;
    if (mod & KMOD_CTRL) m |= KeyModCtrl;
    if (mod & KMOD_ALT) m |= KeyModAlt;
    if (mod & KMOD_GUI) m |= KeyModGui;
    return m;
}

void PushSdlKey(const SDL_KeyboardEvent& e) {
    KeyCode key;
    // key has no value unless SdlKeyOf returns true, so this check must come before its use.
    if (!SdlKeyOf(e.keysym.sym, e.keysym.scancode, key)) return;
    // Any type other than SDL_KEYDOWN is passed on as a release.
    Input::PushKey(key, e.type == SDL_KEYDOWN, SdlModsOf(e.keysym.mod), e.repeat != 0);
}

} // namespace engine
