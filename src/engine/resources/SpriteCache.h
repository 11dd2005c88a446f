#pragma once
// Rasterised sprites kept on disk between runs, so that a start does not rasterise the
// home page's pictures again (the background alone takes tens of milliseconds).
// One file per picture and pixel size, named by a hash of the source bytes and the size:
//   <16 hex digits>-<w>x<h>.px   = "CMPX1\0" magic, w, h, pixel format (uint32 each),
//                                  then w * h * 4 bytes of pixels, row by row
// A file of any other length or header is ignored and rasterised again. Off until a
// folder is set (the window sets one; tests and headless runs never touch the disk).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SpriteCache {
public:
    // Empty turns the cache off. A folder over kMaxBytes is emptied first. Set it before
    // anything is drawn: the renderer's workers read it.
    static void SetFolder(std::string folder);
    static const std::string& Folder();
    static bool Enabled() { return !Folder().empty(); }

    static constexpr std::uint64_t kMaxBytes = 96ull << 20;
    // Smaller pictures rasterise faster than a file opens.
    static constexpr int kMinPixels = 48 * 48;

    struct Pixels {
        std::uint32_t format = 0;  // the renderer's pixel format code
        std::vector<std::uint8_t> bytes;  // w * h * 4, rows packed
    };
    static std::uint64_t KeyOf(const std::string& sourceBytes);
    // Thread-safe, as is Store.
    static std::optional<Pixels> Load(std::uint64_t key, int w, int h);
    // rows: h rows of w * 4 bytes, `pitch` bytes apart. Written to a temporary file and
    // renamed, so a reader never sees half a picture.
    static void Store(std::uint64_t key, int w, int h, std::uint32_t format, const std::uint8_t* rows, int pitch);
};

} // namespace engine
