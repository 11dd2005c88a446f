#pragma once
// The screen in pixels and its mapping to design units.
// The 800 x 480 design canvas is fitted inside the screen, so one design unit is
// DesignRatio() pixels' worth: ratio = max(800 / width, 480 / height) design units per pixel.
// Pixel coordinates have their origin at the lower-left corner with y up;
// design coordinates have their origin at the screen centre with y up.
#include "engine/core/Math.h"

namespace engine {

struct Screen {
    static constexpr int kDesignWidth = 800;
    static constexpr int kDesignHeight = 480;
    static inline int width = 1280;   // pixels
    static inline int height = 768;   // pixels
    static inline float dpi = 160;    // pixels per inch, as the device reports it

    static float DesignRatio() {
        const float rw = static_cast<float>(kDesignWidth) / (width > 0 ? width : 1);
        const float rh = static_cast<float>(kDesignHeight) / (height > 0 ? height : 1);
        return rw > rh ? rw : rh;
    }
    // Visible area in design units (at least 800 x 480).
    static Vec2 DesignSize() { return {width * DesignRatio(), height * DesignRatio()}; }
    static Vec2 PixelsToDesign(Vec2 px) {
        const float r = DesignRatio();
        return {(px.x - width * 0.5f) * r, (px.y - height * 0.5f) * r};
    }
    static Vec2 DesignToPixels(Vec2 d) {
        const float r = DesignRatio();
        return {d.x / r + width * 0.5f, d.y / r + height * 0.5f};
    }
};

} // namespace engine
