#pragma once
#include <memory>
#include <string>

namespace engine {

// A sound as loaded from an asset folder: the audio device decodes the bytes.
struct AudioClip {
    std::string name;   // file name without extension, unique in its folder
    std::string path;   // where it came from (for log lines)
    std::shared_ptr<const std::string> bytes;
};

} // namespace engine
