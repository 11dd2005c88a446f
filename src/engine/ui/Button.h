#pragma once
// A clickable control. Its look is the Image on the same node, tinted:
//
//   | state                 | tint of the Image          |
//   |-----------------------|----------------------------|
//   | idle                  | white (as drawn)           |
//   | held (down, not up)   | colour x 0.8               |
//   | not interactable      | grey 0.78, alpha x 0.6     |
//
// onClick runs when the pointer dispatcher reports a click: press and release on this
// button without a drag in between. Nothing runs while not interactable, disabled or
// inactive.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"

namespace engine {

class Image;

// The click listeners of a button. Listeners may add or remove listeners while running;
// changes take effect at the next Invoke.
class ClickEvent {
public:
    using Listener = std::function<void()>;
    // Returns an id for RemoveListener.
    int AddListener(Listener fn);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    int Count() const { return static_cast<int>(listeners_.size()); }
    // Calls every listener in the order added. An exception from one is logged; the
    // others still run.
    void Invoke();

private:
    struct Entry { int id; Listener fn; };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    ClickEvent onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }

    // Tint factors of the table above.
    static constexpr float kPressedShade = 0.8f;
    static constexpr float kDisabledShade = 0.78f;
    static constexpr float kDisabledAlpha = 0.6f;

    void Start() override { ApplyTint(); }
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    // "interactable": bool.
    void Configure(const nlohmann::json& j) override;

private:
    void ApplyTint();
    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace engine
