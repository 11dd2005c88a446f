/*
 * Reads the draw mode's figures, enters the win, then reads them again, so a record shows only as
 * a difference between the two.
 */
#include "stats/WinMarks.h"

#include "stats/HistoryStats.h"

WinMarks EnterWin(GameHistory& history, int32_t moves, int32_t seconds, int32_t score) {
    WinMarks marks;
    if (history.Current.Id == 0) return marks;
    const int cardMode = history.Current.CardMode;
    const HistoryEntry* entry = history.Find(history.Current.Id);
    // Asked before FinishGame runs, since afterwards a first win and a repeated one look alike.
    const bool wonBefore = entry && entry->Won();
    const HistoryStats::ModeFigures before = HistoryStats::FiguresFor(history.Games, cardMode);
    history.FinishGame(GameResult::Won, moves, seconds, score);
    entry = history.Find(history.Current.Id);
    if (wonBefore || !entry || !entry->Won()) return marks;
    const HistoryStats::ModeFigures after = HistoryStats::FiguresFor(history.Games, cardMode);
    marks.counted = true;
    marks.streak = after.currentStreak;
    // Without an earlier best time there is nothing to beat.
    marks.newBestTime = before.bestTime && after.bestTime && *after.bestTime < *before.bestTime;
    marks.newBestStreak = before.bestStreak > 0 && after.bestStreak > before.bestStreak;
    return marks;
}
