/*
 * Unpacks a ZIP archive into memory under size limits and serves its pictures and texts by short
 * name. FromBytes checks the entry count, then the announced sizes, then unpacks entry by entry
 * and measures the pictures; the first broken rule discards everything gathered so far. Afterwards
 * names_ keeps archive order and entries_ holds the bytes by full name, so each name in names_
 * must have its key in entries_. Both lookups walk names_, which lets archive order decide between
 * entries that match equally well.
 */
#include "engine/resources/Bundle.h"

#include <zip.h>

#include <algorithm>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string BaseName(const std::string& entry) {
    const auto slash = entry.find_last_of('/');
    return slash == std::string::npos ? entry : entry.substr(slash + 1);
}

// A leading dot does not start an extension: ".png" stays whole, while "card.back.png" gives
// "card.back".
std::string Stem(const std::string& file) {
    const auto dot = file.rfind('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

// Reads one entry, stopping at `limit` bytes whatever its header claims.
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
        // A result of exactly `limit` bytes is how FromBytes learns that an entry is too big, as
        // no other flag is passed; a shorter result means the entry ended by itself.
        if (out.size() + static_cast<std::size_t>(n) >= limit) {
            out.append(buf, limit - out.size());
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    zip_fclose(f);
    return out;
}

} // namespace

std::unique_ptr<Bundle> Bundle::FromBytes(std::string bytes, const Limits& limits, std::string* error) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<Bundle> {
        if (error) *error = "bundle refused: " + why;
        else Log::Error("bundle refused: " + why);
        return nullptr;
    };
    if (bytes.empty()) return refuse("no data");
    // libzip reads straight from our buffer; it outlives the archive below.
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
    if (!src) {
        // The text belongs to zerr, so it is copied before zip_error_fini releases it.
        const std::string why = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return refuse(why);
    }
    // On success the archive owns src and zip_discard frees it; on failure src is still ours and
    // must be freed here.
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &zerr);
    if (!za) {
        const std::string why = std::string("not a ZIP archive (") + zip_error_strerror(&zerr) + ")";
        zip_source_free(src);
        zip_error_fini(&zerr);
        return refuse(why);
    }
    zip_error_fini(&zerr);
    struct Closer {
        zip_t* za;
        ~Closer() { zip_discard(za); }  // read-only: nothing to write back
    } closer{za};

    const zip_int64_t count = zip_get_num_entries(za, 0);
    if (count < 0 || static_cast<zip_uint64_t>(count) > limits.maxEntries)
        return refuse(std::to_string(count) + " entries, more than the " + std::to_string(limits.maxEntries) + " allowed");

    // What the central directory announces, before anything is unpacked.
    zip_uint64_t announced = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // An entry without a stated size is passed over here; the unpacking loop below still holds
        // it to the limits.
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) continue;
        if (st.size > limits.maxEntryBytes)
            return refuse(std::string("entry ") + (st.name ? st.name : "?") + " unpacks to more than " +
                          ByteSizeText(limits.maxEntryBytes));
        announced += st.size;
        if (announced > limits.maxTotalBytes)
            return refuse("its entries unpack to more than " + ByteSizeText(limits.maxTotalBytes));
    }

    auto bundle = std::unique_ptr<Bundle>(new Bundle());
    // Stays at or below maxTotalBytes, so the subtraction in the loop cannot wrap. With the
    // default limits and 15 MiB already taken, `limit` is 1 MiB + 1: an entry of exactly 1 MiB
    // passes, one byte more is refused.
    std::size_t total = 0;
    double pixels = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(za, static_cast<zip_uint64_t>(i), 0);
        if (!raw) continue;
        std::string name = raw;
        if (name.empty() || name.back() == '/') continue;  // folders
        // One past the limit, so that an entry whose header lies is caught.
        const std::size_t limit = std::min(limits.maxEntryBytes, limits.maxTotalBytes - total) + 1;
        std::string why;
        auto data = ReadEntry(za, static_cast<zip_uint64_t>(i), limit, why);
        if (!data) return refuse("entry " + name + " cannot be unpacked: " + why);
        if (data->size() >= limit)
            return refuse("entry " + name + " unpacks to more than its header says or the limits allow");
        total += data->size();
        if (const auto format = Sprite::FormatOf(BaseName(name))) {
            // Pictures are decoded at their declared size when drawn: bound it now.
            const auto size = Sprite::Measure(*format, *data);
            if (size && size->x > 0 && size->y > 0) {  // others are refused when looked up
                const double area = static_cast<double>(size->x) * static_cast<double>(size->y);
                if (!(area <= limits.maxPicturePixels))
                    return refuse("picture " + name + " is " + std::to_string(static_cast<long long>(size->x)) + " x " +
                                  std::to_string(static_cast<long long>(size->y)) + " pixels, more than allowed");
                pixels += area;
                if (pixels > limits.maxTotalPixels) return refuse("its pictures hold more pixels than allowed");
            }
        }
        // The first entry of a repeated full name wins; the later one has still counted towards
        // the totals.
        if (bundle->entries_.count(name)) continue;
        bundle->names_.push_back(name);
        bundle->entries_.emplace(std::move(name), std::make_shared<const std::string>(std::move(*data)));
    }
    return bundle;
}

// Walks names_ until a picture file's stem equals the name, so of "hero.png" and "hero.svg" the
// one stored first wins, whatever its folder. A match that Sprite::FromBytes rejects ends the
// search too, and null is kept as the answer. The sprite shares the entry's bytes instead of
// copying them.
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

// The outer loop runs over the candidates, so the kind of match ranks above archive order: for
// "intro", an entry "b/intro.txt" beats an "a/intro.json" stored before it. The caller gets its
// own copy of the text.
std::optional<std::string> Bundle::GetText(const std::string& name) const {
    if (name.empty()) return std::nullopt;
    for (const std::string& candidate : {name, name + ".txt", name + ".json"}) {
        for (const auto& entry : names_)
            if (BaseName(entry) == candidate) return *entries_.at(entry);
    }
    return std::nullopt;
}

} // namespace engine
