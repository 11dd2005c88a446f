/*
 * Picks one folder for the program's persistent files and reads, writes, checks and deletes files
 * in it by plain name. The choice sits in one static state: Set records a path and marks the
 * cached result stale, and the next Get resolves it, tries to create the folder and keeps the
 * result until Set is called again. The file calls first put the name through IsAllowedName, then
 * join it to Get() and leave the disk work to AtomicFile or std::filesystem.
 */
#include "engine/storage/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace engine {
namespace {
struct State {
    std::filesystem::path chosen;   // empty: default
    std::filesystem::path resolved; // cache of Get()
    bool ready = false;
    uint64_t generation = 0;
};
State& S() { static State s; return s; }

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* out = nullptr;
    // The returned path copies pw_dir, which points into buf and would dangle after the return.
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &out) == 0 && out && out->pw_dir) return out->pw_dir;
    return {};
}
} // namespace

void DataFolder::Set(const std::filesystem::path& path) {
    State& s = S();
    s.chosen = path;
    // The disk is not touched here; the next Get resolves and creates the folder, and the new
    // generation makes PlayerPrefs read its file again.
    s.ready = false;
    ++s.generation;
}

uint64_t DataFolder::Generation() { return S().generation; }

std::filesystem::path DataFolder::DefaultPath() {
    // XDG asks for absolute paths only; a relative value is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / "cardmere";
    const std::filesystem::path home = HomeFolder();
    if (!home.empty()) return home / ".local" / "share" / "cardmere";
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return (ec ? std::filesystem::path("/tmp") : temp) / "cardmere";
}

const std::filesystem::path& DataFolder::Get() {
    State& s = S();
    if (s.ready) return s.resolved;
    s.resolved = s.chosen.empty() ? DefaultPath() : s.chosen;
    // Set before the folder is tried, so a failure is logged once and not at every call; the path
    // is returned all the same.
    s.ready = true;
    std::error_code ec;
    std::filesystem::create_directories(s.resolved, ec);
    if (ec || !std::filesystem::is_directory(s.resolved, ec))
        Log::Error("Data folder " + s.resolved.string() + " cannot be created: " + ec.message());
    return s.resolved;
}

bool DataFolder::IsAllowedName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
    // The length 3 keeps the NUL in the set; without it the view would end after the two
    // separators.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // The preferences file, its backup and set-aside copies, and temporaries of writes.
    if (name.starts_with(PrefsFileName) || name.ends_with(".tmp") || name.find(".tmp-") != std::string_view::npos) return false;
    return true;
}

std::optional<std::vector<uint8_t>> DataFolder::ReadFile(std::string_view name) {
    if (!IsAllowedName(name)) {
        Log::Error("Data folder: refused file name");
        return std::nullopt;
    }
    std::string error;
    bool missing = false;
    auto bytes = AtomicFile::Read(Get() / name, &error, &missing);
    if (!bytes && !missing) Log::Error("Data folder: " + error);
    return bytes;
}

bool DataFolder::WriteFileAtomic(std::string_view name, std::span<const uint8_t> bytes) {
    if (!IsAllowedName(name)) {
        Log::Error("Data folder: refused file name");
        return false;
    }
    std::string error;
    if (AtomicFile::Write(Get() / name, bytes, &error)) {
        // Runs only after a successful write, whose own temporary has by then been renamed over
        // the target.
        AtomicFile::RemoveStaleTemps(Get() / name); // what a crash in an earlier write left
        return true;
    }
    Log::Error("Data folder: " + error);
    return false;
}

bool DataFolder::WriteFileAtomic(std::string_view name, std::string_view bytes) {
    return WriteFileAtomic(name, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool DataFolder::FileExists(std::string_view name) {
    if (!IsAllowedName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Get() / name, ec);
}

bool DataFolder::DeleteFile(std::string_view name) {
    if (!IsAllowedName(name)) return false;
    std::error_code ec;
    return std::filesystem::remove(Get() / name, ec);
}

} // namespace engine
