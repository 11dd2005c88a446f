#pragma once
// The draw and score modes. GameData stores them as integers (cardMode 1 draw one, 3
// draw three; scoreMode 1 none, 2 standard, 3 Vegas); they become these enumerations
// here, at one boundary, together with what a new deal starts from in each mode.
#include <cstdint>
#include <optional>

namespace table {

enum class DrawMode : int32_t { One = 1, Three = 3 };
enum class ScoreMode : int32_t { None = 1, Standard = 2, Vegas = 3 };

// Any stored value other than 3 plays as draw one.
constexpr DrawMode DrawModeFromStored(int32_t cardMode) { return cardMode == 3 ? DrawMode::Three : DrawMode::One; }
// A stored value outside 1..3 scores nothing, as no score does.
constexpr ScoreMode ScoreModeFromStored(int32_t scoreMode) {
    return scoreMode == 2 ? ScoreMode::Standard : scoreMode == 3 ? ScoreMode::Vegas : ScoreMode::None;
}

// The stored value when it names a mode, none otherwise: the dialogs keep their own
// answer for a record that holds something else (no best score, no play count).
constexpr std::optional<DrawMode> StoredDraw(int32_t cardMode) {
    if (cardMode == 1) return DrawMode::One;
    if (cardMode == 3) return DrawMode::Three;
    return std::nullopt;
}
constexpr std::optional<ScoreMode> StoredScore(int32_t scoreMode) {
    if (scoreMode >= 1 && scoreMode <= 3) return static_cast<ScoreMode>(scoreMode);
    return std::nullopt;
}
// What GameData stores for a mode.
constexpr int32_t Stored(DrawMode mode) { return static_cast<int32_t>(mode); }
constexpr int32_t Stored(ScoreMode mode) { return static_cast<int32_t>(mode); }

// The score a new deal starts from: -52 in Vegas, 0 otherwise; none for a stored mode
// that is not one of the three (the score is then left as it is).
constexpr std::optional<int32_t> StartScore(int32_t scoreMode) {
    if (scoreMode == 1 || scoreMode == 2) return 0;
    if (scoreMode == 3) return -52;
    return std::nullopt;
}

// Passes through the stock a new deal allows, the current one included; -1 unlimited.
// Only Vegas limits them: three with draw three, one with draw one.
constexpr int32_t StartPasses(int32_t cardMode, int32_t scoreMode) {
    if (scoreMode == 3 && cardMode == 3) return 3;
    if (scoreMode == 3 && cardMode == 1) return 1;
    return -1;
}

} // namespace table
