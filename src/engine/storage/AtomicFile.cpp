#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {
void Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const uint8_t* p, std::size_t n) {
    while (n) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}
} // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& path) {
    std::filesystem::path t = path;
    t += ".tmp";
    return t;
}

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::filesystem::path& path, std::string* error,
                                                     bool* missing, std::size_t maxBytes) {
    if (missing) *missing = false;
    // Non-blocking so that a FIFO planted under the name cannot hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        Fail(error, "cannot open " + path.string());
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    struct stat st{};
    if (::fstat(fd, &st) != 0) {
        Fail(error, "cannot read " + path.string());
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error) *error = path.string() + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    if (static_cast<uint64_t>(st.st_size) > maxBytes) {
        if (error) *error = path.string() + " is too large";
        ::close(fd);
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // The file may have grown since fstat; read on, within the limit.
            if (bytes.size() >= maxBytes) break;
            bytes.resize(std::min(maxBytes, bytes.size() + 4096));
        }
        const ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            Fail(error, "cannot read " + path.string());
            ::close(fd);
            return std::nullopt;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error) {
    const std::filesystem::path temp = TempPathFor(path);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Fail(error, "cannot create " + temp.string());
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        Fail(error, "cannot write " + temp.string());
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, "cannot write " + temp.string());
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path.string());
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable. A folder that cannot be opened or synced
    // (some file systems refuse) still holds the complete new file.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace engine
