/*
 * Keeps integers and texts by key in one static state and moves them between memory and a JSON
 * file with a backup. The accessors go through Loaded, which reads the file on first use or after
 * a change of folder; setters alter only memory and mark it dirty, and Save writes the whole set
 * when it is marked. On reading, Reader collects the good entries and the first fault, and
 * LoadFromDisk takes the file alone or merges it with the backup. Serialize and Reader must agree
 * on the layout and on EntrySum, or saved entries are dropped at the next start.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/crypto/Utf8.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <variant>

namespace engine {
namespace {
// File layout: {"format": "cardmere-prefs", "version": 1, "sums": {...}, "ints": {...},
// "strings": {...}}. "sums" holds a check sum of every entry (written first, so that a
// file cut short still has them): a damaged entry is found even where it still parses,
// as a flipped character inside a scrambled record often does. Files without "sums"
// (older ones) are read unchecked.
constexpr const char* FormatName = "cardmere-prefs";
// Reader accepts exactly this number, so raising it alone makes existing files count as damaged:
// LoadFromDisk would set them aside, though their entries would still be read.
constexpr int FormatVersion = 1;

using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// A 64-bit check sum of one entry, eight bytes a step; it guards against damage, not
// against anyone who means harm.
uint64_t EntrySum(std::string_view key, const Value& value) {
    // The constants and steps below are part of the file format: after a change to them the stored
    // sums no longer match, and Run drops those entries.
    uint64_t h = 0x243F6A8885A308D3ull;
    const auto mix = [&h](uint64_t w) {
        h ^= w;
        h *= 0x9FB21C651E98DF25ull;
        h ^= h >> 29;
    };
    const auto bytes = [&](std::string_view t) {
        // The length goes in first because the tail of 0 to 7 bytes is padded with zeros: "a" and
        // "a" followed by a NUL differ only by it. A text of 11 bytes mixes 11, one full word and
        // a last word with 3 bytes; one of 8 bytes mixes 8, the word and a last 0.
        mix(t.size());
        std::size_t i = 0;
        for (; i + 8 <= t.size(); i += 8) {
            uint64_t w;
            std::memcpy(&w, t.data() + i, 8);
            mix(w);
        }
        uint64_t last = 0;
        std::memcpy(&last, t.data() + i, t.size() - i);
        mix(last);
    };
    bytes(key);
    // Bit 32 marks an integer, and the cast to 32 bits keeps a negative sign from spreading above
    // it: 5 mixes 0x100000005 and -1 mixes 0x1FFFFFFFF.
    if (const int* i = std::get_if<int>(&value)) mix(0x100000000ull | static_cast<uint32_t>(*i));
    else bytes(std::get<std::string>(value));
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

std::string SumText(uint64_t sum) {
    // Sixteen digits and the closing NUL. Width and lower case must stay fixed because Run
    // compares sums as text: 0x1f becomes "000000000000001f".
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(sum));
    return buf;
}

struct State {
    Values values;
    bool loaded = false;
    uint64_t folderGeneration = 0;
    bool dirty = false;
    PlayerPrefs::Recovery recovery = PlayerPrefs::Recovery::None;
    bool setAside = false;            // the file of this read was already set aside
    std::optional<Values> backup;     // read on first need
    PlayerPrefs::SaveStatus save;
};
State& S() { static State s; return s; }

// Reads the file event by event, so that whatever came before a fault is kept:
// a cut-off file keeps its complete entries, a bad entry costs only itself, and a
// damaged "format" or "version" does not throw away good entries.
class Reader {
public:
    using json = nlohmann::json;
    Values values;
    std::string fault; // empty: the file is exactly what this game writes

    bool null() { return Other(); }
    bool boolean(bool) { return Other(); }
    bool number_integer(json::number_integer_t v) {
        return Integer(v >= INT_MIN && v <= INT_MAX, v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : 0);
    }
    bool number_unsigned(json::number_unsigned_t v) {
        return Integer(v <= static_cast<uint64_t>(INT_MAX), v <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(v) : 0);
    }
    bool number_float(json::number_float_t, const json::string_t&) { return Other(); }
    bool string(json::string_t& v) {
        if (depth_ == 1 && topKey_ == "format") {
            formatOk_ = v == FormatName;
            return true;
        }
        if (depth_ == 2 && section_ == Section::Sums) {
            sums_.insert_or_assign(key_, std::move(v));
            return true;
        }
        if (depth_ != 2 || section_ != Section::Strings) return Other();
        auto it = values.find(key_);
        // The kind read first wins and the second only leaves a fault; a key repeated within one
        // section keeps its last value.
        if (it != values.end() && std::holds_alternative<int>(it->second)) return Bad("a key is both integer and text");
        values.insert_or_assign(key_, std::move(v));
        return true;
    }
    bool binary(json::binary_t&) { return Other(); }
    bool start_object(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool key(json::string_t& k) {
        if (depth_ == 1) topKey_ = k;
        else if (depth_ == 2) key_ = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        // started_ is still false for an empty file or plain garbage, and true once an opening
        // bracket was seen. Returning false ends the parse, but the entries collected so far stay
        // in values.
        Bad(started_ ? "cut short or not valid JSON" : "not valid JSON");
        return false;
    }

    void Run(const std::vector<uint8_t>& bytes) {
        json::sax_parse(bytes.begin(), bytes.end(), this);
        if (fault.empty() && !formatOk_) fault = "unknown format";
        if (fault.empty() && !versionOk_) fault = "unknown version";
        if (!sumsSeen_) return;
        // This check runs after a fault too. If a file breaks off inside the number 123, after 12,
        // the parser can still deliver 12; its sum does not match, so the entry goes instead of
        // passing as a wrong value. An entry with no sum at all is dropped as well.
        for (auto it = values.begin(); it != values.end();) {
            auto sum = sums_.find(it->first);
            if (sum != sums_.end() && sum->second == SumText(EntrySum(it->first, it->second))) {
                ++it;
                continue;
            }
            Bad("an entry does not match its check sum");
            it = values.erase(it);
        }
    }

private:
    enum class Section { Other, Ints, Strings, Sums };
    bool Bad(const char* why) {
        // Keeps the first fault and returns true so that the parse goes on and one bad entry does
        // not stop those after it.
        if (fault.empty()) fault = why;
        return true;
    }
    bool Integer(bool inRange, int v) {
        if (depth_ == 1 && topKey_ == "version") {
            // The range test matters for a number such as 4294967297, which a bare cast to int
            // would turn into 1, the known version.
            versionOk_ = inRange && v == FormatVersion;
            return true;
        }
        if (depth_ != 2 || section_ != Section::Ints) return Other();
        if (!inRange) return Bad("an integer value is out of range");
        auto it = values.find(key_);
        if (it != values.end() && std::holds_alternative<std::string>(it->second)) return Bad("a key is both integer and text");
        values.insert_or_assign(key_, v);
        return true;
    }
    // A value where this game writes none, or of the wrong kind; unknown members are
    // ignored.
    bool Other() {
        started_ = true;
        if (depth_ == 0) return Bad("not a JSON object");
        if (depth_ == 1 && topKey_ == "ints") return Bad("\"ints\" is not an object");
        if (depth_ == 1 && topKey_ == "strings") return Bad("\"strings\" is not an object");
        if (depth_ == 2 && section_ == Section::Ints) return Bad("an integer value is not an integer");
        if (depth_ == 2 && section_ == Section::Strings) return Bad("a text value is not a string");
        return true;
    }
    bool Open(bool object) {
        if (depth_ == 0 && !object) Bad("not a JSON object");
        if (depth_ == 1 && (topKey_ == "ints" || topKey_ == "strings" || topKey_ == "sums")) {
            if (object) {
                section_ = topKey_ == "ints" ? Section::Ints : topKey_ == "strings" ? Section::Strings : Section::Sums;
                sumsSeen_ = sumsSeen_ || section_ == Section::Sums;
            } else {
                Other();
            }
        } else if (depth_ == 2) {
            Other();
        }
        started_ = true;
        ++depth_;
        return true;
    }
    bool Close() {
        if (depth_ > 0) --depth_;
        if (depth_ <= 1) section_ = Section::Other;
        return true;
    }

    // 0 is outside the root, 1 among its members (named by topKey_), 2 inside a section such as
    // "ints" (named by key_). A value at 3 or deeper is never stored.
    int depth_ = 0;
    bool started_ = false;
    std::string topKey_, key_;
    Section section_ = Section::Other;
    bool formatOk_ = false, versionOk_ = false, sumsSeen_ = false;
    std::map<std::string, std::string, std::less<>> sums_;
};

// Written by hand rather than through a json object: the stored records are large
// texts, and copying and escaping them char by char made the flush slow. Texts are
// valid UTF-8 (SetString makes sure), so only quotes, backslashes and control
// characters need escaping.
void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    // Start of the plain characters not yet copied; they are appended in one piece when a
    // character needs an escape, and the rest after the loop.
    std::size_t run = 0;
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const auto needsEscape = [&](uint64_t w) {
        // XOR turns a matching byte into 0, and (x - ones) & ~x & highs is nonzero exactly when
        // some byte of x is 0. Subtracting 0x20 finds control characters the same way: a tab gives
        // 0x09 - 0x20 = 0xE9, whose top bit is set while that of 0x09 is not. ~w leaves out bytes
        // from 0x80 up, so text beyond ASCII does not leave the fast path.
        const uint64_t quote = w ^ (ones * '"'), slash = w ^ (ones * '\\');
        const uint64_t control = (w - ones * 0x20) & ~w & highs;
        return (control | ((quote - ones) & ~quote & highs) | ((slash - ones) & ~slash & highs)) != 0;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Eight plain characters at a time (the values are mostly Base64).
        while (i + 8 <= text.size()) {
            uint64_t w;
            std::memcpy(&w, text.data() + i, 8);
            if (needsEscape(w)) break;
            i += 8;
        }
        if (i >= text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.substr(run, i - run));
        run = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        }
        }
    }
    out.append(text.substr(run));
    out.push_back('"');
}

std::string Serialize(const std::map<std::string, Value, std::less<>>& values) {
    std::size_t size = 128;
    for (const auto& [key, value] : values) size += 2 * key.size() + 48 + (std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 0);
    std::string out;
    out.reserve(size);
    out += "{\n\t\"format\": \"";
    out += FormatName;
    out += "\",\n\t\"version\": " + std::to_string(FormatVersion) + ",\n\t\"sums\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        out += first ? "\n\t\t" : ",\n\t\t";
        first = false;
        AppendJsonString(out, key);
        out += ": \"" + SumText(EntrySum(key, value)) + "\"";
    }
    // If first is still true the section got no entry and closes as {} on one line; otherwise the
    // brace gets a line of its own.
    out += first ? "},\n\t\"ints\": {" : "\n\t},\n\t\"ints\": {";
    first = true;
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value)) {
            out += first ? "\n\t\t" : ",\n\t\t";
            first = false;
            AppendJsonString(out, key);
            out += ": " + std::to_string(*i);
        }
    }
    out += first ? "},\n\t\"strings\": {" : "\n\t},\n\t\"strings\": {";
    first = true;
    for (const auto& [key, value] : values) {
        if (const std::string* text = std::get_if<std::string>(&value)) {
            out += first ? "\n\t\t" : ",\n\t\t";
            first = false;
            AppendJsonString(out, key);
            out += ": ";
            AppendJsonString(out, *text);
        }
    }
    out += first ? "}\n}\n" : "\n\t}\n}\n";
    return out;
}

std::filesystem::path MainPath() { return DataFolder::Get() / DataFolder::PrefsFileName; }
std::filesystem::path BackPath() {
    std::filesystem::path p = MainPath();
    p += ".bak";
    return p;
}

struct ReadResult {
    bool missing = false;
    bool clean = false;
    std::string fault;
    Values values; // what could be read, even from a damaged file
};

ReadResult ReadValues(const std::filesystem::path& path) {
    ReadResult r;
    std::string error;
    const auto bytes = AtomicFile::Read(path, &error, &r.missing, PlayerPrefs::MaxFileBytes());
    // A missing file ends here too, with clean false and a fault text, so callers must look at
    // missing before they speak of damage.
    if (!bytes) {
        r.fault = error;
        return r;
    }
    Reader reader;
    reader.Run(*bytes);
    r.values = std::move(reader.values);
    r.fault = std::move(reader.fault);
    r.clean = r.fault.empty();
    return r;
}

constexpr std::size_t KeptDamagedFiles = 5;

// "prefs.json.damaged-20261225-223900", with "-2", "-3" ... when taken.
void SetAside(const std::filesystem::path& path) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::filesystem::path base = path;
    base += std::string(PlayerPrefs::DamagedInfix) + stamp;
    std::filesystem::path target = base;
    struct stat st{};
    // lstat counts a dangling link as a taken name, where stat would call it free and the rename
    // would replace it.
    for (int n = 2; ::lstat(target.c_str(), &st) == 0 && n < 1000; ++n) target = base.string() + "-" + std::to_string(n);
    if (::rename(path.c_str(), target.c_str()) != 0) {
        if (errno != ENOENT) Log::Error("Preferences: the damaged file " + path.string() + " could not be set aside: " + std::strerror(errno));
        return;
    }
    Log::Warning("Preferences: the damaged file is kept as " + target.string());
    // A file damaged at every start must not fill the disk: the newest few are kept.
    const std::string prefix = path.filename().string() + std::string(PlayerPrefs::DamagedInfix);
    // Copies of the backup start with "prefs.json.bak.damaged-" and do not match the file's own
    // prefix, so the limit applies to each of the two separately.
    std::vector<std::filesystem::path> kept;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().starts_with(prefix)) kept.push_back(it->path());
    // The date in the name sorts as text, so the oldest stamps come first. With 7 copies, i = 0
    // and 1 are removed; with 5 or fewer the condition fails at once, without a subtraction that
    // could wrap below zero.
    std::sort(kept.begin(), kept.end());
    for (std::size_t i = 0; i + KeptDamagedFiles < kept.size(); ++i) std::filesystem::remove(kept[i], ec);
}

void LoadFromDisk(State& s) {
    s.values.clear();
    s.loaded = true;
    s.dirty = false;
    s.recovery = PlayerPrefs::Recovery::None;
    s.setAside = false;
    s.backup.reset();
    s.folderGeneration = DataFolder::Generation();
    const std::filesystem::path path = MainPath();
    AtomicFile::RemoveStaleTemps(path);
    AtomicFile::RemoveStaleTemps(BackPath());
    ReadResult main = ReadValues(path);
    if (main.clean) {
        s.values = std::move(main.values);
        return;
    }
    if (!main.missing) {
        Log::Error("Preferences file " + path.string() + " is damaged (" + main.fault + ")");
        SetAside(path);
        s.setAside = true;
    }
    ReadResult back = ReadValues(BackPath());
    if (main.missing && back.missing) return; // a first start
    if (!back.clean && !back.missing) {
        Log::Error("Preferences backup " + BackPath().string() + " is damaged (" + back.fault + ")");
        SetAside(BackPath());
    }
    // The backup is what the file held at the last good save (or the one before); the
    // entries still readable in the file are newer, so they win.
    s.backup = back.values;
    s.values = std::move(back.values);
    for (auto& [key, value] : main.values) s.values.insert_or_assign(key, std::move(value));
    // A missing backup has clean false too, so a damaged file with readable entries and no backup
    // gives Partial, while a missing file with a clean backup that holds entries gives Repaired.
    s.recovery = s.values.empty() ? PlayerPrefs::Recovery::Lost
                 : back.clean    ? PlayerPrefs::Recovery::Repaired
                                 : PlayerPrefs::Recovery::Partial;
    if (s.recovery == PlayerPrefs::Recovery::Lost) Log::Error("Preferences: neither the file nor its backup could be read, starting empty");
    else Log::Warning(back.clean ? "Preferences: restored from the backup" : "Preferences: kept what could be read");
    // Written back whole at the next Save even when nothing else changes.
    s.dirty = true;
}

State& Loaded() {
    State& s = S();
    // Save comes through here as well: after a change of folder it finds a freshly read state, so
    // unsaved values of the old folder are dropped and never written into the new one. Call Save
    // before DataFolder::Set to keep them.
    if (!s.loaded || s.folderGeneration != DataFolder::Generation()) LoadFromDisk(s);
    return s;
}

// Keys need this as much as texts do: AppendJsonString copies bytes from 0x80 up unchecked, and
// the JSON parser rejects invalid UTF-8.
std::string CleanKey(std::string_view key) { return Utf8::Sanitize(key); }

bool Fail(State& s, std::string why) {
    // dirty is left as it is, so the next Save tries again; the false lets Save return this call
    // directly.
    ++s.save.failuresInRow;
    s.save.ok = false;
    s.save.error = std::move(why);
    Log::Error("Preferences could not be saved: " + s.save.error);
    return false;
}
} // namespace

bool PlayerPrefs::HasKey(std::string_view key) {
    State& s = Loaded();
    return s.values.find(key) != s.values.end();
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    State& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    State& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::string(defaultValue);
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    State& s = Loaded();
    // A key holds one value of either kind, so this replaces a text under the same key, and no key
    // is written to both "ints" and "strings".
    s.values.insert_or_assign(CleanKey(key), value);
    s.dirty = true;
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    State& s = Loaded();
    s.values.insert_or_assign(CleanKey(key), Utf8::Sanitize(value));
    s.dirty = true;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    State& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void PlayerPrefs::DeleteAll() {
    State& s = Loaded();
    // The next Save writes empty sections, which read as a clean file, so the old values do not
    // come back from the backup.
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    State& s = Loaded();
    if (!s.dirty) return true;
    ++s.save.attempts;
    const std::string text = Serialize(s.values);
    // Never write what the next start would refuse to read.
    if (text.size() > MaxFileBytes())
        return Fail(s, "the values take " + std::to_string(text.size()) + " bytes, more than the " +
                           std::to_string(MaxFileBytes()) + " a start reads");
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::string error;
    if (!AtomicFile::Write(MainPath(), bytes, &error)) return Fail(s, error);
    // The backup only ever holds a file that was read back whole.
    const auto back = AtomicFile::Read(MainPath(), &error, nullptr, MaxFileBytes());
    // Sizes are compared first because std::equal reads as many bytes from back as the written
    // text has. On a mismatch dirty stays set and the backup is not touched.
    if (!back || back->size() != bytes.size() || !std::equal(bytes.begin(), bytes.end(), back->begin()))
        return Fail(s, "the file does not read back as written" + (back ? std::string() : ": " + error));
    s.dirty = false;
    s.setAside = false;
    s.save.ok = true;
    s.save.error.clear();
    s.save.failuresInRow = 0;
    // A failed backup is logged but does not make Save fail; as dirty is already clear, it is
    // tried again only when a later change is saved.
    if (AtomicFile::Write(BackPath(), bytes, &error)) s.backup.reset(); // now the same as the file
    else Log::Error("Preferences backup could not be written: " + error);
    return true;
}

void PlayerPrefs::Reload() { LoadFromDisk(S()); }

PlayerPrefs::Recovery PlayerPrefs::LastRecovery() { return Loaded().recovery; }

std::optional<std::string> PlayerPrefs::BackupString(std::string_view key) {
    State& s = Loaded();
    // A missing backup gives an empty map, which is cached like a real one, so repeated calls do
    // not go to the disk again until a Save or a new read resets it.
    if (!s.backup) {
        ReadResult back = ReadValues(BackPath());
        if (!back.clean && !back.missing) Log::Error("Preferences backup " + BackPath().string() + " is damaged (" + back.fault + ")");
        s.backup = std::move(back.values);
    }
    auto it = s.backup->find(key);
    if (it == s.backup->end()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

void PlayerPrefs::SetAsideFile() {
    // The caller logged why; SetAside logs where the file went.
    State& s = Loaded();
    if (s.setAside) return;
    s.setAside = true;
    // Keep the backup in memory first: once the file is gone it is the only copy read.
    (void)BackupString("");
    SetAside(MainPath());
    // The values in memory have no good file now, so the next Save must write even without a
    // change. That Save replaces the backup too, so an older text wanted from BackupString has to
    // be fetched before it.
    s.dirty = true;
}

// Uses S() and not Loaded, so asking for the status does not read the file. The reference also
// shows the results of later Saves.
const PlayerPrefs::SaveStatus& PlayerPrefs::LastSave() { return S().save; }
std::filesystem::path PlayerPrefs::FilePath() { return MainPath(); }
std::filesystem::path PlayerPrefs::BackupPath() { return BackPath(); }
// 64u << 20 is 67108864 bytes. ReadValues and Save share this limit, so a file that Save lets
// through is not refused for its size at the next start.
std::size_t PlayerPrefs::MaxFileBytes() { return AtomicFile::DefaultMaxBytes; }

} // namespace engine
