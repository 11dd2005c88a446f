#pragma once
// How the three records reach the preferences: the XML form, scrambled, under one key.
// Storing never flushes (the application root flushes after storing all three).
// Loading tolerates anything: a value that cannot be read is logged once at error
// level (never its content), the file holding it is set aside, and the record comes
// from the backup file when that one can be read, else from its defaults; the next
// save writes a whole file again. Each record
// stands alone: one that cannot be read costs no other. What happened is passed on to
// StoreNotice for the player.
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "data/StoreNotice.h"
#include "diagnostics/Debugger.h"
#include "engine/storage/PlayerPrefs.h"

#include <optional>
#include <string>
#include <string_view>

namespace RecordStore {

template <class R>
void Store(std::string_view key, const R& record) {
    engine::PlayerPrefs::SetString(key, QuennUtilities::Security::Security::Encrypt(QuennUtilities::SerializerHelper::Serialize(record)));
}

// Decodes one stored value; the reason for a failure goes to *error.
template <class R>
std::optional<R> Decode(std::string_view value, std::string* error) {
    const auto xml = QuennUtilities::Security::Security::Decrypt(value, error);
    if (!xml) return std::nullopt;
    return QuennUtilities::SerializerHelper::Deserialize<R>(*xml, error);
}

template <class R>
std::optional<R> Load(std::string_view key) {
    using engine::PlayerPrefs;
    const PlayerPrefs::Recovery recovery = PlayerPrefs::LastRecovery();
    const bool present = PlayerPrefs::HasKey(key);
    const std::string value = PlayerPrefs::GetString(key);
    if (!value.empty()) {
        std::string error;
        if (auto record = Decode<R>(value, &error)) {
            if (recovery != PlayerPrefs::Recovery::None) StoreNotice::Restored(key);
            return record;
        }
        QuennUtilities::Debugger::Error("Stored {0} could not be read: {1}", key, error);
        PlayerPrefs::SetAsideFile();
    } else if (present || recovery == PlayerPrefs::Recovery::None || recovery == PlayerPrefs::Recovery::Repaired) {
        // Nothing stored: an empty value, a first start, or a record the good backup
        // does not hold either.
        return std::nullopt;
    }
    if (const auto backup = PlayerPrefs::BackupString(key); backup && !backup->empty() && *backup != value) {
        std::string error;
        if (auto record = Decode<R>(*backup, &error)) {
            QuennUtilities::Debugger::Warn("Stored {0} was taken from the backup", key);
            StoreNotice::Restored(key);
            // Back in the file at the next save.
            PlayerPrefs::SetString(key, *backup);
            return record;
        }
    }
    QuennUtilities::Debugger::Warn("Stored {0} is lost, using defaults", key);
    StoreNotice::Reset(key);
    // The file holding it is set aside; the value goes, so that the next save does not
    // write it again.
    if (present) PlayerPrefs::DeleteKey(key);
    return std::nullopt;
}

} // namespace RecordStore
