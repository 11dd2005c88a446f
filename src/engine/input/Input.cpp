#include "engine/input/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/input/PointerDispatch.h"

namespace engine {
namespace {

constexpr int kDefaultDragThreshold = 10;
constexpr int kKeyCount = static_cast<int>(KeyCode::Space) + 1;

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

KeyState* Key(KeyCode key) {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCount ? &S().keys[i] : nullptr;
}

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

void Input::PushKey(KeyCode key, bool down) {
    InputEvent e;
    e.kind = InputEvent::Kind::Key;
    e.key = key;
    e.down = down;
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

int Input::pixelDragThreshold() { return S().dragThreshold; }
void Input::SetPixelDragThreshold(int pixels) { S().dragThreshold = std::max(0, pixels); }

void Input::Dispatch() {
    State& s = S();
    s.buttonDown = s.buttonUp = false;
    for (auto& k : s.keys) k.down = k.up = false;
    // Only what was queued before this pass; events pushed by handlers wait a frame.
    for (size_t n = s.queue.size(); n > 0 && !s.queue.empty(); --n) {
        const InputEvent e = s.queue.front();
        s.queue.pop_front();
        if (e.kind == InputEvent::Kind::Key) {
            KeyState* k = Key(e.key);
            if (!k) continue;
            if (e.down && !k->held) k->down = true;  // key repeat is not a new press
            if (!e.down) k->up = true;
            k->held = e.down;
            continue;
        }
        if (e.kind == InputEvent::Kind::Scroll) {
            s.pointer.Scroll(e.pixels, e.lines);
            continue;
        }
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
        Engine::Get().RemoveSystem(st.systemId);
        Engine::Get().RemoveDestroyListener(st.destroyListener);
        AddToEngine();
    });
}

void Input::Reset() {
    State& s = S();
    s.queue.clear();
    s.mouse = {};
    s.button = s.buttonDown = s.buttonUp = false;
    s.keys = {};
    s.dragThreshold = kDefaultDragThreshold;
    s.pointer.Reset();
}

} // namespace engine
