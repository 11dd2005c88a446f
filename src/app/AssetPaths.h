#pragma once
// Where the game's data files are. An installed game keeps them in
// <prefix>/share/cardmere, found from the executable's own place so that the prefix
// can be anything (and moved); a game run from its build folder uses the source tree.
#include <filesystem>
#include <string>

namespace app {

// The assets folder for an executable at `executable` ("" asks the system where the
// running one is); `fallback` when no installed folder sits beside it.
std::string FindAssetRoot(const std::filesystem::path& executable, const std::string& fallback);

} // namespace app
