/*
 * Takes a scene name from the template settings, listens to the Button on its own node and loads
 * that scene when pressed.
 */
#include "screens/SceneLoadButton.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "screens/Extension.h"
#include "screens/GameRoot.h"

void SceneLoadButton::Configure(const nlohmann::json& settings) {
    // A missing or non-string value leaves the name as it was instead of throwing.
    if (auto it = settings.find("scene"); it != settings.end() && it->is_string()) scene = it->get<std::string>();
}

void SceneLoadButton::Start() {
    auto* button = node()->GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("SceneLoadButton on " + node()->name + ": no Button");
        return;
    }
    Extension::AddListener(button, [this] { OnClick(); });
}

void SceneLoadButton::OnClick() {
    if (GameRoot::Instance) GameRoot::Instance->PlayButtonClick();
    // With an empty name the press gives the click and nothing else.
    if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}
