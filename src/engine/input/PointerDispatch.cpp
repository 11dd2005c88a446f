#include "engine/input/PointerDispatch.h"

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"

namespace engine {

// One pointer, events taken in queue order. "hit" is Raycast at the event's position;
// a target is the first node from the press hit upwards with an enabled handler of
// that kind, chosen once at the press.
//
//   | state     | event                          | sent                                        |
//   |-----------|--------------------------------|---------------------------------------------|
//   | pressed   | Down                           | OnPointerDown to the press target (down     |
//   |           |                                | handler, else up handler); click and drag   |
//   |           |                                | targets remembered                          |
//   | held      | Move, travel <= threshold px   | nothing                                     |
//   | dragged   | Move, travel > threshold px,   | first time OnBeginDrag then OnDrag to the   |
//   |           | a drag target exists           | drag target; every later Move OnDrag        |
//   | released  | Up                             | OnPointerUp to the press target; OnEndDrag  |
//   |           |                                | if dragged; OnPointerClick to the click     |
//   |           |                                | target if not dragged and the release hit   |
//   |           |                                | leads to the same click target              |
//   | cancelled | Down while already pressed     | as released, never a click; then the new    |
//   |           |                                | press                                       |
//   | cancelled | Input::Reset                   | nothing                                     |
//
// Travel is measured in pixels from the press point, so the threshold is the same on
// every screen density (DragCorrector scales it). Once a drag begins, the press never
// clicks, even if the drag target went away. Without a drag target nothing is dragged
// and a release on the same target still clicks.
// A target that is destroyed (or being destroyed), inactive, or whose handlers are all
// disabled at delivery time receives nothing; the rest of the press goes on.

namespace {

bool Live(const Node* n) { return n && !n->IsDestroying() && n->ActiveInHierarchy(); }

template <class I>
bool Handles(const Node* n) {
    for (auto& c : n->Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
    return false;
}

template <class I>
Node* FirstUpwards(Node* from) {
    for (Node* n = from; n; n = n->Parent())
        if (Handles<I>(n)) return n;
    return nullptr;
}

// Calls fn on every enabled component of node implementing I. Handlers may disable
// one another or deactivate the node; each is checked right before its call.
template <class I, class Fn>
void Send(Node* node, Fn&& fn) {
    if (!Live(node)) return;
    std::vector<std::pair<Component*, I*>> targets;
    for (auto& c : node->Components())
        if (auto* h = dynamic_cast<I*>(c.get())) targets.emplace_back(c.get(), h);
    for (auto& [c, h] : targets)
        if (c->IsActiveAndEnabled() && !node->IsDestroying()) fn(*h);
}

Node* RaycastNode(Node& n, Vec2 p) {
    if (!n.ActiveSelf() || n.IsDestroying()) return nullptr;
    auto& kids = n.Children();
    for (size_t i = kids.size(); i-- > 0;)
        if (Node* hit = RaycastNode(*kids[i], p)) return hit;
    for (auto& c : n.Components())
        if (c->IsActiveAndEnabled() && c->RaycastHit(p)) return &n;
    return nullptr;
}

} // namespace

Node* PointerDispatch::Raycast(Vec2 designPoint) {
    return RaycastNode(Engine::Get().SceneRoot(), designPoint);
}

void PointerDispatch::Handle(PointerAction action, Vec2 pixels, int threshold) {
    const Vec2 design = Screen::PixelsToDesign(pixels);
    switch (action) {
    case PointerAction::Down:
        if (pressed_) Release(pixels, design, true);
        Press(pixels, design);
        break;
    case PointerAction::Move:
        if (pressed_) Move(pixels, design, threshold);
        break;
    case PointerAction::Up:
        if (pressed_) Release(pixels, design, false);
        break;
    }
}

void PointerDispatch::Scroll(Vec2 pixels, float lines) {
    const Vec2 design = Screen::PixelsToDesign(pixels);
    Node* hit = Raycast(design);
    Node* target = hit ? FirstUpwards<IScrollHandler>(hit) : nullptr;
    if (!target) return;
    PointerEventData data;
    data.position = data.pressPosition = design;
    data.pixelPosition = pixels;
    data.scrollLines = lines;
    Send<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
}

void PointerDispatch::Track(Vec2 pixels, Vec2 design) {
    data_.delta = design - lastDesign_;
    data_.position = design;
    data_.pixelPosition = pixels;
    lastDesign_ = design;
}

void PointerDispatch::Press(Vec2 pixels, Vec2 design) {
    Node* hit = Raycast(design);
    pressed_ = true;
    dragged_ = false;
    pressPixels_ = pixels;
    lastDesign_ = design;
    pressNode_ = hit ? FirstUpwards<IPointerDownHandler>(hit) : nullptr;
    if (!pressNode_ && hit) pressNode_ = FirstUpwards<IPointerUpHandler>(hit);
    clickNode_ = hit ? FirstUpwards<IPointerClickHandler>(hit) : nullptr;
    dragNode_ = hit ? FirstUpwards<IDragHandler>(hit) : nullptr;
    if (!dragNode_ && hit) dragNode_ = FirstUpwards<IBeginDragHandler>(hit);

    data_ = PointerEventData{};
    data_.position = data_.pressPosition = design;
    data_.pixelPosition = pixels;
    data_.pointerPress = pressNode_;
    data_.pointerDrag = dragNode_;
    Send<IPointerDownHandler>(pressNode_, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void PointerDispatch::Move(Vec2 pixels, Vec2 design, int threshold) {
    Track(pixels, design);
    if (!dragged_) {
        if (!dragNode_ || (pixels - pressPixels_).Length() <= static_cast<float>(threshold)) return;
        dragged_ = true;
        data_.dragging = true;
        Send<IBeginDragHandler>(dragNode_, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
    }
    Send<IDragHandler>(dragNode_, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void PointerDispatch::Release(Vec2 pixels, Vec2 design, bool cancelled) {
    Track(pixels, design);
    // What is under the release before the up handlers change it (a pressed button
    // shrinking back must not lose its own click).
    Node* hit = cancelled || dragged_ || !clickNode_ ? nullptr : Raycast(design);
    Node* releaseClick = hit ? FirstUpwards<IPointerClickHandler>(hit) : nullptr;
    // Cleared first: a handler may reset input or start a new press.
    pressed_ = false;
    Node* press = pressNode_;
    Node* drag = dragNode_;
    Node* click = clickNode_;
    const bool dragged = dragged_;
    pressNode_ = dragNode_ = clickNode_ = nullptr;

    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
    if (dragged) Send<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    data_.dragging = false;
    if (click && releaseClick == click)
        Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
}

void PointerDispatch::Forget(Node* node) {
    if (pressNode_ == node) pressNode_ = nullptr;
    if (dragNode_ == node) dragNode_ = nullptr;
    if (clickNode_ == node) clickNode_ = nullptr;
    if (data_.pointerPress == node) data_.pointerPress = nullptr;
    if (data_.pointerDrag == node) data_.pointerDrag = nullptr;
}

void PointerDispatch::Reset() {
    pressed_ = false;
    dragged_ = false;
    pressNode_ = dragNode_ = clickNode_ = nullptr;
    data_ = PointerEventData{};
}

} // namespace engine
