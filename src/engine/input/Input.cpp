/*
 * Collects raw input events in a queue and turns them into per-frame state, key listener calls and
 * pointer events. Pushing only appends; the state changes when Dispatch runs, which Install hooks
 * into the engine's Input phase. Dispatch first clears the previous frame's edges, then applies
 * the events in order. Everything shares the one State object behind S() without locking, so
 * pushes, queries and dispatch must not overlap across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/input/PointerDispatch.h"

namespace engine {
namespace {

constexpr int kDefaultDragThreshold = 10;
constexpr int kKeyCount = static_cast<int>(KeyCode::Count);

// down and up can both be true in one frame, when a press and its release were queued together;
// held then ends false.
struct KeyState {
    bool held = false;
    bool down = false;  // edges of the current frame
    bool up = false;
};

struct State {
    std::deque<InputEvent> queue;
    Vec2 mouse{};
    bool button = false;
    bool buttonDown = false;
    bool buttonUp = false;
    std::array<KeyState, kKeyCount> keys{};
    std::vector<KeyPress> presses;  // this frame's
    struct KeyListenerEntry { int id; Input::KeyListener fn; };
    std::vector<KeyListenerEntry> keyListeners;  // kept across Reset: installed services own them
    // Reset does not rewind this, so an id still held by an owner is never given to another
    // listener.
    int nextKeyListener = 1;
    int dragThreshold = kDefaultDragThreshold;
    PointerDispatch pointer;

    bool installed = false;
    int systemId = 0;
    int destroyListener = 0;
};

State& S() {
    static State s;
    return s;
}

// Count and values outside the enum give null, which the getters report as not pressed and
// Dispatch skips.
KeyState* Key(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? &S().keys[i] : nullptr;
}

// Forget clears the dispatcher's pointers to a destroyed node, so a press in progress does not
// keep a dangling target. Both ids are stored so that the reset hook can remove these
// registrations before adding them again.
void AddToEngine() {
    State& s = S();
    Engine& e = Engine::Get();
    s.systemId = e.AddSystem(SystemPhase::Input, [] { Input::Dispatch(); });
    s.destroyListener = e.AddDestroyListener([](Node* n) { S().pointer.Forget(n); });
}

} // namespace

void Input::PushPointer(PointerAction action, Vec2 pixels) {
    InputEvent e;
    e.kind = InputEvent::Kind::Pointer;
    e.action = action;
    e.pixels = pixels;
    S().queue.push_back(e);
}

void Input::PushKey(KeyCode key, bool down, int mods, bool repeat) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
    e.mods = mods;
    // A release is never marked as a repeat, whatever the backend passes.
    e.repeat = repeat && down;
    S().queue.push_back(e);
}

void Input::PushScroll(Vec2 pixels, float lines) {
    InputEvent e;
    e.kind = InputEvent::Kind::Scroll;
    e.pixels = pixels;
    e.lines = lines;
    S().queue.push_back(e);
}

Vec2 Input::mousePosition() { return S().mouse; }
bool Input::GetMouseButton() { return S().button; }
bool Input::GetMouseButtonDown() { return S().buttonDown; }
bool Input::GetMouseButtonUp() { return S().buttonUp; }

bool Input::GetKeyDown(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->down;
}

bool Input::GetKeyUp(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->up;
}

bool Input::GetKey(KeyCode key) {
    const KeyState* k = Key(key);
    return k && k->held;
}

bool Input::GetBackKeyUp() { return GetKeyUp(KeyCode::Back) || GetKeyUp(KeyCode::Escape); }

const std::vector<KeyPress>& Input::KeyPresses() { return S().presses; }

int Input::AddKeyListener(KeyListener fn) {
    State& s = S();
    const int id = s.nextKeyListener++;
    // An empty function gets an id but is not stored, since calling it would throw; removing that
    // id does nothing.
    if (fn) s.keyListeners.push_back({id, std::move(fn)});
    return id;
}

void Input::RemoveKeyListener(int id) {
    std::erase_if(S().keyListeners, [id](const State::KeyListenerEntry& l) { return l.id == id; });
}

int Input::pixelDragThreshold() { return S().dragThreshold; }
// Negative values become 0, where any travel at all starts a drag.
void Input::SetPixelDragThreshold(int pixels) { S().dragThreshold = std::max(0, pixels); }

void Input::Dispatch() {
    State& s = S();
    s.buttonDown = s.buttonUp = false;
    for (auto& k : s.keys) k.down = k.up = false;
    s.presses.clear();
    // Only what was queued before this pass; events pushed by handlers wait a frame.
    for (size_t n = s.queue.size(); n > 0 && !s.queue.empty(); --n) {
        // Copied and popped before any handler runs, because a handler may call Reset and clear
        // the queue. The loop's empty check covers the same case.
        const InputEvent e = s.queue.front();
        s.queue.pop_front();
        if (e.kind == InputEvent::Kind::Key) {
            KeyState* k = Key(e.key);
            if (!k) continue;
            // A repeat (or a second down without an up) is not a new press of the key.
            const bool repeat = e.down && (e.repeat || k->held);
            // Down, Down, Up in one frame gives a single down edge but two entries in presses, the
            // second marked as a repeat.
            if (e.down && !repeat) k->down = true;
            if (!e.down) k->up = true;
            k->held = e.down;
            if (e.down) {
                const KeyPress press{e.key, e.mods, repeat};
                s.presses.push_back(press);
                const auto listeners = s.keyListeners;  // a listener may add or remove listeners
                // Since the list is a copy, a listener removed by an earlier one still gets this
                // press, and one just added waits for the next.
                for (const auto& l : listeners) l.fn(press);
            }
            continue;
        }
        if (e.kind == InputEvent::Kind::Scroll) {
            s.pointer.Scroll(e.pixels, e.lines);
            continue;
        }
        // Position and button state are set before Handle, so pointer handlers that query Input
        // see the event they are being called for.
        s.mouse = e.pixels;
        if (e.action == PointerAction::Down) { s.button = true; s.buttonDown = true; }
        if (e.action == PointerAction::Up) { s.button = false; s.buttonUp = true; }
        s.pointer.Handle(e.action, e.pixels, s.dragThreshold);
    }
}

void Input::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    AddToEngine();
    Engine::Get().AddResetHook([] {
        Input::Reset();
        // Put the phase back in case the reset dropped the engine's systems.
        State& st = S();
        // Removing first matters when the reset kept the systems: otherwise Dispatch would be
        // registered twice, and its second pass would wipe the frame's edges.
        Engine::Get().RemoveSystem(st.systemId);
        Engine::Get().RemoveDestroyListener(st.destroyListener);
        AddToEngine();
    });
}

// Key listeners, the installed flag and the engine ids stay, so a later Install call still does
// nothing.
void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.mouse = {};
    s.button = s.buttonDown = s.buttonUp = false;
    s.keys = {};
    s.presses.clear();
    s.dragThreshold = kDefaultDragThreshold;
    s.pointer.Reset();
}

} // namespace engine
