#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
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

std::filesystem::path AtomicFile::TempPrefixFor(const std::filesystem::path& path) {
    std::filesystem::path t = path;
    t += ".tmp-";
    return t;
}

int AtomicFile::RemoveStaleTemps(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const std::string prefix = TempPrefixFor(path).filename().string();
    int removed = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) && ::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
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
    // mkostemp creates with O_EXCL: whatever already lies under the name, a link
    // included, makes it pick another name instead of writing through it.
    std::string temp = TempPrefixFor(path).string() + "XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(error, "cannot create a temporary file beside " + path.string());
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        Fail(error, "cannot write " + temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Fail(error, "cannot write " + temp);
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Fail(error, "cannot replace " + path.string());
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable. A folder that cannot be opened or synced
    // (some file systems refuse) still holds the complete new file; only an I/O
    // error means the new file may not be there after a power cut.
    std::filesystem::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        const bool synced = ::fsync(dfd) == 0 || errno != EIO;
        ::close(dfd);
        if (!synced) {
            errno = EIO;
            Fail(error, "cannot sync the folder of " + path.string());
            return false;
        }
    }
    return true;
}

} // namespace engine
