#pragma once
#include "engine/core/Component.h"

namespace engine {

// The root of a UI tree. Keeps its node's rectangle equal to the visible screen in
// design units (Screen::DesignSize(), at least 800 x 480), centred on the origin, so
// children anchored to its edges follow the window's shape.
class Canvas : public Component {
public:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    // Again before drawing: a resize between Step and Render shows at once.
    void Render(RenderContext&) override { Fit(); }
    void Fit();
};

} // namespace engine
