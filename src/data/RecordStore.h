#pragma once
// How the three records reach the preferences: the XML form, scrambled, under one key.
// Storing never flushes (the application root flushes after storing all three).
// Loading tolerates anything: a value that cannot be read is logged once at error
// level (never its content) and treated as if nothing had been stored.
#include "data/Security.h"
#include "data/SerializerHelper.h"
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
    const std::string value = engine::PlayerPrefs::GetString(key);
    if (value.empty()) return std::nullopt;
    std::string error;
    auto record = Decode<R>(value, &error);
    if (!record) QuennUtilities::Debugger::Error("Stored {0} could not be read, using defaults: {1}", key, error);
    return record;
}

} // namespace RecordStore
