#pragma once
// Where the game's data files live (templates, scenes, textures, sounds, the built-in
// file server). Set once at start-up; defaults to the source tree's assets folder.
#include <optional>
#include <string>

namespace engine {

class Assets {
public:
    static const std::string& Root();
    static void SetRoot(std::string root);
    // Path below the root, e.g. "Textures/GameScreen".
    static std::string Path(const std::string& relative);
    // Whole file as bytes-in-a-string; nullopt (and one log line) when it cannot be read.
    static std::optional<std::string> ReadText(const std::string& absolutePath);
};

} // namespace engine
