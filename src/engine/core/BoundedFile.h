#pragma once
// Reads a whole local file that outside input names (a deal file, a script, a cached
// download) without trusting it: regular files only, never more than the size the
// caller says such a file can have. A device such as /dev/zero, a FIFO or a folder is
// refused before anything is read, and a file that grows while it is read stops at
// the limit.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct BoundedRead {
    enum class Failure { None, Missing, NotRegular, Folder, TooLarge, Unreadable };
    Failure failure = Failure::None;
    std::string bytes;   // the content when ok()
    std::string error;   // one line naming the file and the real problem, when !ok()
    bool ok() const { return failure == Failure::None; }
};

// `what` names the file in the error line, e.g. "deal file" gives
// "deal file /x is a folder, not a file".
BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes, const std::string& what = "file");

// "64 KB", "16 MB": sizes for messages.
std::string ByteSizeText(std::size_t bytes);

} // namespace engine
