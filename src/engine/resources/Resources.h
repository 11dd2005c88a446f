#pragma once
// Everything of one asset folder by kind. Folders are relative to Assets::Root() and
// read flat (no subfolders), files in name order. Names are file names without the
// extension and must be unique in a folder: a second file of the same name is
// skipped with an error naming both. Unreadable files are logged and skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/AudioClip.h"
#include "engine/resources/Sprite.h"

namespace engine {

class Resources {
public:
    // Every .svg and .png of e.g. "Textures/GameScreen"; the sprites' folder key is the
    // last part of the path ("GameScreen").
    static std::vector<std::shared_ptr<Sprite>> LoadAllSprites(const std::string& folder);
    // Every .wav, .ogg, .mp3 and .flac of e.g. "Sounds", bytes read.
    static std::vector<AudioClip> LoadAllClips(const std::string& folder);
    // Names of every .json of e.g. "Prefabs"; Templates::Load builds them.
    static std::vector<std::string> Templates(const std::string& folder = "Prefabs");
};

} // namespace engine
