// The game-over dialog: what its showing gives up, and its three ways on.
#include "DialogFixture.h"

namespace dialogtest {
namespace {

using GameOver = DialogTest;

TEST_F(GameOver, ShowingGivesUpTheSavedGameHidesTheBannerAndSounds) {
    Boot();
    // Set beforehand, so the false checked after opening has to come from the dialog's showing.
    GameData::Instance().IsContinue = true;
    Open("GameOverPop");
    EXPECT_FALSE(GameData::Instance().IsContinue);
    EXPECT_EQ(BannerAsks(false), 1);
    EXPECT_EQ(BannerAsks(true), 0);
    EXPECT_EQ(audio->Count("lostgame"), 1);
    EXPECT_EQ(FullScreenPoints(), 0);
}

TEST_F(GameOver, ReplayCountsAPlayOfTheDrawModeAndAsksForTheSameDeal) {
    buildPlayScene = false;  // what the dialog leaves for the next page to read
    struct Case { int cardMode; int one; int three; };
    // A play is counted by draw mode: 1 adds to the one-card counter, 3 to the three-card counter,
    // and 2 matches neither, so both stay 0 though the replay still goes ahead.
    for (const Case c : {Case{1, 1, 0}, Case{3, 0, 1}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.cardMode);
        Boot();
        GameData& game = GameData::Instance();
        game.cardMode = c.cardMode;
        game.IsContinue = true;
        game.IsRestart = false;
        // Zeroed for each case, because the expected counts are totals and not differences.
        PlayerData::Instance().OneCardPlayCounts = 0;
        PlayerData::Instance().ThreeCardsPlayCounts = 0;
        Open("GameOverPop");
        audio->Reset();
        Tap("GameOverPop/panel/btnReplay");
        EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, c.one);
        EXPECT_EQ(PlayerData::Instance().ThreeCardsPlayCounts, c.three);
        // Showing the dialog already cleared this; the replay must not set it again.
        EXPECT_FALSE(game.IsContinue);
        EXPECT_TRUE(game.IsRestart);
        EXPECT_FALSE(GamePage::IsGamePageShow);
        EXPECT_EQ(scenes, Lines{"playScene"});
        EXPECT_EQ(Clicks(), 1);
        EXPECT_TRUE(OpenPops().empty());
        engine::Engine::Reset();
    }
}

TEST_F(GameOver, NewGameOpensTheModeDialog) {
    BootTable();
    Open("GameOverPop");
    Tap("GameOverPop/panel/btnNewGame");
    EXPECT_EQ(OpenPops(), Lines{"ModeSelectPop"});
    // Off, as after a replay; continue and the back key turn it on instead.
    EXPECT_FALSE(GamePage::IsGamePageShow);
    EXPECT_EQ(Clicks(), 1);
    // Leaving the mode dialog from here reaches a home page without a game to continue.
    EXPECT_FALSE(GameData::Instance().IsContinue);
}

TEST_F(GameOver, ContinueAndBackReturnToTheTable) {
    BootTable();
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "continue");
        // Cleared on each pass, or the true left by the first way out would hide a second one that
        // fails to set it.
        GamePage::IsGamePageShow = false;
        Open("GameOverPop");
        // Showing the dialog asks once for the banner to hide. Without this clear, the count below
        // would be 2 and not the 1 that closing makes.
        log->Clear();
        audio->Reset();
        if (back) Back();
        else Tap("GameOverPop/panel/btnContinue");
        EXPECT_TRUE(OpenPops().empty());
        EXPECT_TRUE(GamePage::IsGamePageShow);
        EXPECT_TRUE(GamePage::Instance->node()->ActiveSelf());
        EXPECT_EQ(BannerAsks(false), 1);
        EXPECT_EQ(Clicks(), 1);
        // The table takes the back key again: it pauses.
        EXPECT_EQ(StackKeys(), Lines{"GamePage"});
    }
}

TEST_F(GameOver, WithoutAGamePageTheButtonsStillWork) {
    // Boot and not BootTable, so continue has no table to go back to and must simply close the
    // dialog.
    Boot();
    Open("GameOverPop");
    Tap("GameOverPop/panel/btnContinue");
    EXPECT_TRUE(OpenPops().empty());
    Open("GameOverPop");
    Tap("GameOverPop/panel/btnNewGame");
    EXPECT_EQ(OpenPops(), Lines{"ModeSelectPop"});
}

} // namespace
} // namespace dialogtest
