#pragma once
// Queued input. Backends push raw events (pixels, origin lower-left, y up); the
// engine's Input phase consumes the queue once per frame, updates the state below and
// dispatches pointer events to the scene (see PointerDispatch).
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Keys by what they mean (letters follow the keyboard layout, not the key's place).
enum class KeyCode {
    Escape, Back, Return, Space,
    Tab, Left, Right, Up, Down, Home, End, PageUp, PageDown, Backspace, Delete,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Slash, Minus, Equals, Comma, Period,
    Count  // not a key
};

// Modifier keys held with a key, as bits.
enum KeyMod : int { KeyModNone = 0, KeyModShift = 1, KeyModCtrl = 2, KeyModAlt = 4, KeyModGui = 8 };

// One key going down, as the game's keyboard handlers see it.
struct KeyPress {
    KeyCode key = KeyCode::Escape;
    int mods = KeyModNone;
    bool repeat = false;  // sent again by the system while the key is held
    bool Has(int mod) const { return (mods & mod) != 0; }
    // Exactly these modifiers, no others.
    bool Only(int wanted) const { return mods == wanted; }
};

enum class PointerAction { Down, Move, Up };

struct InputEvent {
    enum class Kind { Pointer, Key, Scroll } kind = Kind::Pointer;
    PointerAction action = PointerAction::Move;
    Vec2 pixels{};              // pointer events
    KeyCode key = KeyCode::Escape;
    bool down = false;          // key events
    int mods = KeyModNone;      // key events
    bool repeat = false;        // key events: auto-repeat of a held key
    float lines = 0;            // scroll events: wheel lines, positive away from the player
};

class Input {
public:
    // --- backends --------------------------------------------------------------------
    static void PushPointer(PointerAction action, Vec2 pixels);
    static void PushKey(KeyCode key, bool down, int mods = KeyModNone, bool repeat = false);
    // The mouse wheel, with the pointer at `pixels`.
    static void PushScroll(Vec2 pixels, float lines);

    // --- game code (state of the current frame) ---------------------------------------
    // Current pointer position in pixels (lower-left origin). While a pointer event is
    // being dispatched this is that event's position.
    static Vec2 mousePosition();
    static bool GetMouseButton();          // held
    static bool GetMouseButtonDown();      // pressed this frame
    static bool GetMouseButtonUp();        // released this frame
    static bool GetKeyDown(KeyCode key);   // went down this frame
    static bool GetKeyUp(KeyCode key);     // was released this frame
    static bool GetKey(KeyCode key);       // held
    // The back key: Android's back, or Escape on a desktop. Only its release counts.
    static bool GetBackKeyUp();
    // Every key that went down this frame (repeats included), in order.
    static const std::vector<KeyPress>& KeyPresses();
    // Called for each key going down (repeats included) while the queue is dispatched,
    // in the Input phase, like pointer clicks. Returns an id for RemoveKeyListener.
    using KeyListener = std::function<void(const KeyPress&)>;
    static int AddKeyListener(KeyListener fn);
    static void RemoveKeyListener(int id);
    // Pointer travel in pixels before a press becomes a drag (default 10, never below 0).
    static int pixelDragThreshold();
    static void SetPixelDragThreshold(int pixels);

    // Installs the Input phase into the engine (idempotent). Called by every backend.
    static void Install();
    // Drops queued events and state, ends a press without telling anyone, and puts the
    // drag threshold back to its default (tests; also run by Engine::Reset).
    static void Reset();
    // Consumes the queue now: what the Input phase does once per frame.
    static void Dispatch();
};

} // namespace engine
