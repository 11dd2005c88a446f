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
    // Limits that bound what untrusted bytes may make us hold.
    static constexpr std::size_t kMaxEntries = 1000;
    static constexpr std::size_t kMaxEntryBytes = 16u << 20;    // one entry, uncompressed
    static constexpr std::size_t kMaxTotalBytes = 128u << 20;   // all entries, uncompressed

    // Null, with one log line, when the bytes are not a ZIP archive or hold more than
    // kMaxEntries entries. Entries that are too big or cannot be read are skipped with a
    // log line naming them.
    static std::unique_ptr<Bundle> FromBytes(std::string bytes);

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
