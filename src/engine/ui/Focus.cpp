/*
 * Keeps one focused node in a shared state that key handling, the frame check, node destruction
 * and drawing work on. HandleKey offers a key to the focused control first, then moves the focus
 * through Next or Move, or presses through Activate. Check gives up a focus that went out of
 * reach, remembers it and later brings it back. Reachable is the common test behind moving,
 * pressing, restoring and drawing. Install hooks these steps into the engine.
 */
#include "engine/ui/Focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/PointerDispatch.h"
#include "engine/ui/Button.h"
#include "engine/ui/RenderContext.h"

namespace engine {
namespace {

struct State {
    // Not owned. Forget clears it, and any entry in the list below, when the node is destroyed;
    // otherwise the pointers would dangle.
    Node* current = nullptr;
    // Controls that lost the focus because something covered them, oldest first.
    std::vector<Node*> covered;
    bool visible = false;
    bool installed = false;
};

State& S() {
    static State s;
    return s;
}

// A node counts as below itself. Null gives false, so a raycast that hits nothing never counts as
// reaching a control.
bool IsBelow(const Node* n, const Node* root) {
    for (; n; n = n->Parent())
        if (n == root) return true;
    return false;
}

// A control by its own kind: an enabled Focusable, else an interactable button.
bool IsControl(const Node& n) {
    if (auto* f = n.GetComponent<Focusable>(); f && f->enabled()) return true;
    if (auto* b = n.GetComponent<Button>(); b && b->enabled() && b->interactable()) return true;
    return false;
}

void Collect(Node& n, std::vector<Node*>& out) {
    // Leaving here skips the whole subtree, since children of an inactive node cannot be reached
    // either.
    if (!n.ActiveSelf() || n.IsDestroying()) return;
    if (IsControl(n) && Focus::Reachable(&n)) out.push_back(&n);
    for (auto& c : n.Children()) Collect(*c, out);
}

Vec2 Centre(const Node* n) {
    Vec2 lo, hi;
    Focus::Bounds(n, lo, hi);
    return (lo + hi) * 0.5f;
}

void Forget(Node* n) {
    State& s = S();
    if (s.current == n) s.current = nullptr;
    std::erase(s.covered, n);
}

void DrawFrame(RenderContext& ctx) {
    State& s = S();
    if (!s.visible || !s.current || !Focus::Reachable(s.current)) return;
    Vec2 lo, hi;
    if (!Focus::Bounds(s.current, lo, hi)) return;
    const float ratio = Screen::DesignRatio();  // design units per pixel
    const float gap = std::max(1.0f, 1.0f * ratio);
    const float light = Focus::FrameWidth();
    const float dark = std::max(1.5f, 2.0f * ratio);
    // A control at the screen's edge keeps its whole frame on screen.
    const float total = gap + dark + light + dark;
    const Vec2 half = Screen::DesignSize() * 0.5f;
    lo = {std::max(lo.x, -half.x + total), std::max(lo.y, -half.y + total)};
    hi = {std::min(hi.x, half.x - total), std::min(hi.y, half.y - total)};
    if (hi.x <= lo.x || hi.y <= lo.y) return;
    const Affine world{};
    // Draws a hollow rectangle starting inset units outside the control. The left and right sides
    // are shortened by both widths so that no corner is painted twice, which would show with a
    // translucent colour.
    auto ring = [&](float inset, float width, Color color) {
        const Vec2 a{lo.x - inset - width, lo.y - inset - width};
        const Vec2 b{hi.x + inset + width, hi.y + inset + width};
        const float w = b.x - a.x, h = b.y - a.y;
        ctx.DrawQuad(world, a, {w, width}, color);                          // bottom
        ctx.DrawQuad(world, {a.x, b.y - width}, {w, width}, color);         // top
        ctx.DrawQuad(world, {a.x, a.y + width}, {width, h - 2 * width}, color);        // left
        ctx.DrawQuad(world, {b.x - width, a.y + width}, {width, h - 2 * width}, color);  // right
    };
    // Dark on both sides of the light band, so it reads on light and dark ground alike.
    ring(gap, dark + light + dark, Focus::kFrameShadow);
    // Must come second, as it is painted over the middle of the dark ring: at ratio 1 the dark
    // covers 1 to 8 units out and the light 3 to 6.
    ring(gap + dark, light, Focus::kFrameColor);
}

} // namespace

void Focus::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine& e = Engine::Get();
    // Installed once: the engine keeps systems, listeners and overlays across Reset.
    Input::AddKeyListener([](const KeyPress& k) { HandleKey(k); });
    e.AddSystem(SystemPhase::Late, [] { Check(); });
    e.AddDestroyListener([](Node* n) { Forget(n); });
    e.AddOverlay([](RenderContext& ctx) { DrawFrame(ctx); });
    e.AddResetHook([] { Focus::Reset(); });
}

Node* Focus::Current() { return S().current; }

// Does not test whether the node can be reached; the next Check does. Null still shows the frame,
// so that Check then picks a remembered control or the first candidate.
void Focus::Set(Node* node) {
    State& s = S();
    s.current = node && !node->IsDestroying() ? node : nullptr;
    if (s.current) std::erase(s.covered, s.current);
    s.visible = true;
}

bool Focus::Visible() { return S().visible; }

float Focus::FrameWidth() {
    // At least three pixels however small the window, and a little more in design units.
    return std::max(2.5f, 3.0f * Screen::DesignRatio());
}

bool Focus::Bounds(const Node* node, Vec2& min, Vec2& max) {
    if (!node) return false;
    // Without a callback, or when it returns false, the node's own rectangle is used instead.
    if (auto* f = node->GetComponent<Focusable>(); f && f->bounds && f->bounds(min, max)) return true;
    node->WorldMatrix().Box(node->RectMin(), node->RectSize(), min, max);
    return max.x > min.x && max.y > min.y;
}

bool Focus::Reachable(const Node* node) {
    // The cheap tests come first, so the raycast at the end runs only for active controls with a
    // real area on screen.
    if (!node || node->IsDestroying() || !node->ActiveInHierarchy() || !IsControl(*node)) return false;
    Vec2 lo, hi;
    if (!Bounds(node, lo, hi)) return false;
    const Vec2 c = (lo + hi) * 0.5f;
    const Vec2 half = Screen::DesignSize() * 0.5f;
    if (std::fabs(c.x) > half.x || std::fabs(c.y) > half.y) return false;
    const Focusable* f = node->GetComponent<Focusable>();
    const Node* area = f && f->hitArea ? f->hitArea : node;
    // A hit on a child, such as a label inside the button, counts as well.
    return IsBelow(PointerDispatch::Raycast(c), area);
}

std::vector<Node*> Focus::Candidates() {
    std::vector<Node*> all;
    Collect(Engine::Get().SceneRoot(), all);
    struct Item { Node* node; Vec2 c; float h; };
    std::vector<Item> items;
    for (Node* n : all) {
        Vec2 lo, hi;
        Bounds(n, lo, hi);
        items.push_back({n, (lo + hi) * 0.5f, hi.y - lo.y});
    }
    // Rows from the top, each left to right: a control joins a row when its centre is
    // within half a control's height of the row's first.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.c.y > b.c.y; });
    std::vector<Node*> out;
    // Items i to j form one row, always compared with its first item so that a slanting line
    // cannot chain into one row. With heights of 40 and centres at y 100, 85 and 75, the second
    // joins (15 < 20) and the third starts a new row (25).
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        while (j < items.size() && items[i].c.y - items[j].c.y < 0.5f * std::min(items[i].h, items[j].h)) ++j;
        std::stable_sort(items.begin() + static_cast<long>(i), items.begin() + static_cast<long>(j),
                         [](const Item& a, const Item& b) { return a.c.x < b.c.x; });
        for (size_t k = i; k < j; ++k) out.push_back(items[k].node);
        i = j;
    }
    return out;
}

void Focus::Next(bool backwards) {
    const auto list = Candidates();
    if (list.empty()) return;
    const auto it = std::find(list.begin(), list.end(), S().current);
    if (it == list.end()) {
        Set(backwards ? list.back() : list.front());
        return;
    }
    const long n = static_cast<long>(list.size());
    const long i = it - list.begin();
    // Adding n - 1 steps back without a negative remainder: from 0 in a list of 5, (0 + 4) % 5 is
    // 4, the last.
    Set(list[static_cast<size_t>((i + (backwards ? n - 1 : 1)) % n)]);
}

void Focus::Move(Vec2 direction) {
    const auto list = Candidates();
    if (list.empty()) return;
    Node* cur = S().current;
    if (!cur || std::find(list.begin(), list.end(), cur) == list.end()) {
        Set(list.front());
        return;
    }
    const Vec2 from = Centre(cur);
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Node* n : list) {
        if (n == cur) continue;
        const Vec2 d = Centre(n) - from;
        // With a unit direction, along is the distance that way and across the distance to the
        // side.
        const float along = d.x * direction.x + d.y * direction.y;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        if (along <= 1.0f || across > 2.0f * along) continue;  // not that way
        // Straight ahead beats nearer but far to the side.
        const float score = along + 2.0f * across;
        // On equal scores the earlier control in reading order stays.
        if (score < bestScore) { bestScore = score; best = n; }
    }
    if (best) {
        Set(best);
    } else if (direction.y != 0) {
        // Nothing more that way: a list under the focus scrolls a line, as the wheel
        // would, so the next press finds what came into view.
        Input::PushScroll(Screen::DesignToPixels(from), direction.y > 0 ? 1.0f : -1.0f);
    }
}

bool Focus::Activate() {
    Node* cur = S().current;
    if (!Reachable(cur)) return false;
    // The callback replaces the button's click; a disabled Focusable, or one without a callback,
    // leaves it to the button below.
    if (auto* f = cur->GetComponent<Focusable>(); f && f->enabled() && f->onActivate) {
        f->onActivate();
        return true;
    }
    if (auto* b = cur->GetComponent<Button>()) {
        PointerEventData data;
        data.position = data.pressPosition = Centre(cur);
        data.pointerPress = cur;
        b->OnPointerClick(data);
        return true;
    }
    return false;
}

bool Focus::HandleKey(const KeyPress& k) {
    State& s = S();
    // The control sees the key before any filtering, so it also gets repeats and keys with
    // modifiers.
    if (s.current && s.visible && Reachable(s.current))
        if (auto* f = s.current->GetComponent<Focusable>(); f && f->enabled() && f->onKey && f->onKey(k)) return true;
    const bool tab = k.key == KeyCode::Tab && (k.Only(KeyModNone) || k.Only(KeyModShift));
    const bool arrow = k.Only(KeyModNone) && (k.key == KeyCode::Left || k.key == KeyCode::Right ||
                                              k.key == KeyCode::Up || k.key == KeyCode::Down);
    const bool press = k.Only(KeyModNone) && (k.key == KeyCode::Return || k.key == KeyCode::Space);
    if (!tab && !arrow && !press) return false;
    // Reported as used, but a held key does not press again.
    if (press && k.repeat) return true;
    if (!s.visible) {
        // Show where the focus is before anything moves or is pressed.
        s.visible = true;
        // The focus is still good, so this key has done its work by showing it. Otherwise the
        // focus is dropped, and Tab or an arrow goes on below to pick a first control.
        if (Reachable(s.current)) return true;
        s.current = nullptr;
        if (press) return true;
    }
    // False when nothing can be pressed, which leaves the key to others.
    if (press) return Activate();
    if (tab) Next(k.Has(KeyModShift));
    else if (k.key == KeyCode::Left) Move({-1, 0});
    else if (k.key == KeyCode::Right) Move({1, 0});
    else if (k.key == KeyCode::Up) Move({0, 1});
    else Move({0, -1});
    return true;
}

void Focus::Check() {
    State& s = S();
    // Hides only the frame; the focus stays where it is for the next key.
    if (Input::GetMouseButtonDown()) s.visible = false;
    if (s.current && Reachable(s.current)) return;
    if (s.current && !s.current->IsDestroying()) {
        // Covered or switched off for now: it gets the focus back when it comes back.
        std::erase(s.covered, s.current);
        // Erased first and then added at the end, so a node is listed once and as the newest.
        s.covered.push_back(s.current);
    }
    s.current = nullptr;
    // Newest first: with one dialog over another, closing the upper one returns to the lower one's
    // control, and the page's control stays listed until it can be reached.
    for (size_t i = s.covered.size(); i-- > 0;) {
        if (Reachable(s.covered[i])) {
            s.current = s.covered[i];
            s.covered.erase(s.covered.begin() + static_cast<long>(i));
            return;
        }
    }
    // While the frame is hidden no new control is chosen, only remembered ones come back.
    if (!s.visible) return;
    const auto list = Candidates();
    if (!list.empty()) s.current = list.front();
}

// Leaves the installed flag set, because the hooks outlive a reset and would otherwise be added
// twice.
void Focus::Reset() {
    State& s = S();
    s.current = nullptr;
    s.covered.clear();
    s.visible = false;
}

} // namespace engine
