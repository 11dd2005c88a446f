#pragma once
// A steady spin about the vertical axis, 100 degrees per second of game time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Rotate : public engine::Component {
public:
    engine::Vec3 angle{};
    void Start() override;
    void Update() override;
};
