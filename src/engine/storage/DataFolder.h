#pragma once
// The persistent data folder: $XDG_DATA_HOME/cardmere, else ~/.local/share/cardmere,
// unless the application sets another one (--data-dir). The folder is created on
// first use. Other code keeps its cached files here under fixed names.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class DataFolder {
public:
    // An empty path goes back to the default location.
    static void Set(const std::filesystem::path& path);
    // The folder in use, created if missing (a failure is logged once per folder).
    static const std::filesystem::path& Get();
    // Where the folder is when nothing was set, from the environment.
    static std::filesystem::path DefaultPath();
    // Rises each time Set is called, so users can notice a change of folder.
    static uint64_t Generation();

    // Files directly in the folder, by a plain name ("MoreGameConfig"). Names with
    // separators, "."/"..", temporary-file names and the preferences file's names
    // (the file, its backup, copies set aside) are refused.
    static bool IsAllowedName(std::string_view name);
    static std::optional<std::vector<uint8_t>> ReadFile(std::string_view name);
    static bool WriteFileAtomic(std::string_view name, std::span<const uint8_t> bytes);
    static bool WriteFileAtomic(std::string_view name, std::string_view bytes);
    static bool FileExists(std::string_view name);
    static bool DeleteFile(std::string_view name);

    // Name of the preferences file inside the folder.
    static constexpr std::string_view PrefsFileName = "prefs.json";
};

} // namespace engine
