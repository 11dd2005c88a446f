/*
 * Turns pointer events into clicks and a tint. Press, release, disabling and SetInteractable
 * change two flags and then call ApplyTint, which works out the colour from those flags alone. A
 * click changes neither flag; it only runs the listeners.
 */
#include "engine/ui/Button.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"

namespace engine {

int ClickEvent::AddListener(Listener fn) {
    // An empty function still uses up an id but is not stored, so Invoke never meets one.
    const int id = nextId_++;
    if (fn) listeners_.push_back({id, std::move(fn)});
    return id;
}

void ClickEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void ClickEvent::Invoke() {
    // A copy: a listener may clear the list, or destroy the button, while we run.
    const std::vector<Entry> now = listeners_;
    for (const Entry& e : now) {
        try {
            e.fn();
        } catch (const std::exception& ex) {
            Log::Error(std::string("click listener failed: ") + ex.what());
        } catch (...) {
            Log::Error("click listener failed");
        }
    }
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Ends a press in progress, so switching on again shows the idle look, not the held one.
    if (!on) pressed_ = false;
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable_ || !IsActiveAndEnabled()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    // Checked again here because a click can also come straight from the keyboard focus, without a
    // press before it.
    if (!interactable_ || !IsActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::Configure(const nlohmann::json& j) {
    if (auto it = j.find("interactable"); it != j.end() && it->is_boolean()) SetInteractable(it->get<bool>());
}

void Button::ApplyTint() {
    Image* img = node() ? node()->GetComponent<Image>() : nullptr;
    if (!img) return;
    if (!interactable_) img->SetTint({kDisabledShade, kDisabledShade, kDisabledShade, kDisabledAlpha});
    else if (pressed_) img->SetTint({kPressedShade, kPressedShade, kPressedShade, 1});
    else img->SetTint(Color::White());
}

} // namespace engine
