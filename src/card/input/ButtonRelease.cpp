/*
 * Turns the end of a press into a scale change, an event and a drag direction, in that order, all
 * skipped while IsEnable is false.
 */
#include "card/input/ButtonRelease.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

void ButtonRelease::OnPointerDown(engine::PointerEventData&) {}

void ButtonRelease::OnPointerUp(engine::PointerEventData& e) {
    if (!IsEnable) return;
    if (IsAutoScale && node()) node()->SetLocalScale({ReleaseScale, ReleaseScale, ReleaseScale});
    OnPointerUpEvent.Invoke();
    if (!DragAction) return;
    // A drag pressed at x 100 and released at 140 gives -1; released at 60 or at 100 it gives 1.
    if (!e.dragging) DragAction(0);
    else DragAction(e.position.x > e.pressPosition.x ? -1 : 1);
}

void ButtonRelease::Configure(const nlohmann::json& j) {
    if (auto it = j.find("IsEnable"); it != j.end() && it->is_boolean()) IsEnable = it->get<bool>();
    if (auto it = j.find("IsAutoScale"); it != j.end() && it->is_boolean()) IsAutoScale = it->get<bool>();
    if (auto it = j.find("ReleaseScale"); it != j.end() && it->is_number()) ReleaseScale = it->get<float>();
}
