#pragma once
// Reports the press of its node: when enabled, scales the node to PressScale (if
// IsAutoScale) and raises OnPointerDownEvent. On a card face this is the press that
// selects the card.
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Button.h"

class ButtonPress : public engine::Component, public engine::IPointerDownHandler {
public:
    bool IsEnable = true;
    bool IsAutoScale = true;
    float PressScale = 1.1f;
    engine::ClickEvent OnPointerDownEvent;

    void OnPointerDown(engine::PointerEventData& e) override;
    // "IsEnable", "IsAutoScale", "PressScale".
    void Configure(const nlohmann::json& settings) override;
};
