#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/crypto/Utf8.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

namespace engine {
namespace {
// File layout: {"format": "cardmere-prefs", "version": 1, "ints": {...}, "strings": {...}}.
constexpr const char* FormatName = "cardmere-prefs";
constexpr int FormatVersion = 1;

using Value = std::variant<int, std::string>;

struct State {
    std::map<std::string, Value, std::less<>> values;
    bool loaded = false;
    uint64_t folderGeneration = 0;
    bool dirty = false;
};
State& S() { static State s; return s; }

std::filesystem::path FilePath() { return DataFolder::Get() / DataFolder::PrefsFileName; }

bool Parse(const std::vector<uint8_t>& bytes, std::map<std::string, Value, std::less<>>& out, std::string& why) {
    const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) { why = "not valid JSON"; return false; }
    if (!doc.is_object()) { why = "not a JSON object"; return false; }
    auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != FormatName) {
        why = "unknown format";
        return false;
    }
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<int64_t>() != FormatVersion) {
        why = "unknown version";
        return false;
    }
    if (auto ints = doc.find("ints"); ints != doc.end()) {
        if (!ints->is_object()) { why = "\"ints\" is not an object"; return false; }
        for (auto it = ints->begin(); it != ints->end(); ++it) {
            const auto& v = it.value();
            if (!v.is_number_integer()) { why = "an integer value is not an integer"; return false; }
            if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)
                                       : (v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX)) {
                why = "an integer value is out of range";
                return false;
            }
            out[it.key()] = static_cast<int>(v.get<int64_t>());
        }
    }
    if (auto strings = doc.find("strings"); strings != doc.end()) {
        if (!strings->is_object()) { why = "\"strings\" is not an object"; return false; }
        for (auto it = strings->begin(); it != strings->end(); ++it) {
            if (!it.value().is_string()) { why = "a text value is not a string"; return false; }
            if (out.count(it.key())) { why = "a key is both integer and text"; return false; }
            out[it.key()] = it.value().get<std::string>();
        }
    }
    return true;
}

// Written by hand rather than through a json object: the stored records are large
// texts, and copying and escaping them char by char made the flush slow. Texts are
// valid UTF-8 (SetString makes sure), so only quotes, backslashes and control
// characters need escaping.
void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    std::size_t run = 0;
    constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    const auto needsEscape = [&](uint64_t w) {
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
    for (const auto& [key, value] : values) size += key.size() + 16 + (std::holds_alternative<std::string>(value) ? std::get<std::string>(value).size() : 0);
    std::string out;
    out.reserve(size);
    out += "{\n\t\"format\": \"";
    out += FormatName;
    out += "\",\n\t\"version\": " + std::to_string(FormatVersion) + ",\n\t\"ints\": {";
    bool first = true;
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

void LoadFromDisk(State& s) {
    s.values.clear();
    s.loaded = true;
    s.dirty = false;
    s.folderGeneration = DataFolder::Generation();
    const std::filesystem::path path = FilePath();
    std::string error;
    bool missing = false;
    const auto bytes = AtomicFile::Read(path, &error, &missing);
    if (!bytes) {
        if (!missing) Log::Error("Preferences could not be read, starting empty: " + error);
        return;
    }
    std::map<std::string, Value, std::less<>> values;
    std::string why;
    if (!Parse(*bytes, values, why)) {
        // Left on disk as it is: only the next Save replaces it.
        Log::Error("Preferences file " + path.string() + " is damaged (" + why + "), starting empty");
        return;
    }
    s.values = std::move(values);
}

State& Loaded() {
    State& s = S();
    if (!s.loaded || s.folderGeneration != DataFolder::Generation()) LoadFromDisk(s);
    return s;
}

std::string CleanKey(std::string_view key) { return Utf8::Sanitize(key); }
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
    s.values.clear();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    State& s = Loaded();
    if (!s.dirty) return true;
    const std::string text = Serialize(s.values);
    std::string error;
    if (!AtomicFile::Write(FilePath(), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
                           &error)) {
        Log::Error("Preferences could not be saved: " + error);
        return false;
    }
    s.dirty = false;
    return true;
}

void PlayerPrefs::Reload() { LoadFromDisk(S()); }

} // namespace engine
