#pragma once
// Reports the release of a press on its node: when enabled, scales the node to
// ReleaseScale (if IsAutoScale), raises OnPointerUpEvent and, when DragAction is
// connected, tells which way the pointer went:
//
//   | pointer during the press        | DragAction(direction) |
//   |---------------------------------|-----------------------|
//   | no drag                         | 0                     |
//   | dragged, released to the right  | -1                    |
//   | dragged, released to the left   | +1 (also straight)    |
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Button.h"

class ButtonRelease : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    bool IsEnable = true;
    bool IsAutoScale = true;
    float ReleaseScale = 1;
    engine::ClickEvent OnPointerUpEvent;
    std::function<void(int)> DragAction;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    // "IsEnable", "IsAutoScale", "ReleaseScale".
    void Configure(const nlohmann::json& settings) override;
};
