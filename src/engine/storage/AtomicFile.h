#pragma once
// Whole-file reads and crash-safe replacement. A write goes to a temporary file of a
// fresh name beside the target ("<name>.tmp-XXXXXX", created exclusively, so a link or
// a file planted there is never followed or reused), is flushed with fsync, renamed
// over the target, and the folder is fsynced, so a crash leaves either the old file
// or the new one, never a mix.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    static constexpr std::size_t DefaultMaxBytes = 64u << 20;

    // Empty optional when the file is missing, unreadable or larger than maxBytes;
    // *missing tells a missing file from the other failures.
    static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& path, std::string* error = nullptr,
                                                    bool* missing = nullptr, std::size_t maxBytes = DefaultMaxBytes);
    static bool Write(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

    // The temporary files of writes to `path` start with this name.
    static std::filesystem::path TempPrefixFor(const std::filesystem::path& path);
    // Temporaries a crash left behind for `path`, removed (the links themselves, never
    // what they point to). Returns how many went.
    static int RemoveStaleTemps(const std::filesystem::path& path);
};

} // namespace engine
