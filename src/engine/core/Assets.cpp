/*
 * Keeps one root folder for the whole process and reads whole files with a size limit, logging
 * failures.
 */
#include "engine/core/Assets.h"
#include "engine/core/BoundedFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

#ifndef CARDMERE_ASSETS_DIR
#define CARDMERE_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {
// Built on first use, so static initialisers elsewhere can call it too.
std::string& RootRef() { static std::string root = CARDMERE_ASSETS_DIR; return root; }
}

const std::string& Assets::Root() { return RootRef(); }
void Assets::SetRoot(std::string root) { RootRef() = std::move(root); }
std::string Assets::Path(const std::string& relative) { return RootRef() + "/" + relative; }

std::optional<std::string> Assets::ReadText(const std::string& path) {
    // The game's own files: generous, but still no device or runaway file.
    auto r = ReadBoundedFile(path, 64u << 20);
    if (!r.ok()) {
        Log::Error("cannot read file: " + path + " (" + r.error + ")");
        return std::nullopt;
    }
    // A member is not moved implicitly on return; without the move the content would be copied.
    return std::move(r.bytes);
}

} // namespace engine
