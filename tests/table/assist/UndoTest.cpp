// Undo: every kind of record taken back to the table it was made on (piles, faces,
// places, score), the cool-down, a recycle and its Vegas pass, records that do not
// match the table, and the move counter.
#include "AssistFixture.h"

#include <cmath>
#include <functional>

namespace tabletest {
namespace {

class Undoing : public AssistTest {
protected:
    // Every card as "pile:name@x,y#depth" (faces in the name), bottom first, at rest.
    Lines Places() {
        Lines out;
        auto add = [&](const std::string& pile, const std::vector<PokerCard*>& cards) {
            for (PokerCard* c : cards) {
                const engine::Vec3 p = c->CurentPosition();
                out.push_back(pile + ":" + Short(*c) + "@" + std::to_string(std::lround(p.x)) + "," +
                              std::to_string(std::lround(p.y)) + "#" + std::to_string(c->CurrentDepth()));
            }
        };
        add("s", Page().washedCardsList);
        add("w", Page().OpenCardsList);
        for (int c = 0; c < 7; ++c) add("c" + std::to_string(c), Page().DealCardsTotalList[c]);
        for (int f = 0; f < 4; ++f) add("f" + std::to_string(f), Page().CollectionCardsTotalList[f]);
        return out;
    }
    void Draw() { Page().ClickCardBackToOpen(nullptr); }
    void Recycle() { Page().OnResetBackCardsRelease(); }
    // A press and a tap on the target slot or card, as a player moves a card by taps.
    void TapMove(const std::string& card, int target) {
        Card(card)->OnSeclected();
        if (target >= 7) Page().OnCollectAreaRelease(target - 7);
        else Page().OnPlayerRelease(-99, target, false, true);
    }
};

TEST_F(Undoing, EveryKindOfRecordIsTakenBack) {
    const struct {
        const char* name;
        int scoreMode;
        int cardMode;
        std::string layout;
        std::function<void()> act;
        const char* record;
        int points;  // what the step scored, taken back by its undo
    } cases[] = {
        {"draw one", 2, 1, "s=3C,4D,5H w=QH c0=KS", [this] { Draw(); }, "-2_-1_1_False_False", 0},
        {"draw three", 2, 3, "s=2C,3C,4C,5C c0=KS", [this] { Draw(); }, "-2_-1_3_False_False", 0},
        {"draw three of two", 2, 3, "s=2C,3C c0=KS", [this] { Draw(); }, "-2_-1_2_False_False", 0},
        {"recycle", 2, 1, "w=2C,3C,4C c0=KS", [this] { Recycle(); }, "-2_-2_0_False_True", 0},
        {"recycle of nothing", 2, 1, "c0=KS", [this] { Recycle(); }, "-2_-2_0_False_True", 0},
        {"waste onto a column", 2, 1, "w=2C,QH c0=KS", [this] { TapMove("QH", 0); }, "-1_0_1_False_False", 5},
        {"waste onto a column, Vegas", 3, 1, "w=2C,QH c0=KS", [this] { TapMove("QH", 0); }, "-1_0_1_False_False", 0},
        {"waste King onto an empty column", 2, 1, "w=KH", [this] { TapMove("KH", 3); }, "-1_3_1_False_False", 5},
        {"waste onto a foundation", 2, 1, "w=2C,AH", [this] { TapMove("AH", 7); }, "-1_7_1_False_False", 10},
        {"waste onto a foundation, Vegas", 3, 1, "w=2C,AH", [this] { TapMove("AH", 7); }, "-1_7_1_False_False", 5},
        {"waste onto a foundation, no score", 1, 1, "w=2C,AH", [this] { TapMove("AH", 7); }, "-1_7_1_False_False", 0},
        {"run onto a column", 2, 1, "c0=#5C,8H,7S c1=9S", [this] { Move("8H", ColumnPoint(1)); }, "0_1_2_True_False",
         5},
        {"run onto a column, Vegas", 3, 1, "c0=#5C,8H,7S c1=9S", [this] { Move("8H", ColumnPoint(1)); },
         "0_1_2_True_False", 0},
        {"the upper part of a run", 2, 1, "c0=#5C,10H,9S,8H c1=9C", [this] { Move("10H", ColumnPoint(1)); },
         "0_1_1_False_False", 0},
        {"run onto a column, nothing under it", 2, 1, "c0=8H,7S c1=9S", [this] { Move("8H", ColumnPoint(1)); },
         "0_1_2_False_False", 0},
        {"King run onto an empty column", 2, 1, "c0=#5C,KH,QS", [this] { Move("KH", ColumnPoint(2)); },
         "0_2_2_True_False", 5},
        {"column onto a foundation", 2, 1, "c0=#5C,AH", [this] { TapMove("AH", 8); }, "0_8_1_True_False", 15},
        {"column onto a foundation, Vegas", 3, 1, "c0=#5C,AH", [this] { TapMove("AH", 8); }, "0_8_1_True_False", 5},
        {"last column card onto a foundation", 2, 1, "c0=AH c1=KS", [this] { TapMove("AH", 7); }, "0_7_1_False_False",
         10},
        {"foundation onto a column", 2, 1, "f0=AS,2S c0=3H", [this] { Move("2S", ColumnPoint(0)); },
         "7_0_1_False_False", -10},
        {"foundation onto a column, Vegas", 3, 1, "f0=AS,2S c0=3H", [this] { Move("2S", ColumnPoint(0)); },
         "7_0_1_False_False", -5},
        {"foundation King onto an empty column", 2, 1, "f0=" + Seq('S', 1, 13),
         [this] { Move("KS", ColumnPoint(4)); }, "7_4_1_False_False", -10},
        {"Ace between foundations", 2, 1, "f1=AS c0=KD", [this] { Move("AS", FoundationPoint(3)); },
         "8_10_1_False_False", 0},
        {"collected by a double tap", 2, 1, "c0=#5C,AH", [this] { Page().OnBgDoubleClick(); }, "0_7_1_True_False", 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mode(c.scoreMode, c.cardMode);
        Lay(c.layout);
        Run(0.3f);
        const Lines before = Places();
        const int score = Page().score;
        c.act();
        Run(0.5f);
        ASSERT_EQ(Journal(), Lines{c.record});
        EXPECT_EQ(Page().score, score + c.points);
        EXPECT_EQ(Data().steps, 1);
        Undo();
        EXPECT_EQ(Data().steps, 2) << "an undo counts as a move";
        EXPECT_TRUE(Journal().empty());
        Run(0.5f);
        EXPECT_EQ(Places(), before);
        EXPECT_EQ(Page().score, score);
        EXPECT_EQ(Data().score, score);
        // Every card rests in its pile's container, pressable as before.
        for (int code = -2; code <= 10; ++code)
            for (PokerCard* card : *Page().PileOf(code)) {
                EXPECT_EQ(card->mTransform->Parent(), Page().PileTransform(code)) << Short(*card);
                EXPECT_EQ(card->CardColumn, code);
                EXPECT_FALSE(card->IsTurning());
            }
        if (!Page().OpenCardsList.empty()) {
            EXPECT_TRUE(Page().OpenCardsList.back()->FaceButtonEnabled());
        }
        if (!Page().washedCardsList.empty()) {
            EXPECT_TRUE(Page().washedCardsList.back()->BackButtonEnabled());
        }
        Page().tagForCheckCollection = false;
    }
}

TEST_F(Undoing, AnUncoveredCardTurnsDownAtOnceAndTheRunLandsOnItLater) {
    Lay("c0=#5C,8H,7S c1=9S");
    Move("8H", ColumnPoint(1));
    PokerCard* five = Card("5C");
    ASSERT_FALSE(five->IsBack());
    Undo();
    // Face down for the rules at once; the run waits 0.1 s, then lands 6 below it.
    EXPECT_TRUE(five->IsBack());
    EXPECT_EQ(Piles(), "c0=#5C,8H,7S c1=9S");
    EXPECT_EQ(Page().popStepTime, 0.2f);
    Step(3);
    EXPECT_NEAR(Card("8H")->mTransform->LocalPosition().y, Page().ColumnBase(1).y - 22, 0.5f) << "not flying yet";
    Run(0.3f);
    EXPECT_NEAR(Card("8H")->CurentPosition().y, five->CurentPosition().y - 6, 0.01f);
    EXPECT_FALSE(five->CardBgSprite->node()->ActiveSelf()) << "the back shows";
    // Moved away again right away: the card is found face down and turned up once.
    Lay("c0=#5C,8H,7S c1=9S");
    Move("8H", ColumnPoint(1));
    Undo();
    Step(2);
    Move("8H", ColumnPoint(1));
    EXPECT_EQ(Journal(), (Lines{"0_1_2_True_False"}));
    Run(0.5f);
    EXPECT_FALSE(Card("5C")->IsBack());
    EXPECT_TRUE(Card("5C")->CardBgSprite->node()->ActiveSelf());
    EXPECT_EQ(Page().score, 5);
}

TEST_F(Undoing, ThreeCardsGoBackTopFirstTurningDownAndTheWasteIsFannedAgain) {
    Mode(2, 3);
    Lay("s=2C,3C,4C,5C,6C,7C,8C c0=KS");
    Draw();
    Run(0.3f);
    Draw();
    Run(0.3f);
    Undo();
    // The top waste card (drawn last) is the first to fly back; all three turn in flight.
    Step();
    for (const char* name : {"3C", "4C", "5C"}) EXPECT_TRUE(Card(name)->IsTurning()) << name;
    Run(0.3f);
    EXPECT_EQ(Piles(), "s=#2C,#3C,#4C,#5C w=8C,7C,6C c0=KS");
    std::vector<int> x;
    for (PokerCard* c : Page().OpenCardsList) x.push_back(static_cast<int>(std::lround(c->CurentPosition().x)));
    EXPECT_EQ(x, (std::vector<int>{-330, -306, -282}));
    EXPECT_EQ(Page().washedCardsList.back()->mTransform->name, "Club5");
}

TEST_F(Undoing, TheCoolDown) {
    // An empty journal: the cool-down starts and nothing is counted.
    Lay("s=2C,3C,4C c0=KS c1=QH");
    Page().OnPopStepRelease();
    EXPECT_EQ(Page().popStepTime, 0.15f);
    EXPECT_EQ(Data().steps, 0);
    Draw();
    Draw();
    Run(0.3f);
    Page().OnPopStepRelease();
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Data().steps, 3);
    // A press within 0.15 s only drops the selection.
    Step(5);
    Card("QH")->OnSeclected();
    ASSERT_FALSE(Page().SelectedCardsList.empty());
    Page().OnPopStepRelease();
    EXPECT_TRUE(Page().SelectedCardsList.empty());
    EXPECT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Data().steps, 3);
    Step(5);
    Page().OnPopStepRelease();
    EXPECT_EQ(Journal().size(), 0u);
    EXPECT_EQ(Data().steps, 4);
}

TEST_F(Undoing, AVegasRecycleGivesItsPassBackWithTheButton) {
    Mode(3, 3);
    Data().flipCardCount = 2;
    Lay("w=2C,3C,4C");
    Recycle();
    EXPECT_EQ(Data().flipCardCount, 1);
    Run(3.0f);
    ASSERT_FALSE(Page().btnResetBackCards->ActiveSelf());
    Undo();
    EXPECT_EQ(Data().flipCardCount, 2);
    EXPECT_TRUE(Page().btnResetBackCards->ActiveSelf());
    EXPECT_FALSE(Page().unenableSpritebg->ActiveSelf());
    EXPECT_EQ(Piles(), "w=2C,3C,4C");
    // Taken back before the button went: the pending hide does not take it either.
    Recycle();
    Run(0.2f);
    Undo();
    Run(1.0f);
    EXPECT_TRUE(Page().btnResetBackCards->ActiveSelf());
    EXPECT_EQ(Data().flipCardCount, 2);
    // Unlimited passes stay unlimited.
    Mode(2, 1);
    Data().flipCardCount = -1;
    Lay("w=2C,3C,4C");
    Recycle();
    Run(1.0f);
    Undo();
    EXPECT_EQ(Data().flipCardCount, -1);
}

TEST_F(Undoing, ARecordThatDoesNotMatchTheTableIsRemovedWithoutEffect) {
    const struct {
        const char* record;
        const char* layout;
    } cases[] = {
        {"0_1_3_False_False", "c0=6S c1=5D"},           // column 1 holds one card
        {"-1_8_1_False_False", "c0=6S f0=AS"},          // an empty foundation
        {"7_1_1_False_False", "c1=5D f0=AS"},           // 5D does not fit on foundation 0
        {"9_10_1_False_False", "f0=AS f3=2S"},          // nor 2S on an empty one
        {"-2_-1_1_False_False", "s=9C c0=6S"},          // an empty waste
        {"-2_-2_0_False_True", "s=9C w=KH"},            // a stock to give back, but a waste too
        {"-1_-2_1_False_False", "s=9C w=KH"},           // no such step
        {"3_3_1_False_False", "c3=KH"},
        {"0_1_0_False_False", "c1=5D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const StepAction record = *StepAction::StringToStepAction(c.record);
        Lay(c.layout);
        const std::string before = Piles();
        EXPECT_FALSE(UodoStep(record, Page()));
        Page().StepActions->push_back(record);
        Undo();
        Run(0.3f);
        EXPECT_EQ(Piles(), before);
        EXPECT_TRUE(Journal().empty());
        EXPECT_EQ(Data().steps, 1);
    }
}

TEST_F(Undoing, AnAceCarriedBetweenFoundationsGoesBackWithoutPoints) {
    Lay("w=AS c0=KD");
    TapMove("AS", 7);
    Run(0.3f);
    Move("AS", FoundationPoint(2));
    EXPECT_EQ(Piles(), "c0=KD f2=AS");
    EXPECT_EQ(Page().score, 10);
    Undo();
    Run(0.3f);
    EXPECT_EQ(Piles(), "c0=KD f0=AS");
    EXPECT_EQ(Page().score, 10);
    EXPECT_TRUE(Card("AS")->FaceButtonEnabled());
    Undo();
    Run(0.3f);
    EXPECT_EQ(Piles(), "w=AS c0=KD");
    EXPECT_EQ(Page().score, 0);
}

} // namespace
} // namespace tabletest
