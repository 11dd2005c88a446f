#pragma once
// One-frame rescale: after SetScaleToScale the node shows at 1.01 x its base scale for
// exactly one frame, then returns to the base. The card calls it after every move and
// turn so that it settles visibly.
//
//   | counter | this frame                         |
//   |---------|------------------------------------|
//   | 0       | scale = 1.01 * localScale, then 1  |
//   | 1       | scale = localScale, then 2         |
//   | 2       | nothing                            |
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ScaleSpecial : public engine::Component {
public:
    engine::Vec3 localScale{1, 1, 1};  // the base scale
    int counter = 2;

    void SetScaleToScale() { counter = 0; }

    void Update() override;
    // "localScale" [x, y, z].
    void Configure(const nlohmann::json& j) override;
};
