// Drawing one or three, where the waste's cards lie, recycling with its order, timing
// and pass limits, the recycle button's states, and which stock and waste cards take
// presses.
#include "table/TableFixture.h"

#include <cmath>

namespace tabletest {
namespace {

using Lines = std::vector<std::string>;

// Fixture for the stock and waste. Tests lay out a table as text, act through the page or the
// pointer, then compare card places, the piles as text and the journal of moves. In a journal
// record the first two fields are the source and target piles: -2 is the stock, -1 the waste, 0 to
// 6 the columns, 7 and up the foundations. The third is the number of cards, and the last flag
// marks a recycle.
class Stock : public TableTest {
protected:
    // The table is booted before each test body, so a test that needs a mode to count when the
    // page is built must request the scene again.
    void SetUp() override {
        TableTest::SetUp();
        Boot();
    }
    // The waste's x places, bottom first, once flights have landed.
    std::vector<int> WasteX() {
        std::vector<int> out;
        // Rounding keeps float noise out of the comparisons. This reads where a card is now, so a
        // card still in flight would give a place between two piles.
        for (PokerCard* c : Page().OpenCardsList) out.push_back(static_cast<int>(std::lround(c->CurentPosition().x)));
        return out;
    }
    // Calls the page's click handler directly, without a pointer press, then gives the flights 0.3
    // s to land.
    void Draw() {
        Page().ClickCardBackToOpen(nullptr);
        Run(0.3f);
    }
    // Builds a list of n cards in deck order, starting at the 1-based place `from`: spades,
    // hearts, clubs, diamonds. Cards(3, 14) has k = 13, 14, 15 and gives 1H,2H,3H; starting at 27
    // gives clubs. Stock and waste can so be filled from different suits without sharing a card.
    static std::string Cards(int n, int from = 1) {
        static const char* suits[] = {"S", "H", "C", "D"};
        std::string out;
        for (int i = 0; i < n; ++i) {
            const int k = from - 1 + i;
            out += (i ? "," : "") + std::to_string(k % 13 + 1) + suits[(k / 13) % 4];
        }
        return out;
    }
};

TEST_F(Stock, WastePlacesOfEveryDraw) {
    // `stock` and `waste` are card counts before the draw, `after` the x places bottom first. Draw
    // three fans the top three cards 22 apart, older waste cards included when fewer than three
    // are drawn. Once the waste passes ten cards, the lower ones lie 6 further left. The record
    // holds the cards really drawn, so two left in the stock gives 2, not 3.
    const struct {
        const char* name;
        int mode;
        int stock;
        int waste;
        std::vector<int> after;
        const char* record;
    } cases[] = {
        {"draw one", 1, 5, 3, {-312, -312, -312, -312}, "-2_-1_1_False_False"},
        {"draw one, 10 in the waste", 1, 5, 10, {-318, -318, -318, -318, -318, -318, -318, -318, -318, -318, -312},
         "-2_-1_1_False_False"},
        {"draw three", 3, 5, 2, {-330, -330, -330, -308, -286}, "-2_-1_3_False_False"},
        {"draw three, 10 in the waste", 3, 4, 10,
         {-336, -336, -336, -336, -336, -336, -336, -336, -336, -336, -330, -308, -286}, "-2_-1_3_False_False"},
        {"draw three, 2 left, empty waste", 3, 2, 0, {-322, -300}, "-2_-1_2_False_False"},
        {"draw three, 2 left", 3, 2, 3, {-330, -330, -330, -308, -286}, "-2_-1_2_False_False"},
        {"draw three, 1 left, waste of 4", 3, 1, 4, {-330, -330, -330, -308, -286}, "-2_-1_1_False_False"},
        {"draw three, 1 left, waste of 1", 3, 1, 1, {-330, -300}, "-2_-1_1_False_False"},
        {"draw three, 1 left, empty waste", 3, 1, 0, {-312}, "-2_-1_1_False_False"},
    };
    for (const auto& c : cases) {
        Data().cardMode = c.mode;
        // An Ace to play: the draw that empties the stock finds a move.
        Lay("s=" + Cards(c.stock, 14) + (c.waste ? " w=" + Cards(c.waste, 27) : std::string()) + " c0=5S c1=AD");
        // Puts the old waste cards on the mode's resting place first, so the places checked below
        // come from the draw and not from the layout.
        for (int i = 0; i < c.waste; ++i)
            Page().OpenCardsList[i]->SetCurrentAndTarget({c.mode == 3 ? -330.0f : -312.0f, 50, 0});
        Draw();
        EXPECT_EQ(WasteX(), c.after) << c.name;
        EXPECT_EQ(Journal(), Lines{c.record}) << c.name;
        // The cases share one table, so a count of 1 each time also relies on Lay starting the
        // steps and the journal afresh.
        EXPECT_EQ(Data().steps, 1) << c.name;
        for (PokerCard* card : Page().OpenCardsList) {
            EXPECT_FALSE(card->IsBack()) << c.name;
            EXPECT_EQ(card->CardColumn, -1) << c.name;
            EXPECT_TRUE(card->IsInGamePool) << c.name;
            EXPECT_EQ(card->mTransform->Parent(), Page().openTransform) << c.name;
        }
        // Only the top takes presses; the waste's drawing order is its pile order.
        for (size_t i = 0; i < Page().OpenCardsList.size(); ++i) {
            EXPECT_EQ(Page().OpenCardsList[i]->FaceButtonEnabled(), i + 1 == Page().OpenCardsList.size()) << c.name;
            EXPECT_EQ(Page().OpenCardsList[i]->mTransform->GetSiblingIndex(), static_cast<int>(i)) << c.name;
        }
    }
}

// A draw never turns into a recycle by itself: with no stock, the waste stays as it is and nothing
// is recorded.
TEST_F(Stock, DrawingFromAnEmptyStockDoesNothing) {
    Lay("w=KS c0=5H");
    Draw();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(Piles(), "w=KS c0=5H");
}

TEST_F(Stock, OnlyTheStocksTopCardTakesAPressAndItDraws) {
    Lay("s=2S,3S,4S c0=5H");
    // Drops earlier sounds, so the count at the end covers this press alone.
    audio->Clear();
    auto& stock = Page().washedCardsList;
    EXPECT_FALSE(stock[0]->BackButtonEnabled());
    // The top of the stock is the back of the list, here 4S at index 2.
    EXPECT_TRUE(stock[2]->BackButtonEnabled());
    EXPECT_EQ(stock[2]->mTransform->GetSiblingIndex(), 2);
    // A real press on the stock: the back's click draws.
    backend.PointerDown(Centre(stock[2]));
    // A frame between press and release lets the game see them as two events.
    Step();
    backend.PointerUp(Centre(stock[2]));
    Step();
    Run(0.3f);
    EXPECT_EQ(Piles(), "s=#2S,#3S w=4S c0=5H");
    EXPECT_TRUE(Page().washedCardsList[1]->BackButtonEnabled());
    EXPECT_EQ(SoundCount("dealone"), 1);
}

TEST_F(Stock, RecycleTurnsTheWasteBackInDrawingOrder) {
    Data().cardMode = 1;
    Lay("s=" + Cards(24) + " c0=KD");
    // Lists the stock from its top down, which is the order of drawing. The cards are face down,
    // so substr(1) cuts the leading # and the names can be compared with face-up cards later.
    const Lines before = [&] {
        Lines l;
        for (auto it = Page().washedCardsList.rbegin(); it != Page().washedCardsList.rend(); ++it)
            l.push_back(Short(**it).substr(1));
        return l;
    }();
    for (int i = 0; i < 24; ++i) Page().ClickCardBackToOpen(nullptr);
    Run(0.3f);
    ASSERT_TRUE(Page().washedCardsList.empty());
    // Forgets the 24 draws, so the journal and step count below show the recycle alone.
    Page().StepActions->clear();
    Data().steps = 0;
    audio->Clear();

    Page().OnResetBackCardsRelease();
    EXPECT_EQ(Journal(), Lines{"-2_-2_0_False_True"});
    EXPECT_EQ(Data().steps, 1);
    EXPECT_TRUE(Page().OpenCardsList.empty());
    ASSERT_EQ(Page().washedCardsList.size(), 24u);
    // The former top of the waste lies at the bottom; the first drawn is on top again
    // (both still face up: they turn in flight).
    EXPECT_EQ(Short(*Page().washedCardsList.back()), before.front());
    EXPECT_EQ(Short(*Page().washedCardsList.front()), before.back());
    // Input is blocked and the shuffle loop plays while the cards fly back one by one.
    EXPECT_TRUE(Page().IsDealMaskOn());
    EXPECT_EQ(audio->Sounding(), Lines{"shuffle"});
    Run(2.3f);
    EXPECT_TRUE(Page().IsDealMaskOn());  // the last card lands 2.5 s after the press
    // Brings the total to 2.6 s, just past the last landing.
    Run(0.3f);
    EXPECT_FALSE(Page().IsDealMaskOn());
    EXPECT_TRUE(audio->Sounding().empty());
    for (size_t i = 0; i < 24; ++i) {
        PokerCard* card = Page().washedCardsList[i];
        EXPECT_TRUE(card->IsBack());
        EXPECT_FALSE(card->IsInGamePool);
        EXPECT_EQ(card->CardColumn, -2);
        EXPECT_EQ(card->BackButtonEnabled(), i == 23);
        EXPECT_EQ(card->mTransform->Parent(), Page().washTransform);
        // Depth grows by 5 a card from the bottom: 5 for the first, 120 for the 24th.
        EXPECT_EQ(card->CurrentDepth(), 5 * static_cast<int>(i + 1));
        // The pile steps 6 to the left after every ten cards: indices 0 to 9 lie at the initial
        // place, 10 to 19 at 6, and 20 to 23 at 12.
        const float offset = i < 10 ? 0 : i < 20 ? 6 : 12;
        EXPECT_EQ(card->CurentPosition(), Page().initialCardsPosition - engine::Vec3(offset, 0, 0));
    }
    // The next pass starts with the same card as the first one did.
    Draw();
    EXPECT_EQ(Short(*Page().OpenCardsList.back()), before.front());
}

TEST_F(Stock, VegasDrawThreeHasTwoRecyclesAndHidesTheButtonHalfASecondLater) {
    Data().scoreMode = 3;
    Data().cardMode = 3;
    // Works out the passes from the score and card modes, so both must be set before it.
    Data().Intial();
    // The count includes the pass being played: 3 allows two recycles, and at 1 none is left.
    EXPECT_EQ(Data().flipCardCount, 3);
    Lay("w=" + Cards(6, 14) + " c0=5S c1=AD");
    engine::Node* button = Page().btnResetBackCards;
    engine::Node* off = Page().unenableSpritebg;
    Page().OnResetBackCardsRelease();
    Run(1.0f);
    EXPECT_EQ(Data().flipCardCount, 2);
    EXPECT_TRUE(button->ActiveSelf());
    // Two draws of three empty the stock of six again, ready for the second recycle.
    for (int i = 0; i < 2; ++i) Page().ClickCardBackToOpen(nullptr);
    Run(0.3f);
    // The button hides on real time, whatever the time scale.
    engine::Time::timeScale = 0;
    Page().OnResetBackCardsRelease();
    EXPECT_EQ(Data().flipCardCount, 1);
    // 0.45 s is just short of the half second; the 0.1 s below goes past it.
    Run(0.45f);
    EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(off->ActiveSelf());
    Run(0.1f);
    EXPECT_FALSE(button->ActiveSelf());
    EXPECT_TRUE(off->ActiveSelf());
    // The time scale is global state and would otherwise stay at zero for code that runs later.
    engine::Time::timeScale = 1;
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Journal(), (Lines{"-2_-2_0_False_True", "-2_-1_3_False_False", "-2_-1_3_False_False", "-2_-2_0_False_True"}));
}

TEST_F(Stock, ARecycleOfAnEmptyWasteStillCountsAndUsesAPass) {
    Data().scoreMode = 3;
    Data().cardMode = 3;
    Data().flipCardCount = 3;
    Lay("c0=5S");
    Page().OnResetBackCardsRelease();
    EXPECT_EQ(Journal(), Lines{"-2_-2_0_False_True"});
    EXPECT_EQ(Data().steps, 1);
    EXPECT_EQ(Data().flipCardCount, 2);
    // No card flies back, so input is not blocked.
    EXPECT_FALSE(Page().IsDealMaskOn());
    // Unlimited passes stay unlimited.
    Data().flipCardCount = -1;
    Page().OnResetBackCardsRelease();
    EXPECT_EQ(Data().flipCardCount, -1);
}

TEST_F(Stock, VegasDrawOneHidesTheRecycleButtonFromTheStart) {
    Data().scoreMode = 3;
    Data().cardMode = 1;
    // The button's state is chosen when the page is set up, so the new modes need a fresh scene.
    engine::Engine::Get().RequestScene("playScene");
    Step(2);
    EXPECT_EQ(Data().flipCardCount, 1);
    EXPECT_FALSE(Page().btnResetBackCards->ActiveSelf());
    EXPECT_TRUE(Page().unenableSpritebg->ActiveSelf());
    // Other modes offer it.
    Data().scoreMode = 2;
    engine::Engine::Get().RequestScene("playScene");
    Step(2);
    EXPECT_EQ(Data().flipCardCount, -1);
    EXPECT_TRUE(Page().btnResetBackCards->ActiveSelf());
    EXPECT_FALSE(Page().unenableSpritebg->ActiveSelf());
}

TEST_F(Stock, TheRecordsOfPlayReadBackInBothTextForms) {
    Lay("s=QH,2C w=AS c0=KS");
    Draw();                                  // -2_-1_1
    Move("2C", ColumnPoint(3));              // refused: nothing recorded
    Draw();                                  // the last card
    Page().OnResetBackCardsRelease();        // -2_-2_0 recycle
    // Lets the three recycled cards land before the next draw.
    Run(0.5f);
    Draw();                                  // the waste's former bottom card comes first
    Move("AS", FoundationPoint(0));          // -1_7_1
    Move("KS", ColumnPoint(2));              // 0_2_1: a King onto an empty column
    const auto& journal = *Page().StepActions;
    ASSERT_EQ(Journal(), (Lines{"-2_-1_1_False_False", "-2_-1_1_False_False", "-2_-2_0_False_True",
                                "-2_-1_1_False_False", "-1_7_1_False_False", "0_2_1_False_False"}));
    // Each record must survive the trip to text and back unchanged.
    for (const StepAction& step : journal) {
        const std::string text = step.ToString();
        EXPECT_EQ(StepAction::StringToStepAction(text), step) << text;
        // The older four-field form infers the recycle flag from the codes alone.
        const std::string four = text.substr(0, text.rfind('_'));
        EXPECT_EQ(StepAction::StringToStepAction(four), step) << four;
    }
}

// This fan is spaced 24 apart, not 22 as after a draw. With 11 cards the lower eight lie at -336
// and the top three at -330, -306 and -282. The places are read without running any frames, so
// they must be set at once.
TEST_F(Stock, ReFanningTheWasteAfterAnUndo) {
    Data().cardMode = 3;
    const struct {
        int waste;
        std::vector<int> after;
    } cases[] = {
        {1, {-330}},
        {2, {-324, -300}},
        {4, {-330, -330, -306, -282}},
        {11, {-336, -336, -336, -336, -336, -336, -336, -336, -330, -306, -282}},
    };
    for (const auto& c : cases) {
        Lay("w=" + Cards(c.waste) + " c0=5S");
        Page().ResetOpenlistCardsPosition();
        EXPECT_EQ(WasteX(), c.after) << c.waste;
    }
}

// The press does both things: QC returns to its column and 3S is still drawn.
TEST_F(Stock, HeldCardsGoBackAtOnceWhenTheStockIsPressed) {
    Lay("s=2S,3S w=KH c0=QC c1=9D");
    Tap("QC");
    Page().ClickCardBackToOpen(nullptr);
    Run(0.3f);
    EXPECT_EQ(Piles(), "s=#2S w=KH,3S c0=QC c1=9D");
    EXPECT_EQ(Card("QC")->CurentPosition(), Page().ColumnBase(0));
}

TEST_F(Stock, AWasteCardSentBackInDrawThreeLinesUpWithTheFan) {
    Data().cardMode = 3;
    Lay("s=2S,3S,4S,5S c0=KH");
    Draw();
    EXPECT_EQ(WasteX(), (std::vector<int>{-330, -308, -286}));
    // 3S was drawn to -286 but comes back to -284, as it is placed from 4S at -308.
    Move("3S", {0, 150});  // above the table, over no foundation: back
    // Back beside the new top, 24 to its right.
    EXPECT_EQ(WasteX(), (std::vector<int>{-330, -308, -284}));
}

} // namespace
} // namespace tabletest
