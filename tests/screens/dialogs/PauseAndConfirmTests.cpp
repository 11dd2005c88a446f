// The pause dialog and its new-game confirmation: every button, the back key, and what
// each showing asks of the ads.
#include "DialogFixture.h"

#include "screens/PausePop.h"

namespace dialogtest {
namespace {

using Pause = DialogTest;
using NewGameConfirm = DialogTest;

TEST_F(Pause, EachShowingAsksForTheBannerAndRollsOnceForAnAd) {
    Boot();
    struct Case { int roll; int points; };
    // Below 50 reaches the placement point; 50 and above do not.
    for (const Case c : {Case{0, 1}, Case{49, 1}, Case{50, 0}, Case{99, 0}}) {
        SCOPED_TRACE(c.roll);
        log->Clear();
        NextRoll([&](int r) { return r == c.roll; });
        Open("PausePop");
        EXPECT_EQ(BannerAsks(true), 1);
        EXPECT_EQ(FullScreenPoints(), c.points);
        Back();
        ASSERT_EQ(Find("PausePop"), nullptr);
    }
}

TEST_F(Pause, Buttons) {
    Boot();
    struct Case {
        const char* control;  // null: the back key
        Lines popsAfter;
        Lines scenesAfter;
    };
    const Case cases[] = {
        {"btnResume", {}, {}},
        {nullptr, {}, {}},
        {"btnNewGame", {"NewGamePop"}, {}},
        {"btnSave", {}, {"homeScene"}},  // the dialog goes with the scene it belonged to
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control ? c.control : "back key");
        for (Pop* p : std::vector<Pop*>(Pop::PopList)) engine::Node::Destroy(p->node());
        Step();
        GameData::Instance().IsContinue = false;
        scenes.clear();
        audio->Reset();
        NextRollAtLeast(50);
        Open("PausePop");
        if (c.control) Tap(std::string("PausePop/panel/") + c.control);
        else Back();
        EXPECT_EQ(OpenPops(), c.popsAfter);
        EXPECT_EQ(scenes, c.scenesAfter);
        EXPECT_EQ(Clicks(), 1);
        EXPECT_EQ(GameData::Instance().IsContinue, std::string(c.control ? c.control : "") == "btnSave");
        // Closing takes the back-key entry with it.
        const Lines keys = StackKeys();
        EXPECT_EQ(std::count(keys.begin(), keys.end(), "PausePop"), 0);
    }
}

TEST_F(Pause, TheSoundSwitchClicksBeforeItFlips) {
    Boot();
    CommonSetting::Instance().IsSound = false;
    Open("PausePop");
    EXPECT_EQ(SpriteAt("PausePop/panel/btnSound"), "sound_off");
    Tap("PausePop/panel/btnSound");
    EXPECT_TRUE(CommonSetting::Instance().IsSound);
    EXPECT_EQ(SpriteAt("PausePop/panel/btnSound"), "sound");
    EXPECT_EQ(Clicks(), 0);  // switching on is silent
    Tap("PausePop/panel/btnSound");
    EXPECT_FALSE(CommonSetting::Instance().IsSound);
    EXPECT_EQ(SpriteAt("PausePop/panel/btnSound"), "sound_off");
    EXPECT_EQ(Clicks(), 1);  // switching off is heard
    EXPECT_EQ(OpenPops(), Lines{"PausePop"});
}

TEST_F(Pause, OverTheTable) {
    BootTable();
    // The page's back key pauses; the back key then resumes, twice over, each pause
    // rolling its own chance.
    for (int i = 0; i < 2; ++i) {
        NextRollBelow(50);
        Back();
        ASSERT_EQ(OpenPops(), Lines{"PausePop"});
        EXPECT_EQ(FullScreenPoints(), i + 1);
        Back();
        EXPECT_TRUE(OpenPops().empty());
        EXPECT_TRUE(GamePage::IsGamePageShow);
    }
    // New game: the table is no longer the game to save.
    NextRollAtLeast(50);
    Back();
    Tap("PausePop/panel/btnNewGame");
    EXPECT_FALSE(GamePage::IsGamePageShow);
    EXPECT_EQ(OpenPops(), Lines{"NewGamePop"});
}

TEST_F(Pause, SaveAndExitStoresTheTableForContinuing) {
    BootTable();
    const int steps = GameData::Instance().steps;
    NextRollAtLeast(50);
    Back();
    Tap("PausePop/panel/btnSave");
    const GameData& game = GameData::Instance();
    EXPECT_TRUE(game.IsContinue);
    EXPECT_EQ(scenes, Lines{"homeScene"});
    EXPECT_EQ(game.steps, steps);
    // Written by the page: every card of the table in the snapshot.
    size_t cards = 0;
    for (const auto& pile : game.PokerCardOptionsLists) cards += pile.size();
    EXPECT_EQ(cards, 52u);
}

TEST_F(NewGameConfirm, CancelAndBackReopenThePauseWithoutAClick) {
    Boot();
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "cancel");
        NextRollAtLeast(50);
        Open("PausePop");
        Tap("PausePop/panel/btnNewGame");
        ASSERT_EQ(OpenPops(), Lines{"NewGamePop"});
        audio->Reset();
        log->Clear();
        NextRollBelow(50);
        if (back) Back();
        else Tap("NewGamePop/statistics/btnCancel");
        EXPECT_EQ(OpenPops(), Lines{"PausePop"});
        EXPECT_EQ(StackKeys(), Lines{"PausePop"});
        EXPECT_EQ(Clicks(), 0);
        // A fresh showing: its own banner ask and its own roll.
        EXPECT_EQ(BannerAsks(true), 1);
        EXPECT_EQ(FullScreenPoints(), 1);
        Back();
    }
}

TEST_F(NewGameConfirm, OkEndsInTheModeDialog) {
    Boot();
    NextRollAtLeast(50);
    Open("PausePop");
    Tap("PausePop/panel/btnNewGame");
    audio->Reset();
    log->Clear();
    Tap("NewGamePop/statistics/btnOk");
    // The pause dialog showed first (banner ask) and was closed by the mode dialog.
    EXPECT_EQ(OpenPops(), Lines{"ModeSelectPop"});
    EXPECT_EQ(StackKeys(), Lines{"ModeSelectPop"});
    EXPECT_EQ(ProbePop::shown, 1);
    EXPECT_EQ(BannerAsks(true), 1);
    EXPECT_EQ(Find("PausePop"), nullptr);
    EXPECT_EQ(Clicks(), 0);
}

} // namespace
} // namespace dialogtest
