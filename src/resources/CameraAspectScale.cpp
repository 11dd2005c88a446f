/*
 * Sets the camera's orthographic size once, in Awake, from the ratio of design aspect to screen
 * aspect.
 */
#include "resources/CameraAspectScale.h"

#include <nlohmann/json.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"

void CameraAspectScale::Awake() {
    const float a = static_cast<float>(engine::Screen::width) / static_cast<float>(engine::Screen::height);
    const float s = standard_width / standard_height;
    // 1024x768 gives 1.5 / 1.333 = 1.125. Wider screens keep the configured adjustor, whose
    // default 0 fails the next test and leaves the camera alone.
    if (a < s) adjustor = s / a;
    if (adjustor > 0 && adjustor < 2)
        if (auto* cam = node()->GetComponent<engine::Camera>()) cam->orthographicSize = adjustor;
}

void CameraAspectScale::Configure(const nlohmann::json& j) {
    standard_width = j.value("standard_width", standard_width);
    standard_height = j.value("standard_height", standard_height);
    adjustor = j.value("adjustor", adjustor);
}
