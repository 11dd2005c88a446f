#include "engine/resources/Bundle.h"

#include <zip.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string BaseName(const std::string& entry) {
    const auto slash = entry.find_last_of('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

std::string Stem(const std::string& file) {
    const auto dot = file.rfind('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Reads one entry, refusing more than `limit` bytes whatever its header claims.
std::optional<std::string> ReadEntry(zip_t* za, zip_uint64_t index, std::size_t limit, std::string& why) {
    zip_file_t* f = zip_fopen_index(za, index, 0);
    if (!f) {
        why = zip_strerror(za);
        return std::nullopt;
    }
    std::string out;
    char buf[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(f, buf, sizeof buf);
        if (n < 0) {
            why = zip_file_strerror(f);
            zip_fclose(f);
            return std::nullopt;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > limit) {
            why = "larger than " + std::to_string(limit) + " bytes";
            zip_fclose(f);
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    zip_fclose(f);
    return out;
}

} // namespace

std::unique_ptr<Bundle> Bundle::FromBytes(std::string bytes) {
    if (bytes.empty()) {
        Log::Error("bundle: no data");
        return nullptr;
    }
    // libzip reads straight from our buffer; it outlives the archive below.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) {
        Log::Error(std::string("bundle: ") + zip_error_strerror(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &error);
    if (!za) {
        Log::Error(std::string("bundle: not a ZIP archive (") + zip_error_strerror(&error) + ")");
        zip_source_free(src);
        zip_error_fini(&error);
        return nullptr;
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<zip_uint64_t>(count) > kMaxEntries) {
        Log::Error("bundle: " + std::to_string(count) + " entries, more than the " + std::to_string(kMaxEntries) +
                   " allowed");
        zip_discard(za);
        return nullptr;
    }

    auto bundle = std::unique_ptr<Bundle>(new Bundle());
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (!raw) continue;
        std::string name = raw;
        if (name.empty() || name.back() == '/') continue;  // folders
        const std::size_t limit = std::min(kMaxEntryBytes, kMaxTotalBytes - total);
        std::string why;
        auto data = ReadEntry(za, static_cast<zip_uint64_t>(i), limit, why);
        if (!data) {
            Log::Error("bundle: entry " + name + " skipped: " + why);
            continue;
        }
        total += data->size();
        if (bundle->entries_.count(name)) continue;
        bundle->names_.push_back(name);
        bundle->entries_.emplace(std::move(name), std::make_shared<const std::string>(std::move(*data)));
    }
    zip_discard(za);  // read-only: nothing to write back
    return bundle;
}

std::shared_ptr<Sprite> Bundle::GetSprite(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    std::shared_ptr<Sprite> found;
    for (const auto& entry : names_) {
        const std::string file = BaseName(entry);
        const auto format = Sprite::FormatOf(file);
        if (!format || Stem(file) != name) continue;
        found = Sprite::FromBytes(name, "", *format, entries_.at(entry), "bundle entry " + entry);
        break;
    }
    sprites_[name] = found;  // misses are remembered too: one log line, not one a frame
    return found;
}

std::optional<std::string> Bundle::GetText(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    for (const std::string& candidate : {name, name + ".txt", name + ".json"}) {
        for (const auto& entry : names_)
            if (BaseName(entry) == candidate) return *entries_.at(entry);
    }
    return std::nullopt;
}

} // namespace engine
