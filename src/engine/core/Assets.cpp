#include "engine/core/Assets.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef CARDMERE_ASSETS_DIR
#define CARDMERE_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
std::string& RootRef() { static std::string root = CARDMERE_ASSETS_DIR; return root; }
}

const std::string& Assets::Root() { return RootRef(); }
void Assets::SetRoot(std::string root) { RootRef() = std::move(root); }
std::string Assets::Path(const std::string& relative) { return RootRef() + "/" + relative; }

std::optional<std::string> Assets::ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("cannot read file: " + path);
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace engine
