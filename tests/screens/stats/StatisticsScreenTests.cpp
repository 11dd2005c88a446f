// The statistics screen opened from the home page's board, with a scripted history.
#include "StatsFixture.h"

#include "engine/core/Log.h"
#include "screens/StatisticsPop.h"

namespace statstest {
namespace {

// Root node of the popup; the paths below are built by appending to this name.
constexpr const char* kPop = "StatisticsPop";

// A missing node or one without a Text component comes back as a message naming the path, so a
// wrong path fails as a readable mismatch instead of a null dereference.
std::string TextOf(const std::string& path) {
    engine::Node* n = engine::Engine::Get().Find(path);
    auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text at " + path + ">";
}

std::string Figure(const std::string& name) { return TextOf(std::string(kPop) + "/figures/" + name); }

// The callers use the result without a null check, so the popup must be open when this runs.
engine::Node* Bars() { return engine::Engine::Get().Find(std::string(kPop) + "/chart/bars"); }

// The bars as the chart shows them: 'W' solid, 'L' red frame, 'A' grey frame.
std::string BarShapes() {
    std::string shapes;
    for (const auto& bar : Bars()->Children()) {
        // A child already marked for destruction can still be listed; without this skip it would
        // add a letter for a bar that is going away.
        if (bar->IsDestroying()) continue;
        // A bar without a child named "l" has no frame, and that absence is what marks a win.
        if (!bar->Find("l")) {
            shapes += 'W';
            continue;
        }
        const engine::Color c = bar->Find("l")->GetComponent<engine::Image>()->color;
        // Red must lead green by more than 0.2, which tells the red frame from a grey one, whose
        // channels are about equal: 0.8 against 0.3 gives L, 0.5 against 0.5 gives A.
        shapes += c.r > c.g + 0.2f ? 'L' : 'A';
    }
    return shapes;
}

class StatisticsScreen : public StatsTest {
protected:
    // Needs StartHome first, since the button is on the home page. The ASSERT returns from this
    // helper only, so Step is skipped when no popup appeared, while the calling test carries on.
    void Open() {
        TapOpen("HomePage/statistics/btnStatistics");
        ASSERT_NE(StatisticsPop::Instance, nullptr);
        Step();
    }
};

TEST_F(StatisticsScreen, ShowsTheFiguresOfTheScriptedHistoryPerDrawMode) {
    GameHistory h;
    Add(h, 1, "WWLWWW", 100);  // 100 107 114 121 128 135 s
    Add(h, 3, "LAW", 400);     // 400 407 414
    h.Games[2].ScoreMode = 3;  // the lost draw-one game: not a best Vegas
    h.Games[3].ScoreMode = 3;  // a Vegas win at 121 s, score 363
    // Has to come before StartHome: it saves the record to the preferences and drops the instance
    // in memory, so the screen shows what was read back, not the local h.
    WriteHistory(h);
    StartHome();
    Open();
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(Figure("gamesText"), "6");
    EXPECT_EQ(Figure("winsText"), "5");
    // 5 wins of 6 games are 83.3%, shown without decimals.
    EXPECT_EQ(Figure("winrateText"), "83%");
    // The loss at the third game splits the wins into runs of 2 and 3; the run of 3 is both the
    // current streak and the best.
    EXPECT_EQ(Figure("streakText"), "3");
    EXPECT_EQ(Figure("bestStreakText"), "3");
    EXPECT_EQ(Figure("bestTimeText"), "1:40");
    EXPECT_EQ(Figure("averageTimeText"), "1:58");  // (100+107+121+128+135) / 5 = 118.2
    // Add derives the moves from the time, 90 + seconds / 10, so the quickest win at 100 s has
    // 100.
    EXPECT_EQ(Figure("fewestMovesText"), "100");
    // Scores are three times the seconds, so the last win, at 135 s in the default score mode 2,
    // gives 405.
    EXPECT_EQ(Figure("standardText"), "405");
    EXPECT_EQ(Figure("vegasText"), "$363");
    EXPECT_EQ(BarShapes(), "WWLWWW");

    Tap(std::string(kPop) + "/tabs/threecardText");
    Step();
    EXPECT_EQ(Figure("gamesText"), "3");
    EXPECT_EQ(Figure("winsText"), "1");
    EXPECT_EQ(Figure("winrateText"), "33%");
    EXPECT_EQ(Figure("streakText"), "1");
    // The only draw-three win is the third game, at 414 s, which is 6 min 54 s.
    EXPECT_EQ(Figure("bestTimeText"), "6:54");
    // The draw-three games all keep score mode 2, so there is no Vegas win to show, and the
    // draw-one figure of $363 must not carry over to this tab.
    EXPECT_EQ(Figure("vegasText"), "-");
    EXPECT_EQ(BarShapes(), "LAW");
    EXPECT_FALSE(Active(std::string(kPop) + "/chart/emptyText"));

    // The back key (Escape) closes it; the home page stands as it was.
    Back();
    Step();
    EXPECT_EQ(StatisticsPop::Instance, nullptr);
    EXPECT_NE(HomePage::Instance, nullptr);
}

TEST_F(StatisticsScreen, TheChartHoldsTheLastFiftyGamesTheirHeightTheTimeTaken) {
    GameHistory h;
    // 70 games, 7 s apart from 60 s. The chart keeps the last fifty, indexes 20 to 69: ten losses
    // and forty wins, from 60 + 20 * 7 = 200 s to 60 + 69 * 7 = 543 s.
    Add(h, 1, std::string(30, 'L') + std::string(40, 'W'), 60);
    WriteHistory(h);
    StartHome();
    Open();
    EXPECT_EQ(BarShapes(), std::string(10, 'L') + std::string(40, 'W'));
    // Times 200 .. 543 s: the slowest game is full height, the others in proportion.
    engine::Node* bars = Bars();
    const float full = bars->RectSize().y;
    // Zero stands for a bar that was not found, so a missing bar0 or bar49 fails the height checks
    // below.
    float first = 0, last = 0;
    for (const auto& b : bars->Children()) {
        if (b->IsDestroying()) continue;
        if (b->name == "bar0") first = b->RectSize().y;
        if (b->name == "bar49") last = b->RectSize().y;
    }
    EXPECT_FLOAT_EQ(last, full);
    // Evaluated left to right in float, so 200 / 543 is never an integer division.
    EXPECT_NEAR(first, full * 200 / 543, 0.01);
    EXPECT_EQ(TextAt(std::string(kPop) + "/chart/maxText"), "9:03");
}

TEST_F(StatisticsScreen, AnEmptyHistoryShowsDashesAndSaysSo) {
    StartHome();
    Open();
    EXPECT_EQ(Figure("gamesText"), "0");
    // With no games the win rate is 0%, while the figures that need at least one win show a dash.
    EXPECT_EQ(Figure("winrateText"), "0%");
    EXPECT_EQ(Figure("bestTimeText"), "-");
    EXPECT_EQ(Figure("fewestMovesText"), "-");
    EXPECT_EQ(BarShapes(), "");
    EXPECT_TRUE(Active(std::string(kPop) + "/chart/emptyText"));
    EXPECT_EQ(TextAt(std::string(kPop) + "/daily/streakText"), "Streak 0 days   Best 0 days");
}

TEST_F(StatisticsScreen, TheCalendarMarksTheDaysWhoseDailyDealWasWonAcrossTheYearEnd) {
    // Replaces the 25 December set in SetUp. The clock handed to GameHistory reads this fixture's
    // date at each call, so changing it here is enough.
    Today(2027, 1, 2);
    GameHistory h;
    AddDaily(h, 1, "2026-12-05", true);
    AddDaily(h, 1, "2026-12-06", true);
    AddDaily(h, 3, "2026-12-07", true);
    AddDaily(h, 1, "2026-12-30", false);
    AddDaily(h, 3, "2026-12-30", true);   // the replay that won: the day counts once
    AddDaily(h, 1, "2026-12-30", true);
    AddDaily(h, 3, "2026-12-31", true);
    AddDaily(h, 1, "2027-01-01", true);
    WriteHistory(h);
    StartHome();
    Open();
    // The run is 30 December, 31 December and 1 January, won in either draw mode. Today, 2
    // January, has no win yet and does not break it. The run of 5 to 7 December is also 3 long, so
    // the best equals the current one.
    EXPECT_EQ(TextAt(std::string(kPop) + "/daily/streakText"), "Streak 3 days   Best 3 days");
    engine::Node* cal = Find(std::string(kPop) + "/daily/calendar");
    std::string marks;
    std::vector<std::string> labels;
    for (const auto& cell : cal->Children()) {
        if (cell->IsDestroying()) continue;
        // A won day is told by the child named "won"; the cells come oldest first.
        marks += cell->Find("won") ? 'X' : '.';
        labels.push_back(cell->Find("text")->GetComponent<engine::Text>()->text);
    }
    // 4 Dec .. 2 Jan: the 5th, 6th and 7th are cells 1..3, the 30th, 31st and 1st the three before today.
    EXPECT_EQ(marks, ".XXX" + std::string(22, '.') + "XXX.");
    EXPECT_EQ(labels.front(), "4 Dec");
    // 4 to 31 December fill cells 0 to 27, so 1 January is cell 28. The month is written on the
    // first cell and on the first of a month, the tick on a won day; the last cell has just its
    // day number.
    EXPECT_EQ(labels[28], "\u2713 1 Jan");
    EXPECT_EQ(labels.back(), "2");
}

TEST_F(StatisticsScreen, TheResetClearsTheHistoryWithTheBoard) {
    GameHistory h;
    Add(h, 1, "WWL");
    // Leaves a game in progress, so the reset has to clear that as well as the finished games.
    h.StartGame(GameSetup{});
    WriteHistory(h);
    StartHome();
    TapOpen("HomePage/statistics/btnReset");
    Tap("ResetPop/statistics/btnOk");
    Step();
    EXPECT_TRUE(GameHistory::Instance().Games.empty());
    EXPECT_FALSE(GameHistory::Instance().InGame());
    Run("pause");  // the application root's save
    engine::PlayerPrefs::Reload();
    // Dropping the instance after the reload makes the next check read the stored record, which
    // proves that the reset was saved and not just made in memory.
    GameHistory::ResetInstance();
    EXPECT_TRUE(GameHistory::Instance().Games.empty());
    Open();
    EXPECT_EQ(Figure("gamesText"), "0");
}

TEST_F(StatisticsScreen, ADamagedHistoryStartsAfreshAndTheBoardKeepsItsFigures) {
    PlayerData::Instance().OneCardWonCounts = 4;
    PlayerData::Instance().OneCardPlayCounts = 9;
    PlayerData::Instance().Save();
    // Written straight under the history's key, past RecordStore, so that loading it fails.
    engine::PlayerPrefs::SetString(GameHistory::PrefsKey, "not a stored record at all");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Reload();
    PlayerData::ResetInstance();
    GameHistory::ResetInstance();
    // Must exist before StartHome, so that what is logged while the history loads is captured.
    engine::LogCapture log;
    StartHome();
    // The player is told once, in the game's alert, which record was reset.
    EXPECT_NE(TextAt("AlertPanel/title/desc").find("the game history"), std::string::npos)
        << TextAt("AlertPanel/title/desc");
    // The alert is closed first, so that the statistics button can be tapped.
    TapOpen("AlertPanel/title/btnPlay");
    Open();
    EXPECT_EQ(Figure("gamesText"), "0");
    EXPECT_TRUE(log.Contains("GameHistoryDamaged"));
    Back();
    Step();
    EXPECT_EQ(TextAt("HomePage/statistics/wongameText"), "4");
    EXPECT_EQ(TextAt("HomePage/statistics/playgameText"), "9");
    // The unreadable text is not thrown away: it is kept unchanged under a second key.
    EXPECT_EQ(engine::PlayerPrefs::GetString(GameHistory::SetAsideKey), "not a stored record at all");
}

// A history a regular player might have: many games of both modes, a run of dailies.
GameHistory LivedInHistory() {
    GameHistory h;
    const char* pattern = "WLWWAWLLWWWLWAWWLWWWLWLWWWWLAWWLWWLWWWLWWLAWWWLWWLWW";
    int seconds = 95;
    for (int i = 0; pattern[i]; ++i) {
        // One call per letter, so each game takes its own time and not Add's fixed steps of 7 s.
        Add(h, 1, std::string(1, pattern[i]), seconds);
        // A fixed recurrence gives varied but repeatable times between 80 and 599 s: 95 is
        // followed by 80 + 3616 % 520 = 576.
        seconds = 80 + (seconds * 37 + 101) % 520;
    }
    Add(h, 3, "WLLWA", 300);
    for (int d : {28, 29, 30}) AddDaily(h, 1, ("2026-11-" + std::to_string(d)).c_str(), true);
    // The 18th to the 24th make a run of seven that ends the day before the fixture's 25 December.
    for (int d : {3, 4, 10, 18, 19, 20, 21, 22, 23, 24}) {
        char date[16];
        std::snprintf(date, sizeof date, "2026-12-%02d", d);
        AddDaily(h, d % 2 ? 3 : 1, date, true);
    }
    return h;
}

class StatisticsScreenSmall : public StatisticsScreen {
protected:
    // The size is set before the base SetUp, which copies width and height into the options before
    // it starts the session.
    void SetUp() override {
        width = 800;
        height = 480;
        StatisticsScreen::SetUp();
    }
};

class StatisticsScreenLarge : public StatisticsScreen {
protected:
    void SetUp() override {
        width = 1920;
        height = 1080;
        StatisticsScreen::SetUp();
    }
};

TEST_F(StatisticsScreenSmall, Pictures) {
    WriteHistory(LivedInHistory());
    StartHome();
    Seconds(0.5f);
    // The size check shows only that a picture of some substance was written; what it looks like
    // is not compared.
    EXPECT_GT(std::filesystem::file_size(Shot("home_800x480.png")), 1000u);
    Open();
    Seconds(0.6f);
    EXPECT_GT(std::filesystem::file_size(Shot("statistics_800x480.png")), 1000u);
}

TEST_F(StatisticsScreenLarge, Pictures) {
    WriteHistory(LivedInHistory());
    StartHome();
    Seconds(0.5f);
    EXPECT_GT(std::filesystem::file_size(Shot("home_1920x1080.png")), 1000u);
    Open();
    Seconds(0.6f);
    EXPECT_GT(std::filesystem::file_size(Shot("statistics_1920x1080.png")), 1000u);
    Tap(std::string(kPop) + "/tabs/threecardText");
    Seconds(0.5f);
    EXPECT_GT(std::filesystem::file_size(Shot("statistics_draw3_1920x1080.png")), 1000u);
}

} // namespace
} // namespace statstest
