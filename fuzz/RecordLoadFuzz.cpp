/*
 * Feeds arbitrary bytes to the loading of saved records and checks that accepted input survives
 * being written and read again. Run picks a route by the first byte and passes on the rest as a
 * stored value, as XML to be encrypted first, as text for the small parsers, or as a whole
 * preferences file. A broken rule comes back as false, with its text in why. The routes share
 * PlayerPrefs and the records' shared instances, so they reset an instance before loading it and
 * again after a passing check.
 */
#include "RecordLoadFuzz.h"

#include "data/CommonSetting.h"
#include "data/DateTime.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "data/RecordStore.h"
#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"

#include <fstream>
#include <string_view>

namespace RecordLoadFuzz {
namespace {
using QuennUtilities::SerializerHelper;

bool Fail(std::string* why, const char* rule) {
    if (why) *why = rule;
    return false;
}

// Writing what was read and reading it again must give the same text.
template <class R>
bool WritesBackTheSame(const R& record) {
    // The record's first text is compared with its second, not with the input, so input may be
    // spelled differently and still pass.
    const std::string once = SerializerHelper::Serialize(record);
    const auto again = SerializerHelper::Deserialize<R>(once);
    return again && SerializerHelper::Serialize(*again) == once;
}

template <class R> R& SharedInstance();
template <> GameData& SharedInstance<GameData>() { return GameData::Instance(); }
template <> PlayerData& SharedInstance<PlayerData>() { return PlayerData::Instance(); }
template <> CommonSetting& SharedInstance<CommonSetting>() { return CommonSetting::Instance(); }

template <class R> std::string DefaultsText();
template <> std::string DefaultsText<GameData>() { return SerializerHelper::Serialize(*GameData::MakeFresh()); }
template <> std::string DefaultsText<PlayerData>() {
    PlayerData p;
    p.Intial();
    return SerializerHelper::Serialize(p);
}
template <> std::string DefaultsText<CommonSetting>() {
    CommonSetting c;
    c.Intial();
    c.UserGroup = 0;
    return SerializerHelper::Serialize(c);
}
template <class R> std::string Comparable(R& r) { return SerializerHelper::Serialize(r); }
template <> std::string Comparable<CommonSetting>(CommonSetting& r) {
    // The copy takes the zero, so the shared record keeps its own group; DefaultsText zeroes its
    // side too, or the two texts could differ by chance.
    CommonSetting c = r;
    c.UserGroup = 0; // drawn at random for a new record
    return SerializerHelper::Serialize(c);
}

template <class R>
void ResetShared() { R::ResetInstance(); }

template <class R>
bool LoadStored(std::string_view value, std::string* why) {
    engine::PlayerPrefs::SetString(R::PrefsKey, value);
    const std::string stored = engine::PlayerPrefs::GetString(R::PrefsKey);
    std::string error;
    const auto decoded = RecordStore::Decode<R>(stored, &error);
    if (decoded && !WritesBackTheSame(*decoded)) return Fail(why, "a decoded record does not write back to itself");

    // Capture begins after the trial decode, so the count covers only the reset and the load of
    // the shared record.
    engine::LogCapture log;
    ResetShared<R>();
    R& shared = SharedInstance<R>();
    const int errors = log.Count(engine::LogType::Error);
    if (stored.empty()) {
        if (errors != 0) return Fail(why, "an empty value logged an error");
    } else if (!decoded) {
        if (errors != 1) return Fail(why, "a value that does not decode must log exactly one error");
        if (Comparable(shared) != DefaultsText<R>()) return Fail(why, "a value that does not decode must give the defaults");
    } else if (errors > 1) {
        return Fail(why, "more than one error line for one load");
    }
    if (!WritesBackTheSame(shared)) return Fail(why, "the shared record does not write back to itself");
    ResetShared<R>();
    return true;
}

template <class R>
bool LoadXml(std::string_view xml, std::string* why) {
    // Encrypting first lets the input get past decryption and exercise the XML reading, which raw
    // bytes would seldom reach.
    return LoadStored<R>(QuennUtilities::Security::Security::Encrypt(xml), why);
}

bool ReadTexts(std::string_view text, std::string* why) {
    if (auto step = StepAction::StringToStepAction(text)) {
        // A second parse that fails gives an empty optional, which differs from step, so it is
        // caught here as well.
        if (StepAction::StringToStepAction(step->ToString()) != step) return Fail(why, "a step record does not read back");
    }
    if (auto deal = PokerCardsForRestart::SplitList(text)) {
        if (PokerCardsForRestart::SplitList(PokerCardsForRestart::JoinList(*deal)) != deal)
            return Fail(why, "a deal list does not read back");
        (void)PokerCardsForRestart::IsFullDeck(*deal);
    }
    if (auto card = PokerCardOptions::StringToPokerCard(text)) (void)card->ToString();
    if (auto date = DateTime::ParseRoundTrip(text)) {
        if (DateTime::ParseRoundTrip(date->ToRoundTripString()) != date) return Fail(why, "a date-time does not read back");
    }
    return true;
}

bool LoadPrefsFile(std::string_view bytes, std::string* why) {
    const auto path = engine::DataFolder::Get() / engine::DataFolder::PrefsFileName;
    {
        // The inner scope closes the stream, so the bytes are written out before Reload reads the
        // file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    engine::LogCapture log;
    engine::PlayerPrefs::Reload();
    // Whatever was read must be readable by the records without crashing.
    GameData::ResetInstance();
    (void)GameData::Instance();
    GameData::ResetInstance();
    // The limit of two covers the reload and the GameData load together.
    if (log.Count(engine::LogType::Error) > 2) return Fail(why, "too many error lines for one damaged file");
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // Reloading once the file is gone keeps its contents from carrying over into the next input.
    engine::PlayerPrefs::Reload();
    return true;
}
} // namespace

bool Run(const uint8_t* data, std::size_t size, std::string* why) {
    if (size == 0) return true;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // A first byte of 13 gives 13 % 8 = 5; a remainder without a case of its own goes to
    // LoadPrefsFile. A single byte leaves rest empty, which is still a valid input.
    switch (data[0] % 8) {
    case GameDataValue: return LoadStored<GameData>(rest, why);
    case PlayerDataValue: return LoadStored<PlayerData>(rest, why);
    case CommonSettingValue: return LoadStored<CommonSetting>(rest, why);
    case GameDataXml: return LoadXml<GameData>(rest, why);
    case PlayerDataXml: return LoadXml<PlayerData>(rest, why);
    case CommonSettingXml: return LoadXml<CommonSetting>(rest, why);
    case TextReaders: return ReadTexts(rest, why);
    default: return LoadPrefsFile(rest, why);
    }
}

} // namespace RecordLoadFuzz
