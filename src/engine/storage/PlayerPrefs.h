#pragma once
// Persistent key-value preferences: integers and UTF-8 texts by key.
//
// Values live in memory; Save() writes them all to one file in the data folder
// ("prefs.json"), replacing it atomically, reads it back, and only when it reads back
// as written copies it to the backup ("prefs.json.bak") the same way. The file is read
// on first use (and again after the data folder changes).
//
// A file that cannot be read whole is set aside under a dated name
// ("prefs.json.damaged-YYYYMMDD-HHMMSS") instead of being overwritten later; the values
// come from the backup then, with whatever entries of the damaged file could still be
// read laid over them (one bad entry never costs the others). Recovery() tells what
// the last read had to do.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <optional>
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
    // False (with one error line) when the file could not be replaced or would not
    // read back (too large for the reader, or not what was written); the values stay
    // in memory, the old file stays as it was, and the next Save tries again.
    static bool Save();

    // Forgets the values in memory and reads the file again, as a restart would.
    static void Reload();

    // --- damage and failures ------------------------------------------------------------
    enum class Recovery {
        None,      // the file read cleanly, or there was none and no backup either
        Repaired,  // the file was missing or damaged; values came from the backup, with
                   // what could still be read of the file laid over them
        Partial,   // the file and the backup were damaged: only what could still be
                   // read of them is there
        Lost,      // the file and the backup were unreadable: nothing could be read
    };
    static Recovery LastRecovery();
    // The backup's text under key, for a record whose value in the file cannot be
    // used; empty when the backup lacks it or cannot be read at all.
    static std::optional<std::string> BackupString(std::string_view key);
    // Sets the file as it is on disk aside under a dated name (once per read), for a
    // value in it that was found unusable. The values in memory stay.
    static void SetAsideFile();

    struct SaveStatus {
        bool ok = true;             // the last Save that had to write succeeded
        std::string error;          // why it failed
        uint64_t attempts = 0;      // writes tried since start
        uint64_t failuresInRow = 0; // failed writes since the last good one
    };
    static const SaveStatus& LastSave();

    static std::filesystem::path FilePath();
    static std::filesystem::path BackupPath();
    // Set-aside copies are named FilePath() (or BackupPath()) + this + a date.
    static constexpr std::string_view DamagedInfix = ".damaged-";
    // The largest file the reader takes; Save never writes a larger one.
    static std::size_t MaxFileBytes();
};

} // namespace engine
