// What a win marks on the win dialog: the figures of its draw mode before and after it.
#include "HistoryFixture.h"

#include "stats/WinMarks.h"

namespace {

// Earlier games of draw one: W won in `seconds`, L lost; then a game of draw one.
GameHistory& Earlier(const std::string& results, int seconds) {
    GameHistory& h = GameHistory::Instance();
    for (char c : results) {
        HistoryEntry e;
        e.Id = h.NextId++;
        e.Result = c == 'W' ? GameResult::Won : GameResult::Lost;
        e.Seconds = seconds;
        h.Games.push_back(e);
    }
    GameSetup s;
    h.StartGame(s);
    return h;
}

TEST_F(HistoryTest, AWinMarksOnlyWhatItBeat) {
    struct Case {
        const char* before;
        int seconds;  // of the earlier wins; this one takes 100
        bool bestTime, bestStreak;
        int streak;
    };
    const Case cases[] = {
        {"", 200, false, false, 1},      // a first win beats nothing
        {"W", 200, true, true, 2},       // faster, and two in a row
        {"W", 100, false, true, 2},      // as fast is not faster
        {"WWL", 50, false, false, 1},    // slower, and the run begins again
        {"WWLW", 50, false, false, 2},   // a run as long as the best is no new best
        {"WWLWW", 150, true, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameHistory::Instance().Clear();
        GameHistory& h = Earlier(c.before, c.seconds);
        const WinMarks m = EnterWin(h, 90, 100, 500);
        EXPECT_TRUE(m.counted);
        EXPECT_EQ(m.newBestTime, c.bestTime);
        EXPECT_EQ(m.newBestStreak, c.bestStreak);
        EXPECT_EQ(m.streak, c.streak);
    }
}

TEST_F(HistoryTest, ASecondWinOfTheSameGameMarksNothingAndALossWonCounts) {
    GameHistory& h = Earlier("W", 200);
    EXPECT_TRUE(EnterWin(h, 90, 100, 500).newBestTime);
    const WinMarks again = EnterWin(h, 95, 80, 600);
    EXPECT_FALSE(again.counted);
    EXPECT_FALSE(again.newBestTime);
    EXPECT_EQ(h.Games.back().Seconds, 100);

    h.StartGame(GameSetup{});
    h.FinishGame(GameResult::Lost, 10, 60, 0);
    const WinMarks won = EnterWin(h, 30, 60, 900);
    EXPECT_TRUE(won.counted);
    EXPECT_TRUE(won.newBestTime);
    EXPECT_EQ(h.Games.size(), 3u);
}

TEST_F(HistoryTest, AWinWithoutAnOpenGameEntersNothing) {
    GameHistory& h = GameHistory::Instance();
    EXPECT_FALSE(EnterWin(h, 1, 1, 1).counted);
    EXPECT_TRUE(h.Games.empty());
}

} // namespace
