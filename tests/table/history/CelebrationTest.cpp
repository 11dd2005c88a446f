// The win cascade over a table laid out by hand: it plays on real time during the wait,
// a tap or a key skips it to the dialog, undo ends it, and the win dialog's lines.
#include "table/TableFixture.h"

#include <algorithm>

#include "screens/WinPop.h"
#include "stats/GameHistory.h"
#include "table/WinCascade.h"

namespace tabletest {
namespace {

class Celebration : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        GameHistory::ResetInstance();
        Data().cardMode = 1;
        Data().scoreMode = 2;
        Boot();
    }
    void TearDown() override {
        engine::Time::timeScale = 1;
        GameHistory::ResetInstance();
        TableTest::TearDown();
    }
    // Every card up but the king of diamonds, which then goes up: the win.
    void Win() {
        std::string text = "c0=KD";
        for (int f = 0; f < 4; ++f) {
            static const char suits[] = {'S', 'H', 'C', 'D'};
            text += " f" + std::to_string(f) + "=";
            for (int n = 1; n <= (f == 3 ? 12 : 13); ++n) text += (n > 1 ? "," : "") + std::to_string(n) + suits[f];
        }
        Lay(text);
        Card("KD")->OnSeclected();
        Page().OnCollectAreaRelease(3);
        ASSERT_TRUE(Page().Model().IsWon());
    }
    WinCascade* Cascade() {
        engine::Node* root = Page().UIParent ? Page().UIParent : Page().node();
        engine::Node* n = root->Find("winCascade");
        return n ? n->GetComponent<WinCascade>() : nullptr;
    }
    int Requests(const std::string& name) {
        const auto& r = Page().RequestedDialogs;
        return static_cast<int>(std::count(r.begin(), r.end(), name));
    }
    int HiddenCards() {
        int hidden = 0;
        for (int code = -2; code <= 10; ++code)
            for (PokerCard* c : *Page().PileOf(code)) hidden += c->mTransform->ActiveSelf() ? 0 : 1;
        return hidden;
    }
};

TEST_F(Celebration, TheCardsLeaveOnRealTimeAndTheDialogComesAfterTheWait) {
    ASSERT_NO_FATAL_FAILURE(Win());
    WinCascade* cascade = Cascade();
    ASSERT_NE(cascade, nullptr);
    EXPECT_TRUE(cascade->Skippable());
    // Game time runs at half speed: the cards do not, the dialog does.
    engine::Time::timeScale = 0.5f;
    Run(1.0f);
    EXPECT_GE(cascade->Launched(), 36);
    EXPECT_GT(cascade->Flying(), 0);
    EXPECT_EQ(HiddenCards(), cascade->Launched());
    EXPECT_EQ(Requests("WinPop"), 0);
    engine::Time::timeScale = 1;
    Run(0.9f);
    EXPECT_EQ(Requests("WinPop"), 0) << "1.5 s of game time have not passed";
    Run(0.15f);
    ASSERT_EQ(Requests("WinPop"), 1);
    // Behind the dialog the cards fly on and leave the screen; their trails stay.
    EXPECT_TRUE(cascade->Running());
    EXPECT_FALSE(cascade->Skippable());
    Run(6.0f);
    EXPECT_EQ(cascade->Launched(), 52);
    EXPECT_EQ(cascade->Flying(), 0);
    EXPECT_GT(cascade->Stamps(), 52u);
    EXPECT_LE(cascade->Stamps(), 52u * WinCascade::StampsPerCard);
    for (const auto& f : Page().CollectionCardsTotalList) EXPECT_EQ(f.size(), 13u);
    // The dialog gone, the table is whole again.
    engine::Node::Destroy(WinPop::Instance->node());
    Step(2);
    EXPECT_FALSE(cascade->Running());
    EXPECT_EQ(HiddenCards(), 0);
}

TEST_F(Celebration, ATapOrAKeySkipsToTheDialogAtOnceButTheBackKeyAndShortcutsDoNot) {
    struct Case {
        const char* what;
        std::function<void(engine::HeadlessBackend&)> input;
        bool skips;
    };
    const Case cases[] = {
        {"a tap on the table", [](engine::HeadlessBackend& b) { b.PointerDown({-100, 0}); b.PointerUp({-100, 0}); }, true},
        {"space", [](engine::HeadlessBackend& b) { b.Key(engine::KeyCode::Space); }, true},
        {"a letter", [](engine::HeadlessBackend& b) { b.Key(engine::KeyCode::N); }, true},
        {"ctrl+z", [](engine::HeadlessBackend& b) { b.Key(engine::KeyCode::Z, engine::KeyModCtrl); }, false},
        {"escape", [](engine::HeadlessBackend& b) { b.Key(engine::KeyCode::Escape); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Pop* p : std::vector<Pop*>(Pop::PopList)) engine::Node::Destroy(p->node());
        Step(2);
        Page().RequestedDialogs.clear();
        ASSERT_NO_FATAL_FAILURE(Win());
        Run(0.4f);
        ASSERT_GT(HiddenCards(), 0);
        c.input(backend);
        Step(2);
        EXPECT_EQ(Requests("WinPop"), c.skips ? 1 : 0);
        EXPECT_EQ(Cascade()->Skippable(), !c.skips);
        if (c.skips) {
            EXPECT_EQ(HiddenCards(), 0);
        }
        // The wait that was running opens no second dialog; without a skip it opens the one.
        Run(1.5f);
        EXPECT_EQ(Requests("WinPop"), 1);
    }
}

TEST_F(Celebration, UndoDuringTheCascadePutsTheCardsBackAndTheWinIsNotEntered) {
    ASSERT_NO_FATAL_FAILURE(Win());
    Run(0.4f);
    ASSERT_GT(HiddenCards(), 4) << "the kings have left";
    std::string error;
    ASSERT_TRUE(backend.Tap("btnUndo", &error)) << error;
    Run(0.3f);
    EXPECT_FALSE(Page().Model().IsWon());
    EXPECT_FALSE(Cascade()->Running());
    EXPECT_EQ(HiddenCards(), 0);
    EXPECT_EQ(Piles().find("c0=KD"), 0u) << Piles();
    // The wait still opens the dialog (as it always has), over a table no longer won:
    // the history does not take it as a win.
    Run(1.0f);
    EXPECT_EQ(Requests("WinPop"), 1);
    const GameHistory& h = GameHistory::Instance();
    EXPECT_TRUE(h.Games.empty());
    EXPECT_TRUE(h.InGame());
}

TEST_F(Celebration, TheWinDialogShowsTheMovesAndWhatTheWinBeat) {
    // Two earlier wins in a row of draw one, the faster in 200 s.
    GameHistory& h = GameHistory::Instance();
    for (int seconds : {300, 200}) {
        HistoryEntry e;
        e.Id = h.NextId++;
        e.Result = GameResult::Won;
        e.Seconds = seconds;
        h.Games.push_back(e);
    }
    ASSERT_NO_FATAL_FAILURE(Win());
    Run(1.6f);
    ASSERT_NE(WinPop::Instance, nullptr);
    Step(2);
    EXPECT_EQ(Text("WinPop/panel/MovesText"), std::to_string(Data().steps));
    EXPECT_EQ(Text("WinPop/panel/MarksText"), "New best time!   New best streak: 3");
    ASSERT_EQ(h.Games.size(), 3u);
    EXPECT_TRUE(h.Games.back().Won());
    EXPECT_EQ(h.Games.back().Moves, Data().steps);
    EXPECT_EQ(h.Games.back().Score, Data().score) << "the score with its time bonus";
}

TEST_F(Celebration, AGameTheDemoFinishedIsEnteredAsNotWon) {
    Page().demoFinished = true;
    ASSERT_NO_FATAL_FAILURE(Win());
    Run(1.6f);
    Step(2);
    const GameHistory& h = GameHistory::Instance();
    ASSERT_EQ(h.Games.size(), 1u);
    EXPECT_EQ(h.Games[0].Result, GameResult::Lost);
    EXPECT_EQ(Text("WinPop/panel/MarksText"), "");
}

} // namespace
} // namespace tabletest
