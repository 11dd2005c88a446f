#pragma once
// The figures of the statistics screen, worked out from the game history alone.
// Games count in the order they were entered, so a clock set back or forward changes
// no streak; daily days are the dates the daily deals belong to, each day once.
#include <optional>
#include <string>
#include <span>
#include <vector>

#include "stats/CivilDate.h"
#include "stats/GameHistory.h"

namespace HistoryStats {

struct ModeFigures {
    int games = 0;
    int wins = 0;
    int winPercent = 0;     // wins * 100 / games, truncated
    int currentStreak = 0;  // wins in a row up to the last game
    int bestStreak = 0;
    std::optional<int> bestTime;     // seconds, wins only
    std::optional<int> averageTime;  // seconds, rounded to the nearest
    std::optional<int> fewestMoves;
    std::optional<int> bestStandard;  // best score of a won game, standard scoring
    std::optional<int> bestVegas;     // the same, Vegas scoring
};

// The figures of one draw mode (1 or 3).
ModeFigures FiguresFor(std::span<const HistoryEntry> games, int cardMode);

// The last `count` games of a draw mode, oldest first: the chart's bars.
std::vector<HistoryEntry> LastGames(std::span<const HistoryEntry> games, int cardMode, int count = 50);

// Distinct dates whose daily deal was won (either draw mode), ascending.
std::vector<CivilDate> DailyDaysWon(std::span<const HistoryEntry> games);

struct Streak {
    int current = 0;  // days in a row up to today, or up to yesterday while today is open
    int best = 0;
};
// From ascending distinct days. A last day after today (the clock set back) still counts
// as current.
Streak DailyStreak(std::span<const CivilDate> daysWon, CivilDate today);

struct CalendarDay {
    CivilDate date;
    bool won = false;
    bool today = false;
};
// The `count` days up to today, oldest first.
std::vector<CalendarDay> LastDays(std::span<const CivilDate> daysWon, CivilDate today, int count = 30);

// "4:05", "1:02:09": a time in seconds as the screen shows it.
std::string FormatTime(int seconds);

} // namespace HistoryStats
