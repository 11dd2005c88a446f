/*
 * Works out statistics from the history entries passed in and keeps no state between calls.
 * FiguresFor and LastGames rely on the games being ordered oldest first. DailyDaysWon yields
 * sorted dates without duplicates, the form DailyStreak and LastDays need.
 */
#include "stats/HistoryStats.h"

#include <algorithm>
#include <cstdio>

namespace HistoryStats {

namespace {
void KeepMin(std::optional<int>& slot, int v) {
    if (!slot || v < *slot) slot = v;
}
void KeepMax(std::optional<int>& slot, int v) {
    if (!slot || v > *slot) slot = v;
}
} // namespace

ModeFigures FiguresFor(std::span<const HistoryEntry> games, int cardMode) {
    ModeFigures f;
    int64_t winTime = 0;
    int run = 0;
    for (const HistoryEntry& g : games) {
        if (g.CardMode != cardMode) continue;
        ++f.games;
        if (!g.Won()) {
            // An abandoned game breaks the run just as a loss does.
            run = 0;
            continue;
        }
        ++f.wins;
        f.bestStreak = std::max(f.bestStreak, ++run);
        winTime += g.Seconds;
        KeepMin(f.bestTime, g.Seconds);
        KeepMin(f.fewestMoves, g.Moves);
        // Scores compete only within their own score mode; a win in another mode still counts for
        // time, moves and streak.
        if (g.ScoreMode == 2) KeepMax(f.bestStandard, g.Score);
        if (g.ScoreMode == 3) KeepMax(f.bestVegas, g.Score);
    }
    f.currentStreak = run;
    // Rounds down, so 2 wins of 3 give 66; the product is formed in 64 bits so that it cannot
    // overflow.
    if (f.games > 0) f.winPercent = static_cast<int>(int64_t(f.wins) * 100 / f.games);
    // Half the divisor rounds to the nearest second: 200 seconds over 3 wins give 67.
    if (f.wins > 0) f.averageTime = static_cast<int>((winTime + f.wins / 2) / f.wins);
    return f;
}

std::vector<HistoryEntry> LastGames(std::span<const HistoryEntry> games, int cardMode, int count) {
    std::vector<HistoryEntry> last;
    for (auto it = games.rbegin(); it != games.rend() && static_cast<int>(last.size()) < count; ++it)
        if (it->CardMode == cardMode) last.push_back(*it);
    // Collected newest first, so turned round to be oldest first again.
    std::reverse(last.begin(), last.end());
    return last;
}

std::vector<CivilDate> DailyDaysWon(std::span<const HistoryEntry> games) {
    std::vector<CivilDate> days;
    for (const HistoryEntry& g : games) {
        if (g.Deal != DealKind::Daily || !g.Won() || !g.DailyDate) continue;
        // Uses the date the deal belongs to, not the day it was won.
        if (auto d = CivilDate::Parse(*g.DailyDate)) days.push_back(*d);
    }
    std::sort(days.begin(), days.end());
    // unique removes only neighbours, so the sort must come first. A date can occur twice because
    // each draw mode has its own deal.
    days.erase(std::unique(days.begin(), days.end()), days.end());
    return days;
}

Streak DailyStreak(std::span<const CivilDate> daysWon, CivilDate today) {
    Streak s;
    int run = 0;
    int64_t previous = 0;
    for (const CivilDate& d : daysWon) {
        const int64_t n = d.DayNumber();
        // Days 10, 11 and 13 give runs of 1, 2 and 1. A repeated date would start the run afresh.
        run = run > 0 && n == previous + 1 ? run + 1 : 1;
        previous = n;
        s.best = std::max(s.best, run);
    }
    // A win yesterday is enough, as today's deal may still be won: a run ending on day 99 counts
    // on day 100 but not on day 101.
    if (!daysWon.empty() && previous >= today.DayNumber() - 1) s.current = run;
    return s;
}

std::vector<CalendarDay> LastDays(std::span<const CivilDate> daysWon, CivilDate today, int count) {
    std::vector<CalendarDay> days;
    for (int i = count - 1; i >= 0; --i) {
        CalendarDay c;
        // Goes from the oldest day to today: a count of 7 starts 6 days back.
        c.date = today.AddDays(-i);
        c.won = std::binary_search(daysWon.begin(), daysWon.end(), c.date);
        c.today = i == 0;
        days.push_back(c);
    }
    return days;
}

std::string FormatTime(int seconds) {
    seconds = std::max(seconds, 0);
    char text[32];
    // The hour appears only when needed: 3725 gives 1:02:05, 59 gives 0:59.
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

} // namespace HistoryStats
