#pragma once
// Wiggle: after a pause the node is set to ScaleIntial and, with IsRotate, swings to
// -20 degrees about z over 0.2 s and back to 0 over 0.2 s, starting 0.2 s after the
// swing has ended. The swings are tweens with the tween system's default easing, in
// game time. Then the next pause is chosen.
//
//   | phase | countdown | this frame                                                |
//   |-------|-----------|-----------------------------------------------------------|
//   | any   | above 0   | count down, nothing else                                  |
//   | -1    | 0 or less | phase 0, pause 3 s if DelayMin == DelayMax, else random   |
//   |       |           | between DelayMin and DelayMax                             |
//   | 0     | 0 or less | wiggle, phase -1, countdown 0                             |
#include "engine/core/Component.h"

class ShakeEff : public engine::Component {
public:
    int phase = -1;         // -1 choosing a pause, 0 pause running
    float countdown = 0;    // seconds
    float DelayMin = 4;
    float DelayMax = 6;
    float ScaleIntial = 1;
    float ScaleTar = 1;     // kept for the templates; the wiggle does not use it
    bool IsRotate = true;

    void Update() override;
    // "DelayMin", "DelayMax", "ScaleIntial", "ScaleTar", "IsRotate".
    void Configure(const nlohmann::json& j) override;
};
