// Score in the three modes, the move counter, the clock text, the wait before the win
// dialog, the loss after the last draw, and the back key.
#include "table/TableFixture.h"

namespace tabletest {
namespace {

using Lines = std::vector<std::string>;

class Counters : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        Boot();
    }
    void Mode(int scoreMode) {
        Data().scoreMode = scoreMode;
        Page().score = scoreMode == 3 ? -52 : 0;
        Data().score = Page().score;
        Page().ShowScore();
    }
    // Closes whatever dialogs the page opened, as the player would.
    void CloseDialogs() {
        const auto open = Pop::PopList;
        for (Pop* p : open) p->Close();
        Step();
    }
    int Requests(const std::string& name) {
        const auto& r = Page().RequestedDialogs;
        return static_cast<int>(std::count(r.begin(), r.end(), name));
    }
};

TEST_F(Counters, ScoresInTheThreeModes) {
    // The same game in each mode: waste 4H onto 5S, then 4H onto its foundation, then
    // the column's Ace up (uncovering a face-down card), then a foundation card back down.
    const struct {
        int mode;
        std::vector<int> scores;  // after each move
    } cases[] = {
        {2, {5, 15, 30, 20}},
        {3, {-52, -47, -42, -47}},
        {1, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Lay("w=4H c0=5S c1=#9C,AD f0=AH,2H,3H c2=3C");
        Mode(c.mode);
        std::vector<int> scores;
        Move("4H", ColumnPoint(0));
        scores.push_back(Page().score);
        Move("4H", FoundationPoint(0));
        scores.push_back(Page().score);
        Move("AD", FoundationPoint(1));
        scores.push_back(Page().score);
        Move("AD", ColumnPoint(1));  // AD cannot go on 9C: refused, nothing changes
        Move("4H", ColumnPoint(0));
        scores.push_back(Page().score);
        EXPECT_EQ(scores, c.scores) << "mode " << c.mode;
        EXPECT_EQ(Data().score, Page().score);
        EXPECT_EQ(Text("Middle/scoreIcon/Text"), std::to_string(Page().score));
        // Every recorded move counts once and shows.
        EXPECT_EQ(Data().steps, 4);
        EXPECT_EQ(Text("Middle/stepIcon/Text"), "4");
    }
}

TEST_F(Counters, ScoreChangeIgnoresZeroAndTheNoScoreMode) {
    Mode(1);
    Page().ScoreChange(10);
    EXPECT_EQ(Page().score, 0);
    Mode(2);
    Data().score = 7;
    Page().ScoreChange(0);
    EXPECT_EQ(Data().score, 7);
    Page().ScoreChange(-15);
    EXPECT_EQ(Page().score, -15);
    EXPECT_EQ(Data().score, -15);
    EXPECT_EQ(Text("Middle/scoreIcon/Text"), "-15");
}

TEST_F(Counters, TheClockText) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},         {59.99, "00:00:59"}, {60, "00:01:00"},        {3599.5, "00:59:59"},
        {3600, "01:00:00"},      {3725.9, "01:02:05"}, {360000, "100:00:00"}, {363599, "100:59:59"},
        {-4, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(GamePage::ClockText(c.seconds), c.text) << c.seconds;
}

TEST_F(Counters, TheClockRunsOnlyInPlay) {
    Page().clockTime = 3598;
    Run(1.5f);
    EXPECT_EQ(Text("Middle/timeIcon/Text"), "00:59:59");
    EXPECT_EQ(Data().playTimeShow, "00:59:59");
    EXPECT_EQ(Data().playTotalTime, 3599);
    Run(0.5f);
    EXPECT_EQ(Text("Middle/timeIcon/Text"), "01:00:00");
    Data().state = GameState::Start;
    const double frozen = Page().clockTime;
    Page().dealCardTime = 10;  // keep the table in the deal state
    Run(1.0f);
    EXPECT_EQ(Page().clockTime, frozen);
}

TEST_F(Counters, TheWinDialogIsAskedFor1Point5SecondsAfterTheLastCard) {
    std::string text = "c0=KD";
    for (int f = 0; f < 4; ++f) {
        static const char suits[] = {'S', 'H', 'C', 'D'};
        text += " f" + std::to_string(f) + "=";
        const int top = f == 3 ? 12 : 13;
        for (int n = 1; n <= top; ++n) text += (n > 1 ? "," : "") + std::to_string(n) + suits[f];
    }
    Lay(text);
    EXPECT_EQ(Page().WinWaitsStarted, 0);
    PokerCard* king = Card("KD");
    king->OnSeclected();
    Page().OnCollectAreaRelease(3);
    EXPECT_EQ(Page().WinWaitsStarted, 1);
    Run(1.4f);
    EXPECT_EQ(Requests("WinPop"), 0);
    Run(0.2f);
    EXPECT_EQ(Requests("WinPop"), 1);
    // A failed drop onto a full foundation tests again and schedules the dialog anew.
    Page().CheckIsWin();
    EXPECT_EQ(Page().WinWaitsStarted, 2);
    EXPECT_EQ(Data().state, GameState::Playing);
}

TEST_F(Counters, TheLastDrawWithoutAMoveAsksForTheGameOverDialog) {
    // No move anywhere once the last card is drawn: game over at once.
    Lay("s=9H w=2C c0=KS c1=7D");
    Page().ClickCardBackToOpen(nullptr);
    EXPECT_EQ(Requests("GameOverPop"), 1);
    Step();
    EXPECT_EQ(Pop::PopList.size(), 1u);
    CloseDialogs();
    // The same draw with an Ace to play: no game over.
    Lay("s=AH w=2C c0=KS c1=7D");
    Page().ClickCardBackToOpen(nullptr);
    EXPECT_EQ(Requests("GameOverPop"), 1);
    // A card deeper in the waste that the next pass would bring: no game over either.
    Lay("s=9H w=6S,2C c0=KS c1=7D");
    Page().ClickCardBackToOpen(nullptr);
    EXPECT_EQ(Requests("GameOverPop"), 1);
    // ... unless no pass is left.
    Data().flipCardCount = 1;
    Lay("s=9H w=6S,2C c0=KS c1=7D");
    Page().ClickCardBackToOpen(nullptr);
    EXPECT_EQ(Requests("GameOverPop"), 2);
    Data().flipCardCount = -1;
}

TEST_F(Counters, TheSilentSearchTakesItsStepsInOrder) {
    using Kind = HintMove::Kind;
    const struct {
        const char* layout;
        HintMove expected;
    } cases[] = {
        {"c0=2H c1=#5C,4D f0=AH w=3S", {Kind::ColumnToFoundation, 0, 7}},
        {"c0=9S c1=#5C,8H,7S w=AD", {Kind::ColumnToColumn, 1, 0}},
        {"c0=#5C,AS", {Kind::ColumnAceToEmptyFoundation, 0, 7}},
        {"c0=#3D,KH,QS c1=5D", {Kind::KingToEmptyColumn, 0, 2}},
        {"c0=KH,QS c1=5D", {Kind::None, -2, -2}},          // a King at a column's bottom is never offered
        {"c0=9S c1=#5C,8H,7S,6D c2=7H", {Kind::ColumnToColumn, 1, 0}},
        {"c0=#2S,8H c1=#5C,9S,8D,7C", {Kind::None, -2, -2}},  // 7C fits 8H only out of its run
        {"c0=9S w=AD", {Kind::WasteAceToEmptyFoundation, -1, 7}},
        {"c0=9S f2=AC w=2C", {Kind::WasteToFoundation, -1, 9}},
        {"c0=9S w=8D", {Kind::WasteToColumn, -1, 0}},
        {"c0=9S c1=5H w=KD", {Kind::WasteKingToEmptyColumn, -1, 2}},
        {"c0=9S s=3C", {Kind::Draw, -2, -1}},
    };
    for (const auto& c : cases) {
        Lay(c.layout);
        EXPECT_EQ(Page().SearchMove(), c.expected) << c.layout;
    }
    // Draw three, 7 waste cards, empty stock: the cards at positions 2 and 5 are tried.
    Data().cardMode = 3;
    Lay("w=2S,3S,4S,5S,6S,7S,9D c0=QH");
    EXPECT_EQ(Page().SearchMove().kind, Kind::None);
    Lay("w=2S,3S,JS,5S,6S,7S,9D c0=QH");
    EXPECT_EQ(Page().SearchMove().kind, Kind::Draw);
    Lay("w=2S,JS,4S,5S,6S,7S,9D c0=QH");
    EXPECT_EQ(Page().SearchMove().kind, Kind::None);
    Data().cardMode = 1;
}

TEST_F(Counters, TheBackKeyAsksForThePauseDialog) {
    backend.BackKey();
    Step();
    EXPECT_EQ(Page().RequestedDialogs, Lines{"PausePop"});
}

} // namespace
} // namespace tabletest
