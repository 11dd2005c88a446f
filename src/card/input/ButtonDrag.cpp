/*
 * Moves a node along with the pointer by adding up small steps. A press records the pointer in
 * design units, and each drag event moves the node by the difference and records the pointer
 * again. OnDragDelta is virtual, so a subclass can change what a step does.
 */
#include "card/input/ButtonDrag.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

engine::Vec3 ButtonDrag::GetLocalPos(engine::Vec2 screenPosition) {
    // Taken from the screen as it is now, not cached: a desktop window can be resized
    // in the middle of a game.
    const float ratio = engine::Screen::DesignRatio();
    // At 1600 x 960 the ratio is 0.5, so pixel (1200, 480) lies 400 right of the centre and gives
    // (200, 0).
    const engine::Vec2 centre{engine::Screen::width * 0.5f, engine::Screen::height * 0.5f};
    return {(screenPosition.x - centre.x) * ratio, (screenPosition.y - centre.y) * ratio, 0};
}

engine::Vec3 ButtonDrag::PointerDesignPos() { return GetLocalPos(engine::Input::mousePosition()); }

void ButtonDrag::OnDragDelta(engine::Vec3 delta) {
    if (node()) node()->SetLocalPosition(node()->LocalPosition() + delta);
}

void ButtonDrag::OnPointerDown(engine::PointerEventData&) {
    if (!IsEnable) return;
    startDragPos = PointerDesignPos();
    draging = true;
}

void ButtonDrag::OnDrag(engine::PointerEventData&) {
    if (!IsEnable) return;
    const engine::Vec3 p = PointerDesignPos();
    if (!draging) {
        startDragPos = p;
        draging = true;
    }
    OnDragEvent.Invoke();
    OnDragDelta(p - startDragPos);
    // Without this the next step would add the travel already applied once more.
    startDragPos = p;
}

void ButtonDrag::OnPointerUp(engine::PointerEventData&) {
    if (!IsEnable) return;
    draging = false;
}

void ButtonDrag::Configure(const nlohmann::json& j) {
    if (auto it = j.find("IsEnable"); it != j.end() && it->is_boolean()) IsEnable = it->get<bool>();
}
