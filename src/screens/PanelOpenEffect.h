#pragma once
// Scales its node in at the start step: from 0 to TargetScale over OpenTime seconds of
// real time with PanelEase (out-back overshoots a little before it settles).
#include "engine/core/Component.h"
#include "engine/tween/Easing.h"

class PanelOpenEffect : public engine::Component {
public:
    float TargetScale = 1;
    float OpenTime = 0.5f;
    engine::Ease PanelEase = engine::Ease::OutBack;

    void Start() override;
    // "TargetScale", "OpenTime" (numbers).
    void Configure(const nlohmann::json& settings) override;
};
