// The reset confirmation and the rating request.
#include "DialogFixture.h"

#include "screens/RatePop.h"

namespace dialogtest {
namespace {

using Reset = DialogTest;
using Rate = DialogTest;

// Each value differs from the others and from what a reset leaves (0 or -52), so a field that was
// missed or mixed up with another shows in the checks.
void Played(PlayerData& p) {
    p.OneCardPlayCounts = 7;
    p.OneCardWonCounts = 3;
    p.OneCardStandardHighScore = 9000;
    p.OneCardVegasHighScore = 40;
    p.ThreeCardsPlayCounts = 5;
    p.ThreeCardsWonCounts = 1;
    p.ThreeCardsStandardHighScore = 4000;
    p.ThreeCardsVegasHighScore = 12;
}

// The saved-game flag and the win count are set beforehand because they live outside PlayerData: a
// reset that reached too far would change them.
TEST_F(Reset, OkClearsTheStatisticsOnlyAndCloses) {
    Boot();
    PlayerData& player = PlayerData::Instance();
    Played(player);
    GameData::Instance().IsContinue = true;
    CommonSetting::Instance().WinCount = 2;
    Open("ResetPop");
    Tap("ResetPop/statistics/btnOk");
    EXPECT_EQ(player.OneCardPlayCounts, 0);
    EXPECT_EQ(player.OneCardWonCounts, 0);
    EXPECT_EQ(player.OneCardStandardHighScore, 0);
    // A cleared Vegas best is -52, not 0, so a first Vegas result of -51 already beats it.
    EXPECT_EQ(player.OneCardVegasHighScore, -52);
    EXPECT_EQ(player.ThreeCardsPlayCounts, 0);
    EXPECT_EQ(player.ThreeCardsWonCounts, 0);
    EXPECT_EQ(player.ThreeCardsStandardHighScore, 0);
    EXPECT_EQ(player.ThreeCardsVegasHighScore, -52);
    EXPECT_TRUE(GameData::Instance().IsContinue);
    EXPECT_EQ(CommonSetting::Instance().WinCount, 2);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(OpenPops().empty());
    EXPECT_TRUE(StackKeys().empty());
}

TEST_F(Reset, CancelAndBackKeepTheStatistics) {
    Boot();
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "cancel");
        Played(PlayerData::Instance());
        // Without this the second pass would also count the first pass's click and see 2.
        audio->Reset();
        Open("ResetPop");
        if (back) Back();
        else Tap("ResetPop/statistics/btnCancel");
        EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 7);
        EXPECT_EQ(PlayerData::Instance().ThreeCardsVegasHighScore, 12);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_TRUE(OpenPops().empty());
    }
}

TEST_F(Rate, RateMarksTheAppRatedAndOpensTheStorePage) {
    Boot();
    Pop::CreatePanel("RatePop");
    // Frames for the panel's open effect, so that its button takes the tap.
    Step(40);
    EXPECT_EQ(StackKeys(), Lines{"RatePop"});
    Tap("RatePop/panel/btnOk");
    EXPECT_TRUE(CommonSetting::Instance().IsRated);
    ASSERT_EQ(opened.size(), 1u);
    // rfind with start 0 can match only at the very beginning, which makes this a prefix test; the
    // id after it is left open.
    EXPECT_EQ(opened[0].rfind("market://details?id=", 0), 0u) << opened[0];
    EXPECT_EQ(Clicks(), 1);  // from the close
    EXPECT_EQ(Find("RatePop"), nullptr);
    EXPECT_TRUE(StackKeys().empty());
    // The static pointer must go with the node, or later code would reach a destroyed panel.
    EXPECT_EQ(RatePop::Instance, nullptr);
}

TEST_F(Rate, LaterAndBackOnlyClose) {
    Boot();
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "later");
        audio->Reset();
        Pop::CreatePanel("RatePop");
        Step(40);
        if (back) Back();
        else Tap("RatePop/panel/btnCancel");
        EXPECT_FALSE(CommonSetting::Instance().IsRated);
        // The list is not emptied between the passes, so this covers both ways of closing.
        EXPECT_TRUE(opened.empty());
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(Find("RatePop"), nullptr);
        EXPECT_TRUE(StackKeys().empty());
    }
}

TEST_F(Rate, ItStandsBesideTheDialogs) {
    Boot();
    Open("ResetPop");
    Pop::CreatePanel("RatePop");
    Step(40);
    // Neither closes the other; the request is on top and takes the back key first.
    EXPECT_EQ(OpenPops(), Lines{"ResetPop"});
    EXPECT_NE(Find("RatePop"), nullptr);
    // Opening a listed dialog closes the one before it, here ResetPop. The rating request is not
    // on that list, so it survives and keeps its older place on the key stack.
    Open("PausePop");
    EXPECT_EQ(OpenPops(), Lines{"PausePop"});
    EXPECT_NE(Find("RatePop"), nullptr);
    EXPECT_EQ(StackKeys(), (Lines{"RatePop", "PausePop"}));
    // The pause dialog registered last, so it has the key; then the request.
    Back();
    EXPECT_TRUE(OpenPops().empty());
    EXPECT_NE(Find("RatePop"), nullptr);
    // With the pause dialog's entry gone, the same key now reaches the request.
    Back();
    EXPECT_EQ(Find("RatePop"), nullptr);
}

} // namespace
} // namespace dialogtest
