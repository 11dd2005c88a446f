#pragma once
// Grows the rectangle of a node centred on the screen, keeping its shape, until it
// covers the whole screen: a background shows no bare edge on a screen wider or taller
// than the design, and follows a window or a page that changes size. It never shrinks
// the rectangle below its template size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CoverScreen : public Component {
public:
    void Start() override;
    void LateUpdate() override { Fit(); }

private:
    void Fit();
    Vec2 base_;
};

} // namespace engine
