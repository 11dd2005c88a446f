#pragma once
// Queued input. Backends push raw events (pixels, origin lower-left, y up); the
// engine's Input phase consumes the queue once per frame, updates the state below and
// dispatches pointer events to the scene (see PointerDispatch).
#include <cstdint>
#include <deque>

#include "engine/core/Math.h"

namespace engine {

enum class KeyCode { Escape, Back, Return, Space };
enum class PointerAction { Down, Move, Up };

struct InputEvent {
    enum class Kind { Pointer, Key, Scroll } kind = Kind::Pointer;
    PointerAction action = PointerAction::Move;
    Vec2 pixels{};              // pointer events
    KeyCode key = KeyCode::Escape;
    bool down = false;          // key events
    float lines = 0;            // scroll events: wheel lines, positive away from the player
};

class Input {
public:
    // --- backends --------------------------------------------------------------------
    static void PushPointer(PointerAction action, Vec2 pixels);
    static void PushKey(KeyCode key, bool down);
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
