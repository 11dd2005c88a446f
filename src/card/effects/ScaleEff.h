#pragma once
// Pulse: the node's x and y scale swing between MinScale and MaxScale at ScaleSpeed,
// in game time. Used for the card's pulse and the hint highlights.
//
//   | direction | x scale            | this frame                                  |
//   |-----------|--------------------|---------------------------------------------|
//   | growing   | below MaxScale     | x, y += ScaleSpeed * dt; z scale becomes 0  |
//   | growing   | MaxScale or more   | turn to shrinking, nothing else             |
//   | shrinking | above MinScale     | x, y -= ScaleSpeed * dt                     |
//   | shrinking | MinScale or less   | turn to growing, nothing else               |
//
// While the start delay is above 0 a frame only counts it down. The turning frame
// changes nothing, so the scale overshoots a bound by at most one frame's step.
#include "engine/core/Component.h"

class ScaleEff : public engine::Component {
public:
    int direction = 1;        // +1 growing, -1 shrinking
    float delay = 0;          // seconds before the pulse starts
    float MaxScale = 1.05f;
    float MinScale = 0.9f;
    float ScaleSpeed = 0.2f;  // scale units per second

    // Sets the bounds and speed and switches the component on or off.
    void Init(float maxScale, float minScale, float speed, bool enabled);

    void Update() override;
    // "MaxScale", "MinScale", "ScaleSpeed", "delay".
    void Configure(const nlohmann::json& j) override;
};
