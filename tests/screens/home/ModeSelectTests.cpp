// The mode selection: choices, the rewarded-video gate, and winnable deals downloaded
// from a real HTTP server process on 127.0.0.1.
#include "HomeFixture.h"

#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

#include "ads/ADController.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "servers/TestServer.h"
#include "table/values/PokerCardsForRestart.h"

namespace hometest {
namespace {

using cardmere::testing::TestServer;
using Deal = std::vector<PokerCardsForRestart>;

// A full deck in the order the seed gives.
Deal ShuffledDeck(uint64_t seed) {
    // Builds suits 0 to 3 with numbers 1 to 13, which is 52 cards in a fixed order, so the result
    // depends on the seed alone. Tests rely on that: the same seed gives the same deck wherever it
    // is built.
    Deal deck;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) deck.emplace_back(static_cast<Suit>(s), n);
    engine::RandomGenerator g(seed);
    // A Fisher-Yates shuffle. Each swap partner comes from 0 to i, so Range has to leave out its
    // upper bound: at i = 51 the call is Range(0, 52), and a result of 52 would index past the
    // deck.
    for (int i = 51; i > 0; --i) std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(g.Range(0, i + 1))]);
    return deck;
}

// Makes the dialog's random deal index predictable. A test seeds the shared generator, presses
// play, steps frames until the download ends, then compares what the server was asked for with the
// index worked out from the same seed.
class ModeSelectTest : public HomeTest {
protected:
    // Values the dialog reads on opening must be in GameData before this call. The sounds are
    // cleared last, so Clicks() in a test does not count the tap that opened the dialog.
    void OpenMode() {
        StartHome();
        TapOpen("HomePage/btnMenu");
        ASSERT_NE(ModeSelectPop::Instance, nullptr);
        audio()->Clear();
    }
    ModeSelectPop& Mode() { return *ModeSelectPop::Instance; }

    // The index the dialog will draw after the shared generator is seeded with seed.
    static int PredictIndex(uint64_t seed, int cardMode) {
        // A private generator with the same seed leaves the shared one untouched. The prediction
        // holds only while the dialog's first draw after seeding uses these same bounds. The
        // counts are indexed by cardMode - 1, so draw three reads entry 2.
        engine::RandomGenerator g(seed);
        return g.Range(0, Config::WinDealServerCount()[static_cast<size_t>(cardMode - 1)]);
    }
    // The deal requests the server saw (the catalogue asks the same server for its files).
    static std::vector<std::string> DealRequests(const TestServer& server) {
        std::vector<std::string> out;
        // The leading space is the one between the method and the path in "GET /data2/...", so a
        // request counts only if its path starts with /data2/.
        for (const std::string& r : server.Requests())
            if (r.find(" /data2/") != std::string::npos) out.push_back(r);
        return out;
    }
    // Seeds the shared generator and presses play; returns the index that will be asked for.
    int Play(uint64_t seed = 11) {
        // Any cardMode other than 3 is predicted as draw one, as the dialog itself treats it.
        const int index = PredictIndex(seed, GameData::Instance().cardMode == 3 ? 3 : 1);
        // Seeding comes right before the press, with no frame between them, so nothing else can
        // draw from the shared generator first.
        engine::Random::InitState(seed);
        Mode().OnRightGoRelease();
        return index;
    }
    // Frames (with real time passing, for the socket) until the download has ended.
    bool WaitDownload(double limitSeconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
        // Instance is checked first because Mode() dereferences it, and a successful download
        // leaves for the play scene, which destroys the dialog.
        while (ModeSelectPop::Instance && Mode().IsDownloading()) {
            // Giving up with false lets the caller's ASSERT_TRUE fail instead of hanging the run.
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The extra frames let what the end of the download set off, a scene change or the alert,
        // take effect before the caller looks.
        Step(2);
        return true;
    }
    // Mirrors the path the dialog requests: mode 3 and index 17 give data2/data3/17 under root,
    // served as /data2/data3/17.
    static std::filesystem::path DealFile(const std::filesystem::path& root, int mode, int index) {
        return root / "data2" / ("data" + std::to_string(mode)) / std::to_string(index);
    }

    TempFolder served_;  // the server's folder
};

TEST_F(ModeSelectTest, TheChoicesShowTheirMarksAndSprites) {
    // Both odd values are set before the dialog opens, since opening is what turns cardMode 7 into
    // 1.
    GameData::Instance().cardMode = 7;   // any other value shows as draw one and becomes 1
    GameData::Instance().scoreMode = 9;  // any other value highlights Vegas
    CommonSetting::Instance().WinDeal = false;
    OpenMode();
    const std::string p = "ModeSelectPop/panel/";
    EXPECT_EQ(GameData::Instance().cardMode, 1);
    EXPECT_TRUE(Active(p + "draw1/select"));
    EXPECT_FALSE(Active(p + "draw3/select"));
    EXPECT_EQ(SpriteAt(p + "scoremode/score0"), "chose_one");
    EXPECT_EQ(SpriteAt(p + "scoremode/score1"), "chose_two");
    EXPECT_EQ(SpriteAt(p + "scoremode/score2"), "chose_three_on");
    // Only Vegas itself hides the switch.
    EXPECT_TRUE(Active(p + "winDeal/btnWindeal"));
    EXPECT_TRUE(Active(p + "winDeal/btndesc"));
    EXPECT_EQ(SpriteAt(p + "winDeal/btnWindeal"), "select_a");

    Tap(p + "draw3");
    EXPECT_EQ(GameData::Instance().cardMode, 3);
    EXPECT_FALSE(Active(p + "draw1/select"));
    EXPECT_TRUE(Active(p + "draw3/select"));
    // The button names count from 0 and the stored modes from 1: score0 stores 1, score1 stores 2
    // and score2 stores 3.
    Tap(p + "scoremode/score0");
    EXPECT_EQ(GameData::Instance().scoreMode, 1);
    EXPECT_EQ(SpriteAt(p + "scoremode/score0"), "chose_one_on");
    EXPECT_EQ(SpriteAt(p + "scoremode/score2"), "chose_three");
    EXPECT_TRUE(Active(p + "winDeal/btnWindeal"));
    Tap(p + "scoremode/score1");
    EXPECT_EQ(GameData::Instance().scoreMode, 2);
    EXPECT_EQ(SpriteAt(p + "scoremode/score1"), "chose_two_on");
    // One click each for draw3, score0 and score1. The same total is expected after the two
    // toggles below, which shows they make no sound.
    EXPECT_EQ(Clicks(), 3);

    // The toggle and its description flip the setting, silently.
    Tap(p + "winDeal/btnWindeal");
    EXPECT_TRUE(CommonSetting::Instance().WinDeal);
    EXPECT_EQ(SpriteAt(p + "winDeal/btnWindeal"), "select_b");
    Tap(p + "winDeal/btndesc");
    EXPECT_FALSE(CommonSetting::Instance().WinDeal);
    EXPECT_EQ(SpriteAt(p + "winDeal/btnWindeal"), "select_a");
    EXPECT_EQ(Clicks(), 3);

    Tap(p + "scoremode/score2");
    EXPECT_FALSE(Active(p + "winDeal/btnWindeal"));
    EXPECT_FALSE(Active(p + "winDeal/btndesc"));
}

TEST_F(ModeSelectTest, BackClosesOverTheHomePage) {
    OpenMode();
    Back();
    Step();
    EXPECT_EQ(ModeSelectPop::Instance, nullptr);
    EXPECT_EQ(Scene(), "homeScene");
    // The back key plays the click here, and it is the only one, as OpenMode cleared the earlier
    // sounds.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(StackKeys(), std::vector<std::string>{"HomePage"});
}

TEST_F(ModeSelectTest, BackRollsTheInterstitialHalfTheTime) {
    // Seeds whose first roll falls at or above 50, and below it.
    uint64_t below = 0, above = 0;
    // Zero means "not found yet", so the search starts at seed 1 and runs until it has one seed
    // for each side of 50.
    for (uint64_t seed = 1; below == 0 || above == 0; ++seed) {
        const bool low = engine::RandomGenerator(seed).Range(0, 100) < 50;
        if (low && !below) below = seed;
        if (!low && !above) above = seed;
    }
    OpenMode();
    WaitForVideoHelper();  // the interstitial has loaded too by now
    ASSERT_NE(ADController::Init, nullptr);
    // The seed with no ad goes first, because nothing in this test closes the interstitial once it
    // is up. Seeding directly before the release makes the dialog's roll the first draw.
    engine::Random::InitState(above);
    Mode().OnLeftGoRelease();
    Step(2);
    EXPECT_EQ(ModeSelectPop::Instance, nullptr);
    EXPECT_FALSE(ADController::Init->IsFullVisible());

    TapOpen("HomePage/btnMenu");
    ASSERT_NE(ModeSelectPop::Instance, nullptr);
    engine::Random::InitState(below);
    Mode().OnLeftGoRelease();
    Step(2);
    EXPECT_EQ(ModeSelectPop::Instance, nullptr);
    EXPECT_TRUE(ADController::Init->IsFullVisible());
}

TEST_F(ModeSelectTest, BackOverTheGamePageGoesHome) {
    StartHome();
    engine::Engine::Get().RequestScene("playScene");
    Step(3);
    ASSERT_EQ(HomePage::Instance, nullptr);
    // The dialog is pushed directly, as the home page and its menu button are gone in the play
    // scene. With no home page underneath, the menu button has to load homeScene rather than just
    // close.
    Pop::PopPanel("ModeSelectPop");
    Seconds(0.6f);
    ASSERT_NE(ModeSelectPop::Instance, nullptr);
    Tap("ModeSelectPop/panel/btnMenu");
    Step(2);
    EXPECT_EQ(Scene(), "homeScene");
    EXPECT_NE(HomePage::Instance, nullptr);
}

TEST_F(ModeSelectTest, ANormalGameGivesUpTheSavedGameAndCountsAPlay) {
    StartHome();
    // The counters carry over between the two rounds. Draw one makes them 1 and 0; draw three then
    // makes them 1 and 1, so OneCardPlayCounts is 1 both times.
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        GameData& gd = GameData::Instance();
        gd.IsContinue = true;
        CommonSetting::Instance().WinDeal = true;
        gd.scoreMode = 3;  // Vegas never downloads
        gd.cardMode = mode;
        TapOpen("HomePage/btnMenu");
        Tap("ModeSelectPop/panel/btnPlay");
        // Checked before the next Step: the press itself gives up the saved game, and the scene
        // changes only when a frame runs.
        EXPECT_FALSE(gd.IsContinue);
        EXPECT_FALSE(gd.IsRestart);
        EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 1);
        EXPECT_EQ(PlayerData::Instance().ThreeCardsPlayCounts, mode == 3 ? 1 : 0);
        Step();
        EXPECT_EQ(Scene(), "playScene");
        // The second round starts from the home page's menu button, so the home scene has to be
        // back first.
        engine::Engine::Get().RequestScene("homeScene");
        Step(2);
    }
}

// One press on play. group goes into UserGroup and count into WinDealVungleCount, while playable
// decides whether the video loads at all.
struct GateCase {
    int group, count;
    bool playable;
    bool video;      // a video is asked for before the download
    int countAfter;  // after the press (and after the video, when there is one)
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of GateCase. Without
// it a failing case would print as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) {
    *os << "group " << c.group << " count " << c.count << (c.playable ? " playable" : " no video");
}
class VideoGateTest : public ModeSelectTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VideoGateTest, FollowsGroupAndCount) {
    const GateCase& c = GetParam();
    TestServer server(served_.Path());  // empty: every deal is a 404, which is enough here
    ASSERT_TRUE(server.Running());
    // Set before the home page starts, because its catalogue asks the same server.
    Config::SetServerBaseUrl(server.Url());
    engine::sdk::StandInSettings::Current().video =
        c.playable ? engine::sdk::LoadOutcome::Fill : engine::sdk::LoadOutcome::NoFill;
    OpenMode();
    WaitForVideoHelper();
    // Guards the case itself: if the video's state were not the intended one, the checks below
    // would test another branch.
    ASSERT_EQ(VungleAdHelper::Instance->AdPlayable(), c.playable);
    CommonSetting& s = CommonSetting::Instance();
    s.UserGroup = c.group;
    s.WinDealVungleCount = c.count;
    s.WinDeal = true;
    // Any mode but Vegas will do; with scoreMode 3 the press would start a normal game and
    // download nothing.
    GameData::Instance().scoreMode = 2;

    Mode().OnRightGoRelease();
    EXPECT_EQ(engine::sdk::VideoAds::IsPlaying(), c.video);
    if (c.video) {
        EXPECT_FALSE(Mode().IsDownloading());
        // Asking for the video costs nothing yet: the count changes only after the video has
        // ended.
        EXPECT_EQ(s.WinDealVungleCount, c.count);
        Mode().OnRightGoRelease();  // a press while the video plays asks for nothing more
        EXPECT_EQ(engine::sdk::VideoAds::Plays(), 1);
        engine::sdk::VideoAds::Skip();
        engine::sdk::VideoAds::AnswerConfirmation(true);
        Step(2);
    }
    EXPECT_EQ(s.WinDealVungleCount, c.countAfter);
    ASSERT_TRUE(WaitDownload());
    // One request even in the video cases, where play was pressed twice.
    EXPECT_EQ(DealRequests(server).size(), 1u);
    EXPECT_NE(Find("AlertPanel"), nullptr);
}

// In group 0 a positive count drops by one without a video, 10 to 9. At zero or below, a playable
// video is shown and the count ends at 10; with no video it just keeps falling, 0 to -1 and -3 to
// -4. In group 1 the count stays as it is and no video is asked for, whether or not one is
// playable.
INSTANTIATE_TEST_SUITE_P(Cases, VideoGateTest,
                         ::testing::Values(GateCase{0, 10, true, false, 9}, GateCase{0, 1, true, false, 0},
                                           GateCase{0, 0, true, true, 10}, GateCase{0, -1, true, true, 10},
                                           GateCase{0, 0, false, false, -1}, GateCase{0, -3, false, false, -4},
                                           GateCase{1, 0, true, false, 0}, GateCase{1, 4, false, false, 4}));

TEST_F(ModeSelectTest, AServedDealIsDealtInItsOrder) {
    TestServer server(served_.Path());
    ASSERT_TRUE(server.Running());
    Config::SetServerBaseUrl(server.Url());
    const Deal deal = ShuffledDeck(5);
    GameData::Instance().cardMode = 3;
    GameData::Instance().scoreMode = 2;
    CommonSetting::Instance().WinDeal = true;
    CommonSetting::Instance().UserGroup = 1;
    OpenMode();
    // The file name is the index, so the index has to be known before the press for the deal to be
    // in place when the request arrives.
    const int index = PredictIndex(11, 3);
    // A final line break, as an editor leaves it, is the same deal.
    WriteFile(DealFile(served_.Path(), 3, index), PokerCardsForRestart::JoinList(deal) + "\n");

    EXPECT_EQ(Play(11), index);
    EXPECT_TRUE(Mode().IsDownloading());
    ASSERT_NE(Find("LoadPanel"), nullptr);
    // The panel's node is called LoadPanel, but its entry on the back-key stack is LoadingPanel.
    EXPECT_EQ(StackKeys().back(), "LoadingPanel");
    ASSERT_TRUE(WaitDownload());
    // Comparing the whole list proves both that the predicted index was asked for and that it was
    // asked for once.
    EXPECT_EQ(DealRequests(server), std::vector<std::string>{"GET /data2/data3/" + std::to_string(index)});
    EXPECT_EQ(Find("LoadPanel"), nullptr);
    EXPECT_EQ(Find("AlertPanel"), nullptr);
    EXPECT_EQ(Scene(), "playScene");
    EXPECT_EQ(PlayerData::Instance().ThreeCardsPlayCounts, 1);

    // The page deals the record: entries 0..23 stay in the stock, 51 goes to column 0,
    // 50 and 44 to column 1.
    Seconds(3);
    nlohmann::json state = Run("state");
    ASSERT_TRUE(state["ok"]) << state.dump();
    auto card = [](const nlohmann::json& c) {
        return PokerCardsForRestart(SuitFromText(c["suit"].get<std::string>()).value_or(Suit::Spade), c["number"].get<int>());
    };
    ASSERT_EQ(state["stock"].size(), 24u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(card(state["stock"][i]), deal[i]) << "stock " << i;
    ASSERT_EQ(state["columns"][0].size(), 1u);
    EXPECT_EQ(card(state["columns"][0][0]), deal[51]);
    // Cards come off the end of the record row by row. The first row takes 51 down to 45, one for
    // each of seven columns, so the second row starts at 44 on column 1.
    ASSERT_EQ(state["columns"][1].size(), 2u);
    EXPECT_EQ(card(state["columns"][1][0]), deal[50]);
    EXPECT_EQ(card(state["columns"][1][1]), deal[44]);
    EXPECT_EQ(state["cardMode"], 3);
    // The downloaded order is also kept as the record for a restart.
    EXPECT_EQ(GameData::Instance().PokerCardsListForRestart, deal);
}

// Every failure ends in the alert with the dialog open and nothing else changed.
enum class Route { Missing, ServerError, Refused, Stalled, Truncated, Body };
struct FailCase {
    const char* name;
    Route route;
    std::string body;  // for Route::Body: written at the index the dialog draws
};
// Prints the name only, as one case carries a body of 32 MB.
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }
class FailedDownloadTest : public ModeSelectTest, public ::testing::WithParamInterface<FailCase> {};

// The deck is taken by value, so the caller's copy stays whole. The result has 51 entries, each
// valid and different.
std::string Without(Deal deal, size_t at) {
    deal.erase(deal.begin() + static_cast<long>(at));
    return PokerCardsForRestart::JoinList(deal);
}
// Still 52 valid entries, but one card is there twice and another is missing, so a check of the
// count alone would let it through.
std::string Twice(Deal deal) {
    deal[7] = deal[8];
    return PokerCardsForRestart::JoinList(deal);
}
std::string Plus(Deal deal) {
    deal.push_back(deal[0]);
    return PokerCardsForRestart::JoinList(deal);
}

TEST_P(FailedDownloadTest, EndsInTheAlertWithNothingChanged) {
    const FailCase& c = GetParam();
    TestServer server(served_.Path());
    ASSERT_TRUE(server.Running());
    std::string base;
    switch (c.route) {
    case Route::Missing: case Route::Body: base = server.Url(); break;
    // The deal's path is appended to the base, so it ends up inside the query and the server still
    // answers with the route named here.
    case Route::ServerError: base = server.Url("status/500?path="); break;
    case Route::Refused: base = TestServer::RefusedUrl(); break;
    case Route::Stalled: base = server.Url("stall/30?path="); break;
    case Route::Truncated: base = server.Url("truncated?path="); break;
    }
    Config::SetServerBaseUrl(base);
    // Has to run out long before the stall/30 answer would come, and within the 5 seconds allowed
    // further down.
    ModeSelectPop::WinDealTimeout = 1;
    const Deal before = ShuffledDeck(1);
    GameData& gd = GameData::Instance();
    // A known deck from seed 1, while the bodies are built from seed 3, so even a partly accepted
    // download would show in the comparison.
    gd.PokerCardsListForRestart = before;
    gd.cardMode = 1;
    gd.scoreMode = 1;
    CommonSetting& s = CommonSetting::Instance();
    s.WinDeal = true;
    s.UserGroup = 0;
    // A positive count in group 0 means no video comes between the press and the download.
    s.WinDealVungleCount = 5;
    OpenMode();
    // Predicted with seed 11, the same one Play gets below; with another seed the dialog would ask
    // for a file that is not there and the case would only repeat "not found".
    if (c.route == Route::Body) WriteFile(DealFile(served_.Path(), 1, PredictIndex(11, 1)), c.body);

    engine::LogCapture log;
    const auto started = std::chrono::steady_clock::now();
    Play(11);
    if (c.route == Route::Stalled) {
        Step(3);
        Back();  // swallowed by the loading panel
        EXPECT_NE(ModeSelectPop::Instance, nullptr);
        EXPECT_TRUE(Mode().IsDownloading());
        EXPECT_EQ(StackKeys().back(), "LoadingPanel");
    }
    ASSERT_TRUE(WaitDownload(8));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // One line, and it says what failed.
    int lines = 0;
    // The comparison adds 0 or 1, so this counts matching lines.
    for (const auto& line : log.Lines()) lines += line.text.find("winnable deal") != std::string::npos;
    EXPECT_EQ(lines, 1);
    int others = 0;  // the home page's catalogue asks the same server and has its own lines
    for (const auto& line : log.Lines())
        others += line.type != engine::LogType::Info && line.text.find("winnable deal") == std::string::npos &&
                  line.text.find("more games: ") != 0;
    EXPECT_EQ(others, 0);
    EXPECT_NE(Find("AlertPanel"), nullptr);
    EXPECT_EQ(Find("LoadPanel"), nullptr);
    ASSERT_NE(ModeSelectPop::Instance, nullptr);
    // The alert is on the back-key stack but not in PopList, where the dialog stays the only
    // entry.
    EXPECT_EQ(Pop::PopList, std::vector<Pop*>{ModeSelectPop::Instance});
    EXPECT_EQ(StackKeys(), (std::vector<std::string>{"HomePage", "ModeSelectPop", "AlertPanel"}));
    EXPECT_EQ(gd.PokerCardsListForRestart, before);
    EXPECT_FALSE(gd.IsRestart);
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 0);
    EXPECT_EQ(s.WinDealVungleCount, 4);  // this attempt's deal is spent all the same
    EXPECT_EQ(Scene(), "homeScene");
    EXPECT_NE(HomePage::Instance, nullptr);

    // Dismissed, the dialog can try again, and draws a new index.
    Back();
    EXPECT_EQ(Find("AlertPanel"), nullptr);
    ASSERT_NE(ModeSelectPop::Instance, nullptr);
    if (c.route == Route::Missing) {
        // Clearing first means the single request counted is the retry's. Seed 12 gives it its own
        // index, and the count falls once more, from 4 to 3.
        server.ClearRequests();
        Play(12);
        ASSERT_TRUE(WaitDownload());
        ASSERT_EQ(DealRequests(server).size(), 1u);
        EXPECT_EQ(DealRequests(server)[0], "GET /data2/data1/" + std::to_string(PredictIndex(12, 1)));
        EXPECT_EQ(s.WinDealVungleCount, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedDownloadTest,
    ::testing::Values(FailCase{"not found", Route::Missing, ""}, FailCase{"server error", Route::ServerError, ""},
                      FailCase{"refused", Route::Refused, ""}, FailCase{"stalled", Route::Stalled, ""},
                      FailCase{"truncated", Route::Truncated, ""},
                      FailCase{"not a deal", Route::Body, "<html>hello</html>"}, FailCase{"empty", Route::Body, ""},
                      FailCase{"bad entry", Route::Body, PokerCardsForRestart::JoinList(ShuffledDeck(3)) + "_14|Star"},
                      FailCase{"51 cards", Route::Body, Without(ShuffledDeck(3), 20)},
                      FailCase{"53 cards", Route::Body, Plus(ShuffledDeck(3))},
                      FailCase{"a card twice", Route::Body, Twice(ShuffledDeck(3))},
                      // A deal is under 1 KB: a long answer is refused as it arrives, not parsed.
                      FailCase{"a 32 MB body", Route::Body, std::string(32u << 20, '_')},
                      FailCase{"a deal padded past 4 KB", Route::Body,
                               PokerCardsForRestart::JoinList(ShuffledDeck(3)) + std::string(4000, ' ')}),
    [](const ::testing::TestParamInfo<FailCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "51 cards"
        // becomes "51_cards". Names must still differ after the change, since duplicates are
        // refused.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(ModeSelectParse, OnlyAFullDeckIsADeal) {
    const Deal deck = ShuffledDeck(9);
    const std::string text = PokerCardsForRestart::JoinList(deck);
    EXPECT_EQ(ModeSelectPop::ParseDeal(text), deck);
    // White space around the text is dropped before parsing, so line breaks left by an editor or a
    // server do no harm.
    EXPECT_EQ(ModeSelectPop::ParseDeal(" \r\n" + text + "\r\n"), deck);
    // Entries are split at underscores, so one at either end leaves an empty entry, which is
    // refused. Adding "_1|Spade" makes 53 cards, and cutting at the last underscore leaves 51.
    for (const std::string& bad : {std::string(), std::string("1|Spade"), text + "_", "_" + text, text + "_1|Spade",
                                   text.substr(0, text.rfind('_')), std::string("garbage")})
        EXPECT_FALSE(ModeSelectPop::ParseDeal(bad)) << bad;
}

} // namespace
} // namespace hometest
