// The home page and every dialog worked by the keyboard alone, in the real headless
// application: Tab (or the arrows) to a control, Enter to press it, Escape as the back
// key. Only the table's cards are still played by taps here.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ADController.h"
#include "AppJourney.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/platform/Application.h"
#include "engine/sdk/StandInSettings.h"
#include "table/TableState.h"
#include "table/values/PokerCardsForRestart.h"

#include "KnownDeals.h"

namespace dialogtest {
namespace {

using namespace testsupport;  // the known deals

namespace fs = std::filesystem;
using nlohmann::json;

class Keys : public testsupport::AppJourney {
protected:
    void SetUp() override { Boot(engine::sdk::LoadOutcome::NoFill, ""); }
    void Boot(engine::sdk::LoadOutcome ads, const std::string& server) {
        session.reset();
        app::App::Shutdown();
        PrepareFolder("cardmere_keys_", ads);
        engine::Application::openURLRecorder = [this](const std::string& url) { opened.push_back(url); };
        options.seed = 3;
        if (!server.empty()) options.server = server;
        StartApp("0.5");
    }
    bool Exists(const std::string& path) { return json::parse(session->Execute("node " + path)).value("ok", false); }
    bool Active(const std::string& path) {
        const json a = json::parse(session->Execute("node " + path));
        return a.value("ok", false) && a.value("active", false);
    }
    // A key and time for what follows it (dialogs opening, flights).
    void Key(const std::string& keyAndModifiers) {
        Run("key " + keyAndModifiers);
        Run("step 0.35");
    }
    std::string Focused() {
        const json a = Run("focus");
        return a["path"].is_string() ? a["path"].get<std::string>() : "";
    }
    // Tab until the control has the focus, then Enter.
    void Press(const std::string& path) {
        for (int i = 0; i < 40 && Focused() != path; ++i) {
            Run("key Tab");
            Run("step 0.02");
        }
        ASSERT_EQ(Focused(), path);
        Key("Return");
    }
    // Every control Tab reaches from where the focus is, once round.
    std::set<std::string> TabRound() {
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            Run("key Tab");
            Run("step 0.02");
            if (!seen.insert(Focused()).second) break;
        }
        return seen;
    }
    static bool Within(const std::set<std::string>& paths, const std::string& prefix) {
        for (const auto& p : paths)
            if (p.rfind(prefix, 0) != 0) return false;
        return !paths.empty();
    }
    // From the home page through the mode dialog, by keys: draw one, standard, `deal`.
    void NewGameByKeys(const Record& deal) {
        Press("HomePage/btnMenu");
        ASSERT_TRUE(Exists("ModeSelectPop"));
        Press("ModeSelectPop/panel/draw1");
        Press("ModeSelectPop/panel/scoremode/score1");
        std::string error;
        ASSERT_TRUE(PrepareDealFromText(PokerCardsForRestart::JoinList(deal), error)) << error;
        Press("ModeSelectPop/panel/btnPlay");
        Run("step 1.5");
        ASSERT_TRUE(Exists("GamePage"));
    }
    void TapAndWait(const std::string& path) {
        Run("tap " + path);
        Run("step 0.35");
    }

    std::vector<std::string> opened;
};

TEST_F(Keys, HomePageAndItsDialogs) {
    const std::set<std::string> home = TabRound();
    for (const char* c : {"HomePage/btnMenu", "HomePage/btnSound", "HomePage/btnMoreGame", "HomePage/btnEmail",
                          "HomePage/btnSetting", "HomePage/btnRate", "HomePage/statistics/btnReset",
                          "HomePage/statistics/onecardText", "HomePage/statistics/threecardText"})
        EXPECT_TRUE(home.count(c)) << c;
    EXPECT_TRUE(Within(home, "HomePage/"));

    Press("HomePage/btnSound");
    EXPECT_FALSE(CommonSetting::Instance().IsSound);
    Key("Space");
    EXPECT_TRUE(CommonSetting::Instance().IsSound);

    // The reset dialog keeps the focus while it is up and gives it back.
    Press("HomePage/statistics/btnReset");
    ASSERT_TRUE(Exists("ResetPop"));
    EXPECT_TRUE(Within(TabRound(), "ResetPop/"));
    Press("ResetPop/statistics/btnCancel");
    EXPECT_FALSE(Exists("ResetPop"));
    EXPECT_EQ(Focused(), "HomePage/statistics/btnReset");

    Press("HomePage/btnSetting");
    ASSERT_TRUE(Exists("SettingPop"));
    EXPECT_TRUE(Within(TabRound(), "SettingPop/"));
    Press("SettingPop/panel/btncardback2");
    EXPECT_EQ(GameData::Instance().CardBackNew, 2);
    Press("SettingPop/panel/btnMenu");
    EXPECT_FALSE(Exists("SettingPop"));

    Press("HomePage/btnRate");
    ASSERT_TRUE(Exists("RatePop"));
    Press("RatePop/panel/btnOk");
    EXPECT_FALSE(Exists("RatePop"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("market://details?id=", 0), 0u) << opened[0];

    Press("HomePage/btnEmail");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].rfind("mailto:", 0), 0u) << opened[1];

    // The more-games list: Down walks it and scrolls it when the next row is out of view.
    Press("HomePage/btnMoreGame");
    ASSERT_TRUE(Exists("MoreGamePanel"));
    std::set<std::string> rows;
    for (int i = 0; i < 8; ++i) {
        Key("Down");
        rows.insert(Focused());
    }
    // Four rows down (the list shows two at a time), in the column of the focus.
    EXPECT_TRUE(rows.count("MoreGamePanel/panel/viewport/content/item3/btnDownload")) << testing::PrintToString(rows);
    Press("MoreGamePanel/panel/btnClose");
    Run("step 0.5");
    EXPECT_FALSE(Active("MoreGamePanel"));

    // Escape is still the back key: the quit panel, and its stay button by keys.
    Key("Escape");
    ASSERT_TRUE(Active("QuitPanel"));
    EXPECT_TRUE(Within(TabRound(), "QuitPanel/"));
    Press("QuitPanel/panel/btnStay");
    Run("step 0.5");
    EXPECT_FALSE(Active("QuitPanel"));
}

TEST_F(Keys, ModeDialogTableAndPauseDialogs) {
    Press("HomePage/btnMenu");
    ASSERT_TRUE(Exists("ModeSelectPop"));
    EXPECT_TRUE(Within(TabRound(), "ModeSelectPop/"));
    Press("ModeSelectPop/panel/draw3");
    Press("ModeSelectPop/panel/scoremode/score2");
    Press("ModeSelectPop/panel/btnPlay");
    Run("step 1.5");
    ASSERT_TRUE(Exists("GamePage"));
    EXPECT_EQ(GameData::Instance().cardMode, 3);
    EXPECT_EQ(GameData::Instance().scoreMode, 3);

    Key("Escape");
    ASSERT_TRUE(Exists("PausePop"));
    EXPECT_TRUE(Within(TabRound(), "PausePop/"));
    Press("PausePop/panel/btnNewGame");
    ASSERT_TRUE(Exists("NewGamePop"));
    Press("NewGamePop/statistics/btnCancel");
    EXPECT_FALSE(Exists("NewGamePop"));
    ASSERT_TRUE(Exists("PausePop"));
    Press("PausePop/panel/btnResume");
    EXPECT_FALSE(Exists("PausePop"));
    EXPECT_EQ(Focused().rfind("Canvas/GamePage/", 0), 0u) << Focused();

    // Pause, save and exit, and continue from the home page.
    Key("Escape");
    Press("PausePop/panel/btnSave");
    Run("step 0.5");
    ASSERT_TRUE(Exists("HomePage"));
    Press("HomePage/btnContinue");
    Run("step 1");
    ASSERT_TRUE(Exists("GamePage"));
    EXPECT_EQ(GameData::Instance().cardMode, 3);
}

TEST_F(Keys, GameOverAndWinDialogs) {
    ASSERT_NO_FATAL_FAILURE(NewGameByKeys(DeadDeal()));
    for (int i = 0; i < 24; ++i) {
        Run("down -318 -80");
        Run("step 0.02");
        Run("up -318 -80");
        Run("step 0.3");
    }
    ASSERT_TRUE(Exists("GameOverPop"));
    Run("step 0.5");
    EXPECT_TRUE(Within(TabRound(), "GameOverPop/"));
    Press("GameOverPop/panel/btnReplay");
    Run("step 1.5");
    EXPECT_FALSE(Exists("GameOverPop"));
    EXPECT_EQ(PlayerData::Instance().OneCardPlayCounts, 2);

    // Leave this one for a deal that can be won.
    Key("Escape");
    Press("PausePop/panel/btnSave");
    Run("step 0.5");
    const Record deal = EasyDeal();
    ASSERT_NO_FATAL_FAILURE(NewGameByKeys(deal));
    auto home = [&](const PokerCardsForRestart& c) {
        TapAndWait(CardName(c));
        TapAndWait("cardCollection_" + std::to_string(static_cast<int>(c.CardSuit)));
    };
    for (int e = 23; e >= 0; --e) {
        TapAndWait(CardName(deal[e]));
        home(deal[e]);
    }
    for (int c = 6; c >= 0; --c)
        for (int row = c; row >= 0; --row) home(deal[EntryOf(row, c)]);
    Run("step 2");
    ASSERT_TRUE(Exists("WinPop"));
    Run("step 0.5");
    EXPECT_TRUE(Within(TabRound(), "WinPop/"));
    Press("WinPop/panel/btnContinue");
    Run("step 0.5");
    EXPECT_TRUE(Exists("HomePage"));
    EXPECT_EQ(PlayerData::Instance().OneCardWonCounts, 1);
}

TEST_F(Keys, AlertAfterAFailedWinnableDeal) {
    // Nothing listens there: the download fails at once.
    ASSERT_NO_FATAL_FAILURE(Boot(engine::sdk::LoadOutcome::NoFill, "http://127.0.0.1:1/"));
    Press("HomePage/btnMenu");
    Press("ModeSelectPop/panel/winDeal/btnWindeal");
    Press("ModeSelectPop/panel/btnPlay");
    for (int i = 0; i < 50 && !Active("AlertPanel"); ++i) Run("step 0.1");
    ASSERT_TRUE(Active("AlertPanel"));
    EXPECT_TRUE(Within(TabRound(), "AlertPanel/"));
    Press("AlertPanel/title/btnPlay");
    Run("step 0.5");
    EXPECT_FALSE(Active("AlertPanel"));
    EXPECT_TRUE(Exists("ModeSelectPop"));
    EXPECT_EQ(Focused().rfind("ModeSelectPop/", 0), 0u) << Focused();
}

// After the pause dialog the table shows no banner (it covered the auto-complete
// button), even after a resume quicker than the dialog's delayed banner show; and
// Escape closes an interstitial that came with the dialog, leaving the dialog open.
TEST_F(Keys, BannerLeavesWithThePauseDialogAndEscapeClosesAFullScreenAd) {
    ASSERT_NO_FATAL_FAILURE(Boot(engine::sdk::LoadOutcome::Fill, ""));
    ASSERT_NO_FATAL_FAILURE(NewGameByKeys(EasyDeal()));
    ASSERT_NE(ADController::Init, nullptr);
    EXPECT_FALSE(ADController::Init->IsBannerVisible());
    int ads = 0;
    for (int round = 0; round < 12; ++round) {
        // Every other round the resume comes within the dialog's 0.2 s banner wait.
        const bool quick = round % 2 == 1;
        Run("key Escape");
        Run(quick ? "step 0.05" : "step 0.4");
        ASSERT_TRUE(Exists("PausePop"));
        if (!quick) {
            EXPECT_TRUE(ADController::Init->IsBannerVisible());
        }
        if (Active("TestAdOverlay/Interstitial")) {
            ++ads;
            if (!quick) {
                EXPECT_TRUE(Within(TabRound(), "TestAdOverlay/Interstitial/"));
            }
            Key("Escape");
            EXPECT_FALSE(Active("TestAdOverlay/Interstitial"));
            ASSERT_TRUE(Exists("PausePop"));  // the key went to the ad alone
        }
        Run("key Escape");  // resume
        Run("step 0.6");
        EXPECT_FALSE(Exists("PausePop"));
        EXPECT_FALSE(ADController::Init->IsBannerVisible()) << "round " << round;
        EXPECT_FALSE(Active("TestAdOverlay/Banner")) << "round " << round;
    }
    EXPECT_GT(ads, 0);
}

} // namespace
} // namespace dialogtest
