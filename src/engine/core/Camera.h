#pragma once
#include "engine/core/Component.h"

namespace engine {

// An orthographic camera for world-space objects. Canvas UI is drawn in screen space
// and is not affected by it.
class Camera : public Component {
public:
    float orthographicSize = 1.0f;
    void Configure(const nlohmann::json& j) override;
};

} // namespace engine
