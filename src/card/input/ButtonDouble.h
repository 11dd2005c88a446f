#pragma once
// Tells single taps from double taps on its node. Connect OnBtnClick to the click of
// the node's button; the countdown runs on game time.
//
//   | state        | event                  | what happens                           |
//   |--------------|------------------------|----------------------------------------|
//   | idle         | click                  | tap pending, countdown = CheckDoubleTime |
//   | pending      | click, countdown > 0   | OnDoubleClicked, idle                   |
//   | pending      | click, countdown <= 0  | idle (the frame had not reported it yet)|
//   | pending      | frame, countdown <= 0  | OnClick(pointer design position), idle  |
//
// A single tap is reported CheckDoubleTime after it happened and only when no second
// tap came within that time; a double tap reports no single tap.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ButtonDouble : public engine::Component {
public:
    std::function<void()> OnDoubleClicked;
    std::function<void(engine::Vec3)> OnClick;
    float CheckDoubleTime = 0.3f;
    float countdown = 0.3f;
    bool pending = false;

    void OnBtnClick();

    // Wires the click of the Button on the same node, if there is one.
    void Awake() override;
    void Update() override;
    // "CheckDoubleTime": seconds.
    void Configure(const nlohmann::json& settings) override;
};
