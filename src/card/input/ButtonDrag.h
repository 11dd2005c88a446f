#pragma once
// Follows a press with the pointer: every drag step moves the node by the pointer's
// travel since the step before, in design units.
//
//   | event    | IsEnable | what happens                                            |
//   |----------|----------|---------------------------------------------------------|
//   | press    | true     | startDragPos = pointer (design units), draging = true   |
//   | drag     | true     | OnDragEvent; OnDragDelta(pointer - startDragPos);        |
//   |          |          | startDragPos = pointer                                   |
//   | release  | true     | draging = false                                          |
//   | any      | false    | ignored                                                  |
//
// A drag step that comes without a press seen (IsEnable was switched on during the
// press) starts measuring from where the pointer is, so nothing jumps.
// A switched-off component (or an inactive node) receives no events at all.
#include "engine/core/Component.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/Button.h"

class ButtonDrag : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IDragHandler,
                   public engine::IPointerUpHandler {
public:
    bool IsEnable = true;
    engine::ClickEvent OnDragEvent;  // raised at every drag step
    bool draging = false;            // a press is in progress
    engine::Vec3 startDragPos{};     // pointer at the previous step, design units

    // Design units of a screen position in pixels (origin lower-left): its offset from
    // the screen's centre times the design ratio, max(800 / width, 480 / height).
    static engine::Vec3 GetLocalPos(engine::Vec2 screenPosition);
    // The platform's current pointer position in design units.
    static engine::Vec3 PointerDesignPos();

    // Moves the node by delta (local position).
    virtual void OnDragDelta(engine::Vec3 delta);

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    // "IsEnable": bool.
    void Configure(const nlohmann::json& settings) override;
};
