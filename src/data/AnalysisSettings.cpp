#include "data/AnalysisSettings.h"

#include <string>

#include "engine/storage/PlayerPrefs.h"

namespace {
// Anything stored but 0 or 1 reads as the default.
bool Read(const char* key, bool fallback) {
    if (!engine::PlayerPrefs::HasKey(key)) return fallback;
    // Stored as a number by the settings dialog, as text by a hand-made preference.
    const std::string text = engine::PlayerPrefs::GetString(key, "?");
    if (text == "0" || text == "1") return text == "1";
    const int v = engine::PlayerPrefs::GetInt(key, -1);
    return v == 0 || v == 1 ? v == 1 : fallback;
}
} // namespace

bool AnalysisSettings::ShowOutlook() { return Read(ShowOutlookKey, true); }
void AnalysisSettings::SetShowOutlook(bool on) { engine::PlayerPrefs::SetInt(ShowOutlookKey, on ? 1 : 0); }
bool AnalysisSettings::HintsFollowLine() { return Read(HintsFollowLineKey, false); }
void AnalysisSettings::SetHintsFollowLine(bool on) { engine::PlayerPrefs::SetInt(HintsFollowLineKey, on ? 1 : 0); }
