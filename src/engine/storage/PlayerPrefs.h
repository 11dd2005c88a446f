#pragma once
// Persistent key-value preferences: integers and UTF-8 texts by key.
//
// Values live in memory; Save() writes them all to one file in the data folder
// ("prefs.json"), replacing it atomically. The file is read on first use (and
// again after the data folder changes). A damaged file is read as empty with one
// error line and is left on disk until the next Save replaces it.
// Main thread only.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    // The stored integer, or defaultValue when the key is missing or holds a text.
    static int GetInt(std::string_view key, int defaultValue = 0);
    // The stored text, or defaultValue when the key is missing or holds an integer.
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    // Invalid UTF-8 is replaced (U+FFFD) on the way in, so memory and file agree.
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file when anything changed since it was read or last written.
    // False (with one error line) when the file could not be replaced; the values
    // stay in memory and the next Save tries again.
    static bool Save();

    // Forgets the values in memory and reads the file again, as a restart would.
    static void Reload();
};

} // namespace engine
