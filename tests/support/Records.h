#pragma once
// The shared records as a fresh process has them: the next Instance() of each loads
// from the preferences again.
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/storage/PlayerPrefs.h"

namespace testsupport {

inline void ResetRecords() {
    GameData::ResetInstance();
    PlayerData::ResetInstance();
    CommonSetting::ResetInstance();
}

// The preferences read back from the data folder, then the records forgotten.
inline void ReloadRecords() {
    engine::PlayerPrefs::Reload();
    ResetRecords();
}

} // namespace testsupport
