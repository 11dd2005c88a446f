// The home page: statistics board, game buttons, sound, rating, mail and the panels.
#include "HomeFixture.h"

#include "ads/ADController.h"
#include "engine/core/Log.h"

namespace hometest {
namespace {

using HomePageTest = HomeTest;

// A plain TEST without the fixture: both texts come from static functions and need no booted game.
// The percentage is cut, not rounded: 2 of 3 is 66.67 and shows 66. With no games played, or a
// negative count, the text is a bare 0 without the percent markup, while 0 of 5 keeps it.
TEST(HomePageTexts, WinPercentAndVegas) {
    struct Case { int won, played; const char* text; };
    for (const Case& c : {Case{0, 0, "0"}, Case{3, 0, "0"}, Case{1, -2, "0"}, Case{0, 5, "0<size=40>%</size>"},
                          Case{1, 3, "33<size=40>%</size>"}, Case{2, 3, "66<size=40>%</size>"},
                          Case{3, 3, "100<size=40>%</size>"}, Case{12, 30, "40<size=40>%</size>"}})
        EXPECT_EQ(HomePage::WinPercentText(c.won, c.played), c.text) << c.won << " of " << c.played;
    // The dollar sign stands before the minus.
    EXPECT_EQ(HomePage::VegasText(-52), "$-52");
    EXPECT_EQ(HomePage::VegasText(1340), "$1340");
}

TEST_F(HomePageTest, AFreshInstallationShowsTheDefaultsOnBothTabs) {
    StartHome();
    // The tap comes after the checks, so the first pass reads the one-card board the page starts
    // with and then switches; the second pass reads the three-card board.
    for (const char* tab : {"HomePage/statistics/threecardText", "HomePage/statistics/onecardText"}) {
        EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "0");
        EXPECT_EQ(TextAt("HomePage/statistics/playgameText"), "0");
        EXPECT_EQ(TextAt("HomePage/statistics/standardText"), "0");
        EXPECT_EQ(TextAt("HomePage/statistics/vegasText"), "$-52");
        EXPECT_EQ(TextAt("HomePage/statistics/winpercentText"), "0");
        Tap(tab);
    }
}

TEST_F(HomePageTest, TheTabsShowTheirDrawModeAndMoveTheHighlight) {
    // Set before the page starts, because it fills the board then and does not follow later
    // changes by itself. Apart from the equal play counts, the two draw modes get different
    // numbers, so a board showing the wrong mode fails.
    PlayerData& p = PlayerData::Instance();
    p.OneCardWonCounts = 1;
    p.OneCardPlayCounts = 3;
    p.OneCardStandardHighScore = 5210;
    p.OneCardVegasHighScore = 18;
    p.ThreeCardsWonCounts = 2;
    p.ThreeCardsPlayCounts = 3;
    p.ThreeCardsStandardHighScore = 700;
    p.ThreeCardsVegasHighScore = -7;
    StartHome();
    HomePage& home = *HomePage::Instance;
    EXPECT_TRUE(home.isModeOneCard);
    EXPECT_FALSE(home.isModeThreeCards);
    EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "1");
    EXPECT_EQ(TextAt("HomePage/statistics/playgameText"), "3");
    EXPECT_EQ(TextAt("HomePage/statistics/standardText"), "5210");
    EXPECT_EQ(TextAt("HomePage/statistics/vegasText"), "$18");
    EXPECT_EQ(TextAt("HomePage/statistics/winpercentText"), "33<size=40>%</size>");
    EXPECT_EQ(home.onecardText->color, engine::Color::White());
    EXPECT_EQ(home.threecardText->color, HomePage::TabIdle);

    Tap("HomePage/statistics/threecardText");
    // StartHome emptied the sound record, so this counts the taps of this test alone.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(home.isModeThreeCards);
    EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "2");
    EXPECT_EQ(TextAt("HomePage/statistics/standardText"), "700");
    EXPECT_EQ(TextAt("HomePage/statistics/vegasText"), "$-7");
    EXPECT_EQ(TextAt("HomePage/statistics/winpercentText"), "66<size=40>%</size>");
    EXPECT_EQ(home.threecardText->color, engine::Color::White());
    EXPECT_EQ(home.onecardText->color, HomePage::TabIdle);
    // The highlight slides over 0.4 s to the tab.
    const float target = home.threecardText->node()->LocalPosition().x;
    // Read in the same breath as the tap, while the slide is still on its way; 0.45 s then takes
    // it just past its end.
    EXPECT_NE(home.select->LocalPosition().x, target);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(home.select->LocalPosition().x, target);

    // The selected tab again: the click, nothing else.
    p.ThreeCardsWonCounts = 3;
    // The stored count is now 3 while the board still says 2, so any refill caused by the second
    // tap would show.
    Tap("HomePage/statistics/threecardText");
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "2");

    // Neither or both tabs marked: the board stays as it is.
    home.isModeOneCard = true;
    // A refill would show 1 for one card or 3 for three cards; the 2 that stays proves that
    // nothing was written.
    home.RefreshStatisticsBoard();
    EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "2");
    home.isModeOneCard = home.isModeThreeCards = false;
    home.RefreshStatisticsBoard();
    EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "2");
}

TEST_F(HomePageTest, TheGameButtonsFollowTheSavedGame) {
    StartHome();
    // The third pass returns to no saved game, so the continue button must also go away again, not
    // only appear.
    for (bool saved : {false, true, false}) {
        SCOPED_TRACE(saved ? "saved game" : "no saved game");
        GameData::Instance().IsContinue = saved;
        // Loading the scene again makes a new page, which reads the flag afresh.
        engine::Engine::Get().RequestScene("homeScene");
        Step(2);
        EXPECT_TRUE(Active("HomePage/btnMenu"));
        // The menu button sits at 18 when alone and moves up to 70 to leave room for the continue
        // button.
        EXPECT_FLOAT_EQ(Find("HomePage/btnMenu")->LocalPosition().y, saved ? 70.f : 18.f);
        EXPECT_EQ(Active("HomePage/btnContinue"), saved);
    }
}

TEST_F(HomePageTest, TheRateButtonHidesOnceRatedButNotWhileThePageLives) {
    StartHome();
    EXPECT_TRUE(Active("HomePage/btnRate"));
    CommonSetting::Instance().IsRated = true;  // as the page's own rating dialog does
    Step();
    EXPECT_TRUE(Active("HomePage/btnRate"));
    // Only a newly built page looks at the rated flag, hence the reload before the button is
    // expected to be gone.
    engine::Engine::Get().RequestScene("homeScene");
    Step(2);
    EXPECT_FALSE(Active("HomePage/btnRate"));
}

// The click is requested before the setting changes, so the old setting decides whether it is
// heard. Switching off is heard, as sound is still on; switching on is not, and the count stays at
// 1 after both taps.
TEST_F(HomePageTest, TheSoundSwitchClicksBeforeItFlips) {
    StartHome();
    EXPECT_EQ(SpriteAt("HomePage/btnSound"), "sound");
    Tap("HomePage/btnSound");  // off: the click is still heard
    EXPECT_FALSE(CommonSetting::Instance().IsSound);
    EXPECT_EQ(SpriteAt("HomePage/btnSound"), "sound_off");
    EXPECT_EQ(Clicks(), 1);
    Tap("HomePage/btnSound");  // on: silent
    EXPECT_TRUE(CommonSetting::Instance().IsSound);
    EXPECT_EQ(SpriteAt("HomePage/btnSound"), "sound");
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(HomePageTest, TheSupportMailIsOneEncodedLink) {
    StartHome();
    Tap("HomePage/btnEmail");
    ASSERT_EQ(urls.size(), 1u);
    const std::string& url = urls[0];
    const std::string head = "mailto:" + Config::Email + "?subject=Cardmere%20Classic%20Support-";
    // Only the start is compared, since the rest of the subject depends on the device.
    EXPECT_EQ(url.rfind(head, 0), 0u) << url;
    // The device's description is encoded: exactly one query separator, one field
    // separator, an empty body at the end, nothing a link would read as structure.
    EXPECT_EQ(std::count(url.begin(), url.end(), '?'), 1) << url;
    // The single ampersand is the one of the closing body field, so the description may not add
    // any of its own.
    EXPECT_EQ(std::count(url.begin(), url.end(), '&'), 1) << url;
    EXPECT_EQ(url.substr(url.size() - 6), "&body=");
    // Spaces must already be %20 here, and a bare # would cut the link off as a fragment.
    EXPECT_EQ(url.find_first_of(" #\"<>\n\r"), std::string::npos) << url;
    EXPECT_EQ(Clicks(), 1);
}

// The settings button is tapped twice, under the open dialog and after it closed. The second tap
// working shows that the mask stopped the first one, not a dead button.
TEST_F(HomePageTest, TheDialogButtonsOpenTheirDialogs) {
    StartHome();
    Tap("HomePage/btnMenu");
    Step();
    EXPECT_NE(ModeSelectPop::Instance, nullptr);
    Tap("HomePage/btnSetting");  // blocked by the open dialog's mask
    Step();
    EXPECT_EQ(SettingPop::Instance, nullptr);
    Back();
    Step();
    EXPECT_EQ(ModeSelectPop::Instance, nullptr);
    Tap("HomePage/btnSetting");
    Step();
    EXPECT_NE(SettingPop::Instance, nullptr);
}

// The page's own handler is the one on the stack here. Its first press makes the panel and shows
// it; the second must find the same node and only call Show again, so the pointer stays equal
// while the count goes to 2.
TEST_F(HomePageTest, TheBackKeyShowsTheQuitPanelMadeOnce) {
    StartHome();
    Back();
    engine::Node* panel = Find("QuitPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(PromoPanelStub::shows, 1);
    Back();  // the stub takes no back key: the page's handler runs again
    EXPECT_EQ(Find("QuitPanel"), panel);
    EXPECT_EQ(PromoPanelStub::shows, 2);
}

TEST_F(HomePageTest, MoreGamesMakesItsPanelSilently) {
    StartHome();
    Tap("HomePage/btnMoreGame");
    EXPECT_NE(Find("MoreGamePanel"), nullptr);
    EXPECT_EQ(PromoPanelStub::shows, 0);  // it shows itself when made
    EXPECT_EQ(Clicks(), 0);
}

// The capture starts after the home page stands, so start-up messages cannot blur the count of
// exactly one line. The null result and the unchanged key stack show that no half-made panel is
// left behind.
TEST_F(HomePageTest, APanelWithoutTemplateLogsAndDoesNothing) {
    StartHome();
    engine::LogCapture log;
    EXPECT_EQ(HomePage::OpenPanel("NoSuchPanel", true), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(StackKeys(), std::vector<std::string>{"HomePage"});
}

// Here the capture comes before StartHome, so that it hears what the scene reports while it is
// built; the 30 further frames catch complaints that come only once the page runs.
TEST_F(HomePageTest, TheHomeSceneBuildsCleanly) {
    engine::LogCapture log;
    StartHome();
    Step(30);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
    EXPECT_EQ(StackKeys(), std::vector<std::string>{"HomePage"});
    EXPECT_EQ(Scene(), "homeScene");
    // An ASSERT, because the next line goes through this pointer.
    ASSERT_NE(ADController::Init, nullptr);
    EXPECT_TRUE(ADController::Init->BannerVisable());  // the page asked for the bottom banner
}

} // namespace
} // namespace hometest
