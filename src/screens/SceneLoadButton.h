#pragma once
// A button that plays the click and loads a scene: for simple layouts that need no page
// code of their own. Template setting "scene": the scene's name.
#include <string>

#include "engine/core/Component.h"

class SceneLoadButton : public engine::Component {
public:
    std::string scene;

    void Start() override;
    void OnClick();
    void Configure(const nlohmann::json& settings) override;
};
