#pragma once
// Scales the drag threshold (the pointer travel in pixels before a press becomes a
// drag) to the screen's density: at its start, dragTH = (pixels per inch, truncated)
// x baseTH / basePPI in integer arithmetic, and the input system takes it. With the
// defaults 420 ppi gives 12 pixels, 160 gives 4, a screen that reports 0 gives 0.
#include "engine/core/Component.h"

class DragCorrector : public engine::Component {
public:
    int baseTH = 6;     // pixels at basePPI
    int basePPI = 210;  // pixels per inch
    int dragTH = 0;     // computed at Start

    static int Threshold(float dpi, int baseTH, int basePPI);

    void Start() override;
    // "baseTH", "basePPI".
    void Configure(const nlohmann::json& settings) override;
};
