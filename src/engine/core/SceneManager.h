#pragma once
#include <string>

#include "engine/core/Engine.h"

namespace engine {

// Scene loads take effect at the end of the frame; nodes marked DontDestroyOnLoad survive.
class SceneManager {
public:
    static void LoadScene(const std::string& name) { Engine::Get().RequestScene(name); }
    static const std::string& ActiveScene() { return Engine::Get().CurrentScene(); }
};

} // namespace engine
