#include "engine/core/Camera.h"

#include <nlohmann/json.hpp>

namespace engine {

// A missing key keeps the size the camera already has.
void Camera::Configure(const nlohmann::json& j) { orthographicSize = j.value("orthographicSize", orthographicSize); }

} // namespace engine
