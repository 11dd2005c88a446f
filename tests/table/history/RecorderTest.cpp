// The page's side of the history without a page: which deal a game is and when it counts.
#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "table/GameRecorder.h"

namespace {

class Recorder : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Reload();
        GameHistory::ResetInstance();
    }
    void TearDown() override { GameHistory::ResetInstance(); }
    // A game of that deal played to a loss, as the game before.
    static void PlayedBefore(DealKind kind, const char* date = nullptr) {
        GameSetup s;
        s.deal = kind;
        if (date) s.dailyDate = date;
        GameHistory::Instance().StartGame(s);
        GameHistory::Instance().FinishGame(GameResult::Lost, 5, 50, 0);
    }
    TempFolder folder_;
};

TEST_F(Recorder, TheDealIsTheScreensNextDealElseAReplaysElseRandom) {
    struct Case {
        const char* what;
        std::function<void()> before;
        bool restart;
        DealKind deal;
        std::optional<std::string> date;
    };
    const Case cases[] = {
        {"the home page's daily deal", [] { GameHistory::SetNextDeal(DealKind::Daily, "2026-12-25"); }, true,
         DealKind::Daily, "2026-12-25"},
        {"a winnable download", [] { GameHistory::SetNextDeal(DealKind::Winnable); }, true, DealKind::Winnable, {}},
        {"a replay of a daily deal", [] { PlayedBefore(DealKind::Daily, "2026-12-24"); }, true, DealKind::Daily,
         "2026-12-24"},
        {"a replay of a shuffle", [] { PlayedBefore(DealKind::Random); }, true, DealKind::Replayed, {}},
        {"a shuffle", [] { PlayedBefore(DealKind::Daily, "2026-12-24"); }, false, DealKind::Random, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHistory::ResetInstance();
        c.before();
        GameRecorder r;
        r.SetUp(false, c.restart, 3, 2);
        EXPECT_EQ(r.Setup().deal, c.deal);
        EXPECT_EQ(r.Setup().dailyDate, c.date);
        EXPECT_EQ(r.Setup().cardMode, 3);
        EXPECT_FALSE(GameHistory::TakeNextDeal()) << "taken once";
    }
}

TEST_F(Recorder, AGameCountsFromItsFirstStepAndANewTableGivesUpTheOpenOne) {
    GameHistory& h = GameHistory::Instance();
    GameRecorder first;
    first.SetUp(false, false, 1, 2);
    first.SetUpDone(false);
    EXPECT_FALSE(first.Counting());
    first.Step(1, 3, 0);
    first.Step(2, 7, 5);
    ASSERT_TRUE(first.Counting());
    const int32_t id = h.Current.Id;

    // The application comes back to the saved game: the same game goes on.
    GameRecorder continued;
    continued.SetUp(true, false, 1, 2);
    continued.SetUpDone(true);
    EXPECT_EQ(h.Current.Id, id);
    EXPECT_TRUE(h.Games.empty());

    // A new table: the open game is given up with the figures of its last step.
    GameRecorder next;
    next.SetUp(false, false, 1, 2);
    ASSERT_EQ(h.Games.size(), 1u);
    EXPECT_EQ(h.Games[0].Result, GameResult::Abandoned);
    EXPECT_EQ(h.Games[0].Moves, 2);
    EXPECT_EQ(h.Games[0].Seconds, 7);
    // The new table counts from its own first step.
    EXPECT_FALSE(next.Counting());
    next.Step(1, 1, 0);
    EXPECT_TRUE(next.Counting());
    EXPECT_NE(h.Current.Id, id);
}

TEST_F(Recorder, ALossThenAWinIsTheWinAndADemosWinIsNot) {
    GameHistory& h = GameHistory::Instance();
    GameRecorder r;
    r.SetUp(false, false, 1, 2);
    r.Step(1, 1, 0);
    r.Lost(20, 60, 40);
    EXPECT_EQ(h.Games.back().Result, GameResult::Lost);
    EXPECT_TRUE(r.Won(false, 30, 90, 700).counted);
    EXPECT_EQ(h.Games.size(), 1u);
    EXPECT_TRUE(h.Games.back().Won());

    GameRecorder demo;
    demo.SetUp(false, false, 1, 2);
    demo.Step(1, 1, 0);
    EXPECT_FALSE(demo.Won(true, 80, 100, 900).counted);
    EXPECT_EQ(h.Games.back().Result, GameResult::Lost);
}

} // namespace
