// The statistics screen's figures from scripted histories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stats/HistoryStats.h"

namespace {

using HistoryStats::ModeFigures;

// One game per letter: W won, L lost, A abandoned; all draw one, standard scoring.
std::vector<HistoryEntry> Games(const std::string& results, int cardMode = 1) {
    std::vector<HistoryEntry> games;
    for (char c : results) {
        HistoryEntry e;
        // Ids start at 1 and follow the order of the letters, oldest game first.
        e.Id = static_cast<int>(games.size()) + 1;
        e.CardMode = cardMode;
        e.Result = c == 'W' ? GameResult::Won : c == 'L' ? GameResult::Lost : GameResult::Abandoned;
        games.push_back(e);
    }
    return games;
}

// The current streak is the run of wins at the end of the list, the best the longest run anywhere.
// In LWWWAWW the A splits the wins into runs of 3 and 2, so best is 3 and current 2. The rate
// drops its fraction: 5 of 7 is 71.4 and gives 71, 7 of 8 is 87.5 and gives 87.
TEST(HistoryStats, CountsRatesAndStreaks) {
    struct Case { const char* results; int games, wins, percent, current, best; };
    const Case cases[] = {
        {"", 0, 0, 0, 0, 0},
        {"L", 1, 0, 0, 0, 0},
        {"W", 1, 1, 100, 1, 1},
        {"WWLW", 4, 3, 75, 1, 2},
        {"WLA", 3, 1, 33, 0, 1},           // an abandoned game breaks the streak
        {"LWWWAWW", 7, 5, 71, 2, 3},
        {"WWWLWWWW", 8, 7, 87, 4, 4},      // truncated, as the home board does
    };
    for (const Case& c : cases) {
        const ModeFigures f = HistoryStats::FiguresFor(Games(c.results), 1);
        EXPECT_EQ(f.games, c.games) << c.results;
        EXPECT_EQ(f.wins, c.wins) << c.results;
        EXPECT_EQ(f.winPercent, c.percent) << c.results;
        EXPECT_EQ(f.currentStreak, c.current) << c.results;
        EXPECT_EQ(f.bestStreak, c.best) << c.results;
    }
}

// Every game of the mode counts towards games, but only wins feed the rest. The loss with 900
// points and the abandoned game with 60 would otherwise top the best scores of 640 and 13.
TEST(HistoryStats, TimesMovesAndScoresComeFromWinsOfTheirModeOnly) {
    struct G { int mode, scoreMode; char r; int moves, seconds, score; };
    const G script[] = {
        {1, 2, 'W', 120, 301, 640}, {1, 2, 'L', 40, 20, 900},   // a fast loss is no best time
        {1, 3, 'W', 150, 200, 13},  {1, 3, 'A', 10, 5, 60},
        {1, 1, 'W', 99, 600, 0},    {3, 2, 'W', 80, 100, 5000}, // the other draw mode
    };
    std::vector<HistoryEntry> games;
    for (const G& g : script) {
        HistoryEntry e;
        e.CardMode = g.mode;
        e.ScoreMode = g.scoreMode;
        e.Result = g.r == 'W' ? GameResult::Won : g.r == 'L' ? GameResult::Lost : GameResult::Abandoned;
        e.Moves = g.moves;
        e.Seconds = g.seconds;
        e.Score = g.score;
        games.push_back(e);
    }
    const ModeFigures one = HistoryStats::FiguresFor(games, 1);
    EXPECT_EQ(one.games, 5);
    EXPECT_EQ(one.wins, 3);
    EXPECT_EQ(one.bestTime, 200);
    EXPECT_EQ(one.averageTime, 367);  // (301 + 200 + 600) / 3 = 367.0
    // This comes from the win with score mode 1, which counts for wins, times and moves but for
    // neither of the two best scores.
    EXPECT_EQ(one.fewestMoves, 99);
    EXPECT_EQ(one.bestStandard, 640);
    EXPECT_EQ(one.bestVegas, 13);
    const ModeFigures three = HistoryStats::FiguresFor(games, 3);
    EXPECT_EQ(three.games, 1);
    EXPECT_EQ(three.bestStandard, 5000);
    // The only draw three win has score mode 2, so the Vegas best is empty rather than 0, which
    // could be a real score.
    EXPECT_FALSE(three.bestVegas);
    // Games without a win leave these figures empty, so the caller has to check before showing
    // one.
    const ModeFigures none = HistoryStats::FiguresFor(Games("LLA"), 1);
    EXPECT_FALSE(none.bestTime);
    EXPECT_FALSE(none.averageTime);
    EXPECT_FALSE(none.fewestMoves);
    EXPECT_FALSE(none.bestStandard);
}

TEST(HistoryStats, AverageTimeRoundsToTheNearestSecond) {
    std::vector<HistoryEntry> games = Games("WW");
    games[0].Seconds = 100;
    games[1].Seconds = 101;
    EXPECT_EQ(HistoryStats::FiguresFor(games, 1).averageTime, 101);  // 100.5 -> 101
    // An exact average must stay as it is: 200 / 2 is 100, which rules out rounding up in every
    // case.
    games[1].Seconds = 100;
    EXPECT_EQ(HistoryStats::FiguresFor(games, 1).averageTime, 100);
}

// Odd ids are draw three, which makes 65 games from 1 to 129. The last 50 skip the first 15, so
// the chart begins at 1 + 2 * 15 = 31.
TEST(HistoryStats, TheChartTakesTheLastGamesOfTheModeOldestFirst) {
    std::vector<HistoryEntry> games;
    for (int i = 0; i < 130; ++i) {
        HistoryEntry e;
        e.Id = i;
        e.CardMode = i % 2 ? 3 : 1;
        games.push_back(e);
    }
    const auto last = HistoryStats::LastGames(games, 3);
    ASSERT_EQ(last.size(), 50u);
    EXPECT_EQ(last.front().Id, 31);
    EXPECT_EQ(last.back().Id, 129);
    // Fewer than 50 games come back as they are, without padding.
    EXPECT_EQ(HistoryStats::LastGames(Games("WLW"), 1).size(), 3u);
    EXPECT_TRUE(HistoryStats::LastGames(Games("WLW"), 3).empty());
}

// The date is passed as text, as the entry holds it, so a test can also give one that is no date.
HistoryEntry Daily(const char* date, GameResult r, int mode = 1) {
    HistoryEntry e;
    e.CardMode = mode;
    e.Deal = DealKind::Daily;
    e.Result = r;
    e.DailyDate = date;
    return e;
}

CivilDate D(int y, int m, int d) { return *CivilDate::FromParts(y, m, d); }

// A day counts when a daily deal of that date was won. Texts that do not parse, such as 30
// February, are skipped without failing the rest.
TEST(HistoryStats, DailyDaysAreTheDealsDatesEachOnceWhicheverModeWonThem) {
    std::vector<HistoryEntry> games = {
        Daily("2026-12-24", GameResult::Won),     Daily("2026-12-24", GameResult::Won, 3),  // a replay: once
        Daily("2026-12-20", GameResult::Lost),    Daily("2026-12-22", GameResult::Won, 3),
        Daily("garbage", GameResult::Won),        Daily("2026-02-30", GameResult::Won),
    };
    HistoryEntry notDaily;  // a random deal won the same day does not count
    notDaily.Result = GameResult::Won;
    notDaily.DailyDate = "2026-12-21";
    games.push_back(notDaily);
    // The days come out in ascending order although the 24th was entered before the 22nd.
    EXPECT_EQ(HistoryStats::DailyDaysWon(games), (std::vector<CivilDate>{D(2026, 12, 22), D(2026, 12, 24)}));
}

// The current streak holds while today is no later than the day after the last win, since today's
// deal can still be won. With a last win on 1 February it is gone by the 3rd. A today before the
// last win, from a clock set back, does not break it. The best streak does not depend on today.
TEST(HistoryStats, DailyStreaksAcrossMonthAndYearEndsAndClockJumps) {
    struct Case { std::vector<CivilDate> days; CivilDate today; int current, best; const char* what; };
    const Case cases[] = {
        {{}, D(2027, 1, 1), 0, 0, "nothing won"},
        {{D(2026, 12, 30), D(2026, 12, 31), D(2027, 1, 1)}, D(2027, 1, 1), 3, 3, "over the year end"},
        {{D(2024, 2, 28), D(2024, 2, 29), D(2024, 3, 1)}, D(2024, 3, 2), 3, 3, "leap day, today still open"},
        {{D(2025, 2, 28), D(2025, 3, 1)}, D(2025, 3, 1), 2, 2, "no leap day"},
        {{D(2026, 1, 31), D(2026, 2, 1)}, D(2026, 2, 3), 0, 2, "a day missed"},
        {{D(2026, 5, 1), D(2026, 5, 2), D(2026, 5, 3), D(2026, 5, 10)}, D(2026, 5, 10), 1, 3, "best before"},
        {{D(2026, 12, 24), D(2026, 12, 25)}, D(2026, 12, 20), 2, 2, "the clock set back"},
        {{D(2026, 12, 24), D(2026, 12, 25)}, D(2030, 1, 1), 0, 2, "the clock set forward"},
    };
    for (const Case& c : cases) {
        const auto s = HistoryStats::DailyStreak(c.days, c.today);
        EXPECT_EQ(s.current, c.current) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
    }
}

// Thirty days with today included reach back 29, so 29 December gives 30 November at the front.
// Days come oldest first, and the win on 2 January falls outside.
TEST(HistoryStats, TheCalendarIsTheLastThirtyDaysUpToToday) {
    const std::vector<CivilDate> won = {D(2026, 11, 30), D(2026, 12, 1), D(2027, 1, 2)};
    const auto days = HistoryStats::LastDays(won, D(2026, 12, 29));
    ASSERT_EQ(days.size(), 30u);
    EXPECT_EQ(days.front().date, D(2026, 11, 30));
    EXPECT_TRUE(days.front().won);
    EXPECT_TRUE(days[1].won);
    EXPECT_FALSE(days[2].won);
    EXPECT_EQ(days.back().date, D(2026, 12, 29));
    EXPECT_TRUE(days.back().today);
    int marked = 0;
    for (auto& d : days) marked += d.won;
    EXPECT_EQ(marked, 2) << "a day after today is not on the calendar";
}

// Seconds have two digits throughout, minutes only once there is an hour: 3729 is 3600 + 2 * 60 +
// 9. A negative time reads as zero.
TEST(HistoryStats, TimesReadAsMinutesAndHours) {
    EXPECT_EQ(HistoryStats::FormatTime(0), "0:00");
    EXPECT_EQ(HistoryStats::FormatTime(245), "4:05");
    EXPECT_EQ(HistoryStats::FormatTime(3729), "1:02:09");
    EXPECT_EQ(HistoryStats::FormatTime(-3), "0:00");
}

TEST(CivilDate, DayNumbersTextsAndWeekdays) {
    EXPECT_EQ(D(1, 1, 1).DayNumber(), 0);
    // The round trip covers both ends of the tested range, a day before 1970 and a leap day.
    for (const CivilDate d : {D(1, 1, 1), D(1969, 12, 31), D(2000, 2, 29), D(2026, 12, 31), D(9999, 12, 31)})
        EXPECT_EQ(CivilDate::FromDayNumber(d.DayNumber()), d) << d.ToString();
    EXPECT_EQ(D(2026, 12, 31).AddDays(1), D(2027, 1, 1));
    EXPECT_EQ(D(2024, 3, 1).AddDays(-1), D(2024, 2, 29));
    // Weekdays count from Monday as 0.
    EXPECT_EQ(D(2026, 12, 25).Weekday(), 4);  // a Friday
    EXPECT_EQ(D(2026, 12, 5).ToString(), "2026-12-05");
    EXPECT_EQ(CivilDate::Parse("2026-12-05"), D(2026, 12, 5));
    // Parse wants the exact padded form and a day that exists: a one-digit month, a letter in the
    // year and a trailing space all fail, as does 29 February 2025.
    for (const char* bad : {"", "2026-2-05", "2026-13-01", "2025-02-29", "20a6-01-01", "2026-01-01 "})
        EXPECT_FALSE(CivilDate::Parse(bad)) << bad;
    // The wall date of a local time, not its UTC date.
    const DateTime late = *DateTime::FromParts(2026, 12, 31, 23, 30, 0, 0, DateTimeKind::Local, -300);
    // At 300 minutes behind UTC, 23:30 is already 04:30 on 1 January in UTC, so using the UTC date
    // would give the wrong day.
    EXPECT_EQ(CivilDate::Of(late), D(2026, 12, 31));
}

} // namespace
