/*
 * Reads a whole file through one descriptor under a byte limit, reporting each failure as a kind
 * and a message. The type and size are checked before the first read, and the size again as bytes
 * arrive, since the file can change in between.
 */
#include "engine/core/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

std::string ByteSizeText(std::size_t bytes) {
    // Only exact multiples are shortened: 65536 gives "64 KB", but 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KB";
    return std::to_string(bytes) + " bytes";
}

BoundedRead ReadBoundedFile(const std::filesystem::path& path, std::size_t maxBytes, const std::string& what) {
    BoundedRead r;
    const std::string name = what + " " + path.string();
    auto fail = [&](BoundedRead::Failure f, std::string why) {
        r.failure = f;
        // Clearing the bytes keeps a failed read from handing out partial content.
        r.error = name + " " + why;
        r.bytes.clear();
        return r;
    };
    // Non-blocking: opening a FIFO must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Saved at once, because later library calls may overwrite errno.
        const int e = errno;
        if (e == ENOENT) return fail(BoundedRead::Failure::Missing, "does not exist");
        return fail(BoundedRead::Failure::Unreadable, std::string("cannot be opened: ") + std::strerror(e));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    // Asks the open descriptor, not the path, so the answer holds for the very file being read
    // even if the path is replaced.
    if (::fstat(fd, &st) != 0) return fail(BoundedRead::Failure::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail(BoundedRead::Failure::Folder, "is a folder, not a file");
    if (!S_ISREG(st.st_mode)) return fail(BoundedRead::Failure::NotRegular, "is not a regular file");
    const std::string tooLarge = "is larger than " + ByteSizeText(maxBytes);
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return fail(BoundedRead::Failure::TooLarge, tooLarge);

    // One byte past the limit tells a file that grew meanwhile from one that fits.
    r.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == r.bytes.size()) {
            if (got > maxBytes) return fail(BoundedRead::Failure::TooLarge, tooLarge);
            // With a limit of 10000 and a reported size of 3000, the buffer grows from 3001 to
            // 7097 to 10001; filling that last one means too large.
            r.bytes.resize(std::min(maxBytes + 1, got + 4096));
        }
        const ssize_t n = ::read(fd, r.bytes.data() + got, r.bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(BoundedRead::Failure::Unreadable, std::string("cannot be read: ") + std::strerror(errno));
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return fail(BoundedRead::Failure::TooLarge, tooLarge);
    // Drops the spare byte, and more if the file shrank.
    r.bytes.resize(got);
    return r;
}

} // namespace engine
