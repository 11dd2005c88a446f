/*
 * Turns a press on the node into a scale change and an event, both skipped while IsEnable is
 * false. The scale is set first, so a listener that sets its own scale wins.
 */
#include "card/input/ButtonPress.h"

#include <nlohmann/json.hpp>

#include "engine/core/Node.h"

void ButtonPress::OnPointerDown(engine::PointerEventData&) {
    if (!IsEnable) return;
    if (IsAutoScale && node()) node()->SetLocalScale({PressScale, PressScale, PressScale});
    OnPointerDownEvent.Invoke();
}

void ButtonPress::Configure(const nlohmann::json& j) {
    if (auto it = j.find("IsEnable"); it != j.end() && it->is_boolean()) IsEnable = it->get<bool>();
    if (auto it = j.find("IsAutoScale"); it != j.end() && it->is_boolean()) IsAutoScale = it->get<bool>();
    if (auto it = j.find("PressScale"); it != j.end() && it->is_number()) PressScale = it->get<float>();
}
