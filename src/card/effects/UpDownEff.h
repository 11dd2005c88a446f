#pragma once
// Bob: the node's local y goes up and down by `range` around the start y at `speed`
// units per second of game time; x and z stay.
//
//   | direction | local y                   | this frame                  |
//   |-----------|---------------------------|-----------------------------|
//   | up        | below start y + range     | y += speed * dt             |
//   | up        | start y + range or more   | turn down, nothing else     |
//   | down      | above start y - range     | y -= speed * dt             |
//   | down      | start y - range or less   | turn up, nothing else       |
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UpDownEff : public engine::Component {
public:
    engine::Vec2 startPos{0, 0};
    float speed = 100;   // units per second
    float range = 100;   // units either side of the start y
    float shift = 0;     // stored only
    int direction = 1;   // +1 up, -1 down

    // Sets the values without moving the node; a direction other than -1 or 1 means up.
    void Intial(engine::Vec2 start, float speed, float range, float shift, int direction);

    void Update() override;
    // "startPos" [x, y], "speed", "range", "shift", "direction".
    void Configure(const nlohmann::json& j) override;
};
