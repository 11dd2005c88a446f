// The table's clock in the headless application: it stands still while the pause
// dialog is open, while a full-screen ad covers the table and from the last card of a
// won game on, so the top bar, the win dialog and its time bonus all agree; the
// auto-complete button leaves with the win. Also the drag's feedback as `state` gives it.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "ads/ADController.h"
#include "AppJourney.h"
#include "app/App.h"
#include "app/HeadlessSession.h"
#include "data/GameData.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/sdk/StandInSettings.h"
#include "engine/ui/Text.h"
#include "table/GamePage.h"
#include "table/values/PokerCardsForRestart.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The record entry dealt to row r of column c (the deal goes row by row from entry 51).
int EntryOf(int r, int c) {
    int entry = 51;
    for (int row = 0; row <= 6; ++row)
        for (int col = row; col <= 6; ++col, --entry)
            if (row == r && col == c) return entry;
    return -1;
}

// Won one draw at a time: the stock gives spades A..K and hearts A..J in order, each
// collected as it comes; every column gives its cards up from the top.
std::string EasyDeal() {
    std::vector<PokerCardsForRestart> r(52);
    for (int e = 11; e <= 23; ++e) r[e] = {Suit::Spade, 24 - e};
    for (int e = 0; e <= 10; ++e) r[e] = {Suit::Heart, 11 - e};
    auto column = [&](int c, Suit suit, int topNumber) {
        for (int row = 0; row <= c; ++row) r[EntryOf(row, c)] = {suit, topNumber + (c - row)};
    };
    column(6, Suit::Club, 1);
    column(5, Suit::Club, 8);
    column(4, Suit::Diamond, 1);
    column(3, Suit::Diamond, 6);
    column(2, Suit::Diamond, 10);
    r[EntryOf(1, 1)] = {Suit::Diamond, 13};
    r[EntryOf(0, 1)] = {Suit::Heart, 12};
    r[EntryOf(0, 0)] = {Suit::Heart, 13};
    return PokerCardsForRestart::JoinList(r);
}

class TableClock : public testsupport::AppJourney {
protected:
    void SetUp() override {
        PrepareFolder("cardmere_clock_e2e_", engine::sdk::LoadOutcome::Fill);
        options.seed = 5;
        options.deal = EasyDeal();
        options.hasDeal = true;
        StartApp("1.5");
        ASSERT_NE(GamePage::Instance, nullptr);
    }
    json State() { return Run("state"); }
    static double Clock() { return GamePage::Instance->clockTime; }
    static bool Active(const std::string& path) {
        const engine::Node* n = engine::Engine::Get().Find(path);
        return n && n->ActiveInHierarchy();
    }
    static std::string TextAt(const std::string& path) {
        const engine::Node* n = engine::Engine::Get().Find(path);
        const auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    void Click(float x, float y) {
        Run("down " + std::to_string(x) + " " + std::to_string(y));
        Run("step 0.02");
        Run("up " + std::to_string(x) + " " + std::to_string(y));
    }
    // Five seconds in which the clock must not move, then the way out, then a second in
    // which it must.
    void ExpectStillThenRunning(const std::string& what, const std::string& wayOut) {
        SCOPED_TRACE(what);
        const double before = Clock();
        const std::string shown = State()["clock"];
        Run("step 5");
        EXPECT_DOUBLE_EQ(Clock(), before);
        EXPECT_EQ(State()["clock"], shown);
        Run(wayOut);
        Run("step 0.5");
        const double after = Clock();
        Run("step 1");
        EXPECT_NEAR(Clock() - after, 1.0, 0.02);
    }

};

TEST_F(TableClock, StandsStillUnderThePauseDialogAnAdAndFromTheLastCard) {
    // Running while the table is played.
    const double start = Clock();
    Run("step 2");
    EXPECT_NEAR(Clock() - start, 2.0, 0.02);

    // A full-screen ad over the table (the one loaded at start-up), closed by Escape.
    ASSERT_NE(ADController::Init, nullptr);
    ADController::Init->RefreshFullAd(1);
    Run("step 0.1");
    ASSERT_TRUE(Active("TestAdOverlay/Interstitial"));
    ExpectStillThenRunning("under the ad", "key Escape");
    EXPECT_FALSE(Active("TestAdOverlay/Interstitial"));

    // The pause dialog (with the ad it may bring), resumed by the back key.
    Run("back");
    Run("step 0.4");
    ASSERT_TRUE(Active("PausePop"));
    if (Active("TestAdOverlay/Interstitial")) ExpectStillThenRunning("under the pause dialog's ad", "key Escape");
    ASSERT_TRUE(Active("PausePop"));
    ExpectStillThenRunning("under the pause dialog", "back");
    EXPECT_FALSE(Active("PausePop"));

    // Play to the win: each draw collected by a double tap on the empty table (a draw
    // while a collection still runs is not taken: the next round tries again).
    for (int i = 0; i < 60 && !GamePage::Instance->washedCardsList.empty(); ++i) {
        Click(-318, -80);
        Run("step 0.2");
        if (GamePage::Instance->washedCardsList.empty()) break;  // the rest plays itself out
        Click(-240, -150);
        Run("step 0.05");
        Click(-240, -150);
        Run("step 0.8");
    }
    Run("step 0.6");
    json s = State();
    ASSERT_TRUE(s["stock"].empty()) << s["stock"].size() << " " << s["waste"].dump() << s["dialogs"].dump() << s["foundations"].dump();
    EXPECT_EQ(s["autoCompleteHeight"], 63);
    Run("tap Canvas/GamePage/btnAuto");
    double atWin = -1;
    std::string barAtWin;
    for (int i = 0; i < 400 && atWin < 0; ++i) {
        Run("step 0.05");
        if (GamePage::Instance->Model().IsWon()) {
            atWin = Clock();
            barAtWin = State()["clock"];
        }
    }
    ASSERT_GE(atWin, 0) << "the game was not won";
    const int scoreAtWin = GamePage::Instance->score;
    Run("step 2");
    ASSERT_TRUE(Active("WinPop"));
    EXPECT_DOUBLE_EQ(Clock(), atWin);
    const GameData& game = GameData::Instance();
    EXPECT_EQ(State()["clock"], barAtWin);
    EXPECT_EQ(TextAt("WinPop/panel/TimeText"), barAtWin);
    EXPECT_EQ(game.playTimeShow.value_or(""), barAtWin);
    EXPECT_EQ(game.playTotalTime, static_cast<int>(atWin));
    EXPECT_EQ(GamePage::ClockText(game.playTotalTime), barAtWin);
    ASSERT_GT(game.playTotalTime, 0);
    EXPECT_EQ(TextAt("WinPop/panel/ScoreText"), std::to_string(scoreAtWin + 700000 / game.playTotalTime));
    // The auto-complete button went with the last card.
    EXPECT_EQ(State()["autoCompleteHeight"], -63);
    EXPECT_FALSE(GamePage::Instance->ClockRunning());
}

// A drag as `state` reports it: the shadow while cards are held, the pile that would
// take them while they are over it.
TEST_F(TableClock, StateGivesTheDragFeedback) {
    auto feedback = [&] { return State()["dragFeedback"]; };
    EXPECT_EQ(feedback(), (json{{"shadow", false}, {"target", nullptr}}));
    // The club Ace of column 7 by its strip, over to the first foundation.
    Run("down 353 58");
    Run("step 0.02");
    for (int i = 1; i <= 5; ++i) {
        Run("move " + std::to_string(353 - 42 * i) + " " + std::to_string(58 + 26 * i));
        Run("step 0.02");
    }
    EXPECT_EQ(feedback(), (json{{"shadow", true}, {"target", 7}}));
    Run("move 353 58");
    Run("step 0.02");
    EXPECT_EQ(feedback(), (json{{"shadow", true}, {"target", nullptr}}));
    Run("move 143 188");
    Run("step 0.02");
    Run("up 143 188");
    Run("step 0.3");
    EXPECT_EQ(feedback(), (json{{"shadow", false}, {"target", nullptr}}));
    EXPECT_EQ(State()["foundations"][0].size(), 1u);
}

} // namespace
