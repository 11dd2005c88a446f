#include "data/DoubleClickSetting.h"

#include "engine/storage/PlayerPrefs.h"

// Anything but 0 (a hand-edited or damaged value included) counts as on, the default.
bool DoubleClickSetting::IsOn() { return engine::PlayerPrefs::GetInt(Key, 1) != 0; }

void DoubleClickSetting::Set(bool on) { engine::PlayerPrefs::SetInt(Key, on ? 1 : 0); }
