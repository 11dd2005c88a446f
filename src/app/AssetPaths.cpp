#include "app/AssetPaths.h"

#include <system_error>

#ifndef CARDMERE_ASSETS_FROM_BINDIR
#define CARDMERE_ASSETS_FROM_BINDIR "../share/cardmere"
#endif

namespace app {

std::string FindAssetRoot(const std::filesystem::path& executable, const std::string& fallback) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = executable;
    if (exe.empty()) exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fallback;
    // The installed tree is known by its scenes; a bare share/cardmere is not enough.
    const fs::path root = exe.parent_path() / CARDMERE_ASSETS_FROM_BINDIR;
    if (!fs::is_directory(root / "Scenes", ec)) return fallback;
    const fs::path clean = fs::weakly_canonical(root, ec);
    return (ec ? root : clean).string();
}

} // namespace app
