#pragma once
// One fuzz input through the load path of the stored records. Shared by the
// libFuzzer target (fuzz/run.sh) and the deterministic smoke test in tests/data.
//
// Byte 0 chooses what the rest is (byte 0 mod 8):
//   0..2  a stored preference value for GameData, PlayerData, CommonSetting
//   3..5  the XML text of that record, scrambled first so that it reaches the XML reader
//   6     a line for the small text readers (step record, deal list, card, date-time)
//   7     the whole preferences file
// The data folder must be set before the first call.
#include <cstddef>
#include <cstdint>
#include <string>

namespace RecordLoadFuzz {

enum Mode : uint8_t { GameDataValue = 0, PlayerDataValue, CommonSettingValue, GameDataXml, PlayerDataXml, CommonSettingXml, TextReaders, PrefsFile };

// Runs one input. Returns false, with the broken rule in *why, when an invariant fails:
// a value that does not decode must give the defaults and exactly one error line; one
// that decodes must write back to a text that decodes to the same record.
bool Run(const uint8_t* data, std::size_t size, std::string* why = nullptr);

} // namespace RecordLoadFuzz
