#pragma once
// What the player is told about the stored records: once after a start that found
// them damaged (restored from the backup, or reset), and once per run of failed saves.
// The record loaders and the save sequence feed it; the screens show its texts.
#include <string>
#include <string_view>

namespace StoreNotice {

inline constexpr const char* RestoredText = "Your saved data was damaged. It has been restored from its backup copy.";
inline constexpr const char* ResetText = "Some saved data was damaged and could not be restored. Reset: ";
inline constexpr const char* SaveFailedText = "Your game could not be saved. It is kept and will be saved again later.";

// A record (by preference key) read from the backup or from a repaired file.
void Restored(std::string_view key);
// A record that had been stored but could not be read from anywhere: defaults now.
void Reset(std::string_view key);
// The text for what happened since the last call, or empty; clears it.
std::string TakeLoadText();

// The result of a save point's flush. True when the player should be told now: the
// first failure after a good save (or since start).
bool AfterSave(bool ok);

// Forgets everything (tests, a new data folder).
void Clear();

} // namespace StoreNotice
