// Today's daily deal on the home page: its date, its start, the tick once it was won.
#include "StatsFixture.h"

#include "engine/core/Log.h"
#include "stats/DailyDeal.h"

namespace statstest {
namespace {

using DailyDealHome = StatsTest;

TEST_F(DailyDealHome, OffersTodaysDealWithItsDate) {
    Today(2027, 1, 1);
    StartHome();
    EXPECT_EQ(TextAt("HomePage/daily/dateText"), "Fri 1 Jan 2027");
    EXPECT_EQ(TextAt("HomePage/daily/btnDaily1/text"), "Draw 1");
    EXPECT_EQ(TextAt("HomePage/daily/btnDaily3/text"), "Draw 3");
    // Left open over midnight, the page offers the new day.
    Today(2027, 1, 2);
    Step();
    EXPECT_EQ(TextAt("HomePage/daily/dateText"), "Sat 2 Jan 2027");
}

TEST_F(DailyDealHome, StartingItDealsTheDatesDealAndGivesUpASavedGame) {
    GameData& gd = GameData::Instance();
    gd.IsContinue = true;
    gd.cardMode = 1;
    gd.scoreMode = 3;
    StartHome();
    Tap("HomePage/daily/btnDaily3");
    EXPECT_EQ(Clicks(), 1);
    Step(3);
    EXPECT_EQ(Scene(), "playScene");
    const auto expected = DailyDeal::DealFor(*CivilDate::FromParts(2026, 12, 25), 3);
    ASSERT_TRUE(expected);
    EXPECT_EQ(gd.cardMode, 3);
    EXPECT_EQ(gd.scoreMode, 2) << "Vegas never plays a winnable deal";
    EXPECT_EQ(gd.PokerCardsListForRestart, *expected);
    EXPECT_FALSE(gd.IsContinue);
    EXPECT_EQ(PlayerData::Instance().ThreeCardsPlayCounts, 1);
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 0);
    // The table page took the daily deal at its set-up (its tests see it in the history).
    EXPECT_FALSE(GameHistory::TakeNextDeal());
}

TEST_F(DailyDealHome, TheSameDayGivesTheSameDealToEveryStart) {
    StartHome();
    Tap("HomePage/daily/btnDaily1");
    Step(3);
    const auto first = GameData::Instance().PokerCardsListForRestart;
    Run("pause");
    session.reset();
    app::App::Shutdown();
    GameData::ResetInstance();
    PlayerData::ResetInstance();
    GameHistory::ResetInstance();
    std::string error;
    ASSERT_TRUE(app::App::Boot(options, error)) << error;
    RegisterHomeComponents();
    session = std::make_unique<app::HeadlessSession>(options);
    GameData::Instance().IsContinue = false;
    StartHome();
    Tap("HomePage/daily/btnDaily1");
    Step(3);
    EXPECT_EQ(GameData::Instance().PokerCardsListForRestart, first);
}

TEST_F(DailyDealHome, ADealWonTodayIsTicked) {
    GameHistory h;
    AddDaily(h, 3, "2026-12-25", true);
    AddDaily(h, 1, "2026-12-25", false);
    AddDaily(h, 1, "2026-12-24", true);  // yesterday's does not tick today's
    WriteHistory(h);
    StartHome();
    EXPECT_EQ(TextAt("HomePage/daily/btnDaily1/text"), "Draw 1");
    EXPECT_EQ(TextAt("HomePage/daily/btnDaily3/text"), "Draw 3 \u2713");
}

} // namespace
} // namespace statstest
