#pragma once
// Zooms its camera out on screens narrower than the 3:2 design it compares against.
#include "engine/core/Component.h"

class CameraAspectScale : public engine::Component {
public:
    float standard_width = 960;
    float standard_height = 640;
    float adjustor = 0;

    void Awake() override;
    void Configure(const nlohmann::json& j) override;
};
