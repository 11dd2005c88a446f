#pragma once
// A packed resource bundle: a ZIP archive held in memory, read once when loaded.
// Pictures are looked up by base name (the entry's file name without folder and
// extension, .png or .svg); text assets by name, name.txt or name.json.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Sprite.h"

namespace engine {

class Bundle {
public:
    // What untrusted bytes may make us hold. A few kilobytes of ZIP can unpack into
    // gigabytes, and a small PNG can declare a picture of gigapixels; both are caught
    // from the archive's and the pictures' headers before anything is unpacked or
    // decoded, and again while unpacking (headers can lie).
    struct Limits {
        std::size_t maxEntries = 256;
        std::size_t maxEntryBytes = 4u << 20;    // one entry, uncompressed
        std::size_t maxTotalBytes = 16u << 20;   // all entries, uncompressed
        double maxPicturePixels = 2048.0 * 2048; // one picture, width x height
        double maxTotalPixels = 4096.0 * 4096;   // all pictures together
    };

    // Null when the bytes are not a ZIP archive or break a limit: then the whole
    // bundle is refused, with one line saying why (in *error when given, else logged);
    // so is an archive with an entry that cannot be unpacked.
    static std::unique_ptr<Bundle> FromBytes(std::string bytes, const Limits& limits, std::string* error = nullptr);
    static std::unique_ptr<Bundle> FromBytes(std::string bytes) { return FromBytes(std::move(bytes), Limits{}); }

    // The picture of that base name, or null. Measured on first use, then kept.
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    // The text of the entry name, name.txt or name.json (first found), or nullopt.
    std::optional<std::string> GetText(const std::string& name) const;
    // Full entry names as stored (folders included), in archive order.
    const std::vector<std::string>& EntryNames() const { return names_; }

private:
    Bundle() = default;
    std::vector<std::string> names_;
    std::map<std::string, std::shared_ptr<const std::string>> entries_;  // full name -> bytes
    mutable std::map<std::string, std::shared_ptr<Sprite>> sprites_;    // base name -> sprite
};

} // namespace engine
