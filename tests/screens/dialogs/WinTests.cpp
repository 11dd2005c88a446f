// The win dialog: the time bonus, the best scores, the new-record marker, the win count,
// the rating request every third win, the video or the interstitial, and its buttons.
#include "DialogFixture.h"

#include "screens/RatePop.h"
#include "screens/WinPop.h"

namespace dialogtest {
namespace {

class Win : public DialogTest {
protected:
    // One win: the modes, score and time of the finished game, a roll that lets the ad
    // step through (below 80) unless told otherwise, then the dialog.
    void Won(int cardMode, int scoreMode, int score, int seconds, int roll = 0) {
        GameData& game = GameData::Instance();
        game.cardMode = cardMode;
        game.scoreMode = scoreMode;
        game.score = score;
        game.playTotalTime = seconds;
        game.playTimeShow = GamePage::ClockText(seconds);
        NextRoll([roll](int r) { return r == roll; });
        Pop::PopPanel("WinPop");
        Step();
    }
    // A playing video ended through its skip control; the SDK then loads the next one.
    void EndVideo() {
        engine::sdk::VideoAds::Skip();
        engine::sdk::VideoAds::AnswerConfirmation(true);
        Step(5);
    }
    // The dialog (and a rating request) away again without their buttons.
    void Dismiss() {
        for (const char* name : {"WinPop", "RatePop"})
            if (engine::Node* n = Find(name)) engine::Node::Destroy(n);
        Step();
    }
};

TEST_F(Win, TheTimeBonusCountsInStandardScoringOnly) {
    Boot();
    struct Case { int scoreMode; int score; int seconds; const char* shown; };
    const Case cases[] = {
        {2, 300, 60, "11966"},    // 300 + 700000 / 60 (truncated)
        {2, 300, 100, "7300"},
        {2, 300, 0, "300"},       // no time, no bonus
        {2, -15, 700001, "-15"},  // the bonus truncates to 0
        {3, -40, 60, "-40"},      // Vegas: as played
        {1, 0, 60, "0"},          // no score: always 0
        {1, 25, 60, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scoreMode) + " " + std::to_string(c.score) + " " + std::to_string(c.seconds));
        Won(1, c.scoreMode, c.score, c.seconds);
        EXPECT_EQ(TextAt("WinPop/panel/ScoreText"), c.shown);
        EXPECT_EQ(TextAt("WinPop/panel/TimeText"), GamePage::ClockText(c.seconds));
        if (c.scoreMode == 2) {
            EXPECT_EQ(std::to_string(GameData::Instance().score), c.shown);
        }
        Dismiss();
    }
}

TEST_F(Win, ShowingClearsTheSavedGameAsksForTheBannerAndSounds) {
    Boot();
    GameData::Instance().IsContinue = true;
    Won(1, 2, 10, 10, 99);
    EXPECT_FALSE(GameData::Instance().IsContinue);
    EXPECT_EQ(BannerAsks(true), 1);
    EXPECT_EQ(audio->Count("wingame"), 1);
    EXPECT_EQ(OpenPops(), Lines{"WinPop"});
}

TEST_F(Win, BestScoresRiseOnlyForAStrictlyHigherScoreOfTheirDrawAndScoreMode) {
    Boot();
    using Field = int32_t PlayerData::*;
    struct Case {
        int cardMode, scoreMode, score;
        Field best;       // the best the game competes with (null: none)
        int before;
        bool record;
    };
    const Case cases[] = {
        {1, 2, 500, &PlayerData::OneCardStandardHighScore, 400, true},
        {3, 2, 500, &PlayerData::ThreeCardsStandardHighScore, 400, true},
        {1, 3, -10, &PlayerData::OneCardVegasHighScore, -52, true},
        {3, 3, 30, &PlayerData::ThreeCardsVegasHighScore, 29, true},
        {1, 3, -52, &PlayerData::OneCardVegasHighScore, -52, false},  // equal: no marker
        {3, 3, 10, &PlayerData::ThreeCardsVegasHighScore, 10, false},
        {1, 2, 100, &PlayerData::OneCardStandardHighScore, 7100, false},
        {1, 1, 0, nullptr, 0, false},  // no scoring has no best
        {2, 2, 900, nullptr, 0, false},  // an unknown draw mode neither
    };
    const Field all[] = {&PlayerData::OneCardStandardHighScore, &PlayerData::ThreeCardsStandardHighScore,
                         &PlayerData::OneCardVegasHighScore, &PlayerData::ThreeCardsVegasHighScore};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cardMode) + "/" + std::to_string(c.scoreMode) + " " + std::to_string(c.score));
        PlayerData& player = PlayerData::Instance();
        player.Intial();
        if (c.best) player.*c.best = c.before;
        const PlayerData before = player;
        // Standard scores here are the final ones: no time bonus.
        Won(c.cardMode, c.scoreMode, c.score, 0, 99);
        for (Field f : all) {
            const int expected = f == c.best && c.record ? c.score : before.*f;
            EXPECT_EQ(player.*f, expected);
        }
        EXPECT_EQ(Find("WinPop/panel/NewScore")->ActiveSelf(), c.record);
        // Every win counts once, in its own draw mode.
        EXPECT_EQ(player.OneCardWonCounts, c.cardMode == 1 ? 1 : 0);
        EXPECT_EQ(player.ThreeCardsWonCounts, c.cardMode == 3 ? 1 : 0);
        Dismiss();
    }
}

TEST_F(Win, TheRecordMarkerScalesInFromThree) {
    Boot();
    PlayerData::Instance().OneCardStandardHighScore = 100;
    Won(1, 2, 900, 0, 99);
    engine::Node* marker = Find("WinPop/panel/NewScore");
    ASSERT_TRUE(marker->ActiveSelf());
    EXPECT_GT(marker->LocalScale().x, 2.5f);
    EXPECT_EQ(marker->LocalScale().x, marker->LocalScale().y);
    Run(0.15f);
    EXPECT_LT(marker->LocalScale().x, 2.5f);
    EXPECT_GT(marker->LocalScale().x, 1.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(marker->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(marker->LocalScale().y, 1.0f);
}

TEST_F(Win, EveryThirdWinAsksForARatingInsteadOfAnAdUntilRated) {
    Boot();
    CommonSetting::Instance().UserGroup = 1;
    for (int win = 1; win <= 9; ++win) {
        SCOPED_TRACE(win);
        // Each time a video could follow the win.
        CommonSetting::Instance().PlayVungle = false;
        engine::sdk::VideoAds::OnAdPlayable.Invoke(VungleAdHelper::Instance->PlacementId(), true);
        const int plays = engine::sdk::VideoAds::Plays();
        Won(1, 1, 0, 30);
        const bool rating = win % 3 == 0;
        EXPECT_EQ(Find("RatePop") != nullptr, rating);
        EXPECT_EQ(engine::sdk::VideoAds::Plays() - plays, rating ? 0 : 1);
        EXPECT_EQ(CommonSetting::Instance().WinCount, win % 3);
        // The request comes over the win dialog and leaves it open.
        EXPECT_EQ(OpenPops(), Lines{"WinPop"});
        if (!rating) EndVideo();
        Dismiss();
    }
    // Rated: never again, and the counter stays.
    CommonSetting::Instance().IsRated = true;
    CommonSetting::Instance().PlayVungle = true;
    CommonSetting::Instance().WinCount = 2;
    for (int win = 1; win <= 4; ++win) {
        log->Clear();
        Won(1, 1, 0, 30);
        EXPECT_EQ(Find("RatePop"), nullptr);
        EXPECT_EQ(FullScreenPoints(), 1);
        Dismiss();
    }
    EXPECT_EQ(CommonSetting::Instance().WinCount, 2);
}

TEST_F(Win, TheAdStep) {
    Boot();
    CommonSetting::Instance().IsRated = true;
    Step(5);
    ASSERT_TRUE(VungleAdHelper::Instance->AdPlayable());
    struct Case {
        const char* name;
        int group;
        bool seen;       // PlayVungle before the win
        bool playable;
        int roll;
        bool video, point;
    };
    const Case cases[] = {
        {"group 1, first win of the period", 1, false, true, 79, true, false},
        {"group 1, already seen", 1, true, true, 0, false, true},
        {"group 1, nothing to play", 1, false, false, 0, false, true},
        {"group 0 never gets the video", 0, false, true, 0, false, true},
        {"a roll of 80 or more: nothing", 1, false, true, 80, false, false},
        {"a roll of 99: nothing", 0, false, true, 99, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommonSetting& setting = CommonSetting::Instance();
        setting.UserGroup = c.group;
        setting.PlayVungle = c.seen;
        engine::sdk::VideoAds::OnAdPlayable.Invoke(VungleAdHelper::Instance->PlacementId(), c.playable);
        int finished = 0;
        VungleAdHelper::Instance->OnAdFinishAction += [&] { ++finished; };
        const int plays = engine::sdk::VideoAds::Plays();
        log->Clear();
        Won(1, 2, 0, 0, c.roll);
        EXPECT_EQ(engine::sdk::VideoAds::Plays() - plays, c.video ? 1 : 0);
        EXPECT_EQ(FullScreenPoints(), c.point ? 1 : 0);
        EXPECT_EQ(setting.PlayVungle, c.seen || c.video);
        if (c.video) {
            // Played without a finish callback of anyone else's.
            EXPECT_TRUE(VungleAdHelper::Instance->OnAdFinishAction.Empty());
            EndVideo();
            EXPECT_EQ(finished, 0);
        }
        VungleAdHelper::Instance->OnAdFinishAction.Clear();
        Dismiss();
    }
}

TEST_F(Win, NewGameHidesTheTableAndOpensTheModeDialog) {
    BootTable();
    Won(1, 2, 0, 0, 99);
    Step(40);  // the panel has scaled in
    audio->Reset();
    Tap("WinPop/panel/btnNewGame");
    EXPECT_EQ(OpenPops(), Lines{"ModeSelectPop"});
    EXPECT_EQ(Find("WinPop"), nullptr);
    EXPECT_FALSE(GamePage::Instance->UIParent->ActiveSelf());
    EXPECT_EQ(StackKeys(), (Lines{"GamePage", "ModeSelectPop"}));
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(scenes.empty());
}

TEST_F(Win, MenuAndBackHideTheTableAndGoHome) {
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back key" : "menu");
        BootTable();
        Won(1, 2, 0, 0, 99);
        Step(40);
        audio->Reset();
        std::string error;
        if (back) {
            backend.BackKey();
            Step();
        } else {
            ASSERT_TRUE(backend.Tap("WinPop/panel/btnContinue", &error)) << error;
        }
        EXPECT_EQ(scenes, Lines{"homeScene"});
        EXPECT_EQ(Clicks(), 1);
        // The home scene replaced the play scene and took the dialog with it.
        EXPECT_TRUE(OpenPops().empty());
        EXPECT_EQ(GamePage::Instance, nullptr);
        engine::Engine::Reset();
    }
}

TEST_F(Win, ItsCloseTakesItOffTheListAndTheStack) {
    Boot();
    Won(1, 1, 0, 0, 99);
    ASSERT_EQ(StackKeys(), Lines{"WinPop"});
    WinPop::Instance->Close();
    Step();
    EXPECT_TRUE(OpenPops().empty());
    EXPECT_TRUE(StackKeys().empty());
    EXPECT_EQ(WinPop::Instance, nullptr);
}

} // namespace
} // namespace dialogtest
