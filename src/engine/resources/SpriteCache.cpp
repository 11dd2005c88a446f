/*
 * Keeps blocks of 4-byte pixels on disk, one file for each content key and size. KeyOf hashes
 * bytes into a key, and Load and Store combine a key with width and height into a file name inside
 * the folder chosen by SetFolder. A file holds kMagic, three 32-bit fields (width, height, format)
 * in the machine's own byte order, then the rows without padding. Failed reads and writes are not
 * logged: Load reports a miss and Store gives up.
 */
#include "engine/resources/SpriteCache.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr char kMagic[6] = {'C', 'M', 'P', 'X', '1', '\0'};
constexpr size_t kHeader = sizeof kMagic + 3 * sizeof(std::uint32_t);

std::string& FolderText() {
    static std::string f;
    return f;
}

// Key 0x2a at 64 x 32 gives "000000000000002a-64x32.px". SetFolder finds the files to clear by the
// .px ending, so both must change together.
std::string FileOf(std::uint64_t key, int w, int h) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d.px", static_cast<unsigned long long>(key), w, h);
    return SpriteCache::Folder() + "/" + name;
}

} // namespace

const std::string& SpriteCache::Folder() { return FolderText(); }

void SpriteCache::SetFolder(std::string folder) {
    if (!folder.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Warning("sprite cache off: cannot use " + folder + ": " + ec.message());
            folder.clear();
        } else {
            // Window sizes come and go; past the budget, start afresh rather than keep books.
            std::uint64_t total = 0;
            for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
                if (it->is_regular_file(ec)) total += it->file_size(ec);
            if (total > kMaxBytes)
                for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
                     it.increment(ec))
                    if (it->path().extension() == ".px") fs::remove(it->path(), ec);
        }
    }
    FolderText() = std::move(folder);
}

std::uint64_t SpriteCache::KeyOf(const std::string& bytes) {
    // Changing either constant changes the keys, and files already stored would no longer be
    // found.
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::optional<SpriteCache::Pixels> SpriteCache::Load(std::uint64_t key, int w, int h) {
    if (!Enabled() || w <= 0 || h <= 0) return std::nullopt;
    const std::string file = FileOf(key, w, h);
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    const size_t body = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    unsigned char header[kHeader];
    Pixels px;
    bool ok = std::fread(header, 1, kHeader, f) == kHeader && std::memcmp(header, kMagic, sizeof kMagic) == 0;
    if (ok) {
        std::uint32_t fields[3];
        std::memcpy(fields, header + sizeof kMagic, sizeof fields);
        ok = fields[0] == static_cast<std::uint32_t>(w) && fields[1] == static_cast<std::uint32_t>(h);
        px.format = fields[2];
    }
    if (ok) {
        px.bytes.resize(body);
        // The extra fgetc demands that the file end right after the pixels. At 64 x 32 that means
        // 18 header bytes and 8192 pixel bytes, 8210 in all; a shorter or longer file counts as
        // damaged.
        ok = std::fread(px.bytes.data(), 1, body, f) == body && std::fgetc(f) == EOF;
    }
    std::fclose(f);
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(file, ec);  // damaged: made again
        return std::nullopt;
    }
    return px;
}

void SpriteCache::Store(std::uint64_t key, int w, int h, std::uint32_t format, const std::uint8_t* rows, int pitch) {
    if (!Enabled() || w <= 0 || h <= 0 || !rows || pitch < w * 4) return;
    static std::atomic<unsigned> serial{0};
    const std::string file = FileOf(key, w, h);
    // Written under a name of its own and renamed when complete, so the final name does not show a
    // half-written file; the serial keeps threads of this process apart.
    const std::string temp = file + ".tmp" + std::to_string(serial++);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return;
    const std::uint32_t fields[3] = {static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), format};
    bool ok = std::fwrite(kMagic, 1, sizeof kMagic, f) == sizeof kMagic &&
              std::fwrite(fields, 1, sizeof fields, f) == sizeof fields;
    // pitch is the step between rows in memory and may exceed the w * 4 bytes written: w = 3 with
    // pitch 16 writes 12 bytes and skips 4.
    for (int y = 0; ok && y < h; ++y)
        ok = std::fwrite(rows + static_cast<size_t>(y) * pitch, 1, static_cast<size_t>(w) * 4, f) ==
             static_cast<size_t>(w) * 4;
    // fclose stands first in the test so that it runs even after a failed write; it can also
    // report an error of its own when it flushes.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) std::filesystem::remove(temp, ec);
}

} // namespace engine
