// Automatic collection: rounds 0.1 s apart with input blocked, one card from the waste
// and one per column per round; the look-ahead and the auto-complete button's slides.
#include "AssistFixture.h"

#include "engine/tween/Tweens.h"

namespace tabletest {
namespace {

class Collect : public AssistTest {
protected:
    // Every card but J, Q, K on the foundations; the court cards in four columns that
    // play out in three rounds.
    std::string Courts() {
        return "f0=" + Seq('S', 1, 10) + " f1=" + Seq('H', 1, 10) + " f2=" + Seq('C', 1, 10) + " f3=" + Seq('D', 1, 10) +
               " c0=KS,QH,JC c1=KH,QC,JD c2=KC,QD,JS c3=KD,QS,JH";
    }
    // Frames until the collection ends, with the frame numbers at which the journal grew.
    std::vector<int> CollectionFrames(int limit = 120) {
        std::vector<int> grew;
        size_t size = Page().StepActions->size();
        for (int frame = 1; frame <= limit && Page().tagForCheckCollection; ++frame) {
            Step();
            if (Page().StepActions->size() != size) grew.push_back(frame);
            size = Page().StepActions->size();
        }
        return grew;
    }
    static constexpr const char* kAuto = "Canvas/GamePage/btnAuto";
};

TEST_F(Collect, RoundsATenthOfASecondApartTakeTheWasteTopAndOneCardPerColumn) {
    Lay("w=AD c0=2H,AS c1=2S,AH c2=AC");
    Page().OnAutoCompleteRelease();
    EXPECT_FALSE(Page().IsDealMaskOn());  // nothing is blocked until the first round
    const std::vector<int> grew = CollectionFrames();
    ASSERT_EQ(grew.size(), 2u);
    // A round waits until 0.1 s have been counted down (7 or 8 frames of 1/60 s).
    EXPECT_GE(grew[0], 6);
    EXPECT_LE(grew[0], 8);
    EXPECT_GE(grew[1] - grew[0], 6);
    EXPECT_LE(grew[1] - grew[0], 8);
    EXPECT_EQ(Journal(), (Lines{"-1_7_1_False_False", "0_8_1_False_False", "1_9_1_False_False", "2_10_1_False_False",
                                "0_9_1_False_False", "1_8_1_False_False"}));
    EXPECT_FALSE(Page().tagForCheckCollection);
    EXPECT_FALSE(Page().IsDealMaskOn());
    Run(0.3f);
    EXPECT_EQ(Piles(), "f0=AD f1=AS,2S f2=AH,2H f3=AC");
    EXPECT_EQ(Page().score, 60);
    EXPECT_EQ(Data().steps, 6);
    EXPECT_EQ(SoundCount("collectcard"), 6);
    for (PokerCard* card : Page().CollectionCardsTotalList[1]) {
        EXPECT_EQ(card->mTransform->Parent(), Page().CollecTransforms[1]);
        EXPECT_NEAR(card->CardNumberSprite->node()->LocalScale().x, GamePage::CollectFaceScale, 1e-6);
    }
    EXPECT_EQ(Page().CollectionCardsTotalList[1][1]->CurrentDepth(), 10);
}

TEST_F(Collect, InputIsBlockedBetweenRounds) {
    Lay("w=AD c0=2H,AS c1=2S,AH c2=AC");
    Page().OnBgDoubleClick();
    for (int frame = 0; frame < 20 && Page().StepActions->empty(); ++frame) Step();
    ASSERT_EQ(Page().StepActions->size(), 4u);
    EXPECT_TRUE(Page().IsDealMaskOn());
    // A press on 2H while the mask is on reaches no card.
    TapAt(Grip(Card("2H")));
    EXPECT_TRUE(Page().SelectedCardsList.empty());
    Run(0.5f);
    EXPECT_FALSE(Page().IsDealMaskOn());
}

TEST_F(Collect, CardsPickedUpBeforeTheFirstRoundGoBackFirst) {
    // Input is still open for the 0.1 s before the first round: a run picked up then
    // must not leave the card under it to be turned up by the round's collection.
    Lay("c0=#5C,8H,7S c1=AH");
    Page().OnBgDoubleClick();
    Card("8H")->OnSeclected();
    ASSERT_EQ(Piles(), "c0=#5C c1=AH h=8H,7S");
    Run(0.4f);
    EXPECT_EQ(Piles(), "c0=#5C,8H,7S f0=AH");
    EXPECT_EQ(Journal(), Lines{"1_7_1_False_False"});
    EXPECT_EQ(Page().score, 10);
}

TEST_F(Collect, ADoubleTapWithCardsInTheStockCollectsWhatFitsAndStops) {
    Lay("s=3D,4D w=7C,AH c0=#5C,AS c1=KD");
    TapAt({0, -200});
    Step(3);
    TapAt({0, -200});
    ASSERT_TRUE(Page().tagForCheckCollection) << "two taps within 0.3 s are a double tap";
    Run(0.6f);
    EXPECT_FALSE(Page().tagForCheckCollection);
    EXPECT_EQ(Piles(), "s=#3D,#4D w=7C c0=5C c1=KD f0=AH f1=AS");
    EXPECT_EQ(Journal(), (Lines{"-1_7_1_False_False", "0_8_1_True_False"}));
    EXPECT_EQ(Page().score, 25);
}

TEST_F(Collect, AnUncoveredCardGoesInALaterRoundOnceItsTurnIsOver) {
    Lay("c0=#2S,AS c1=3H,2H,AH");
    Page().OnAutoCompleteRelease();
    const std::vector<int> grew = CollectionFrames();
    // Round 2 comes while 2S is still turning up: only 2H goes; 2S goes in round 3.
    EXPECT_EQ(grew.size(), 3u);
    EXPECT_EQ(Journal(), (Lines{"0_7_1_True_False", "1_8_1_False_False", "1_8_1_False_False", "0_7_1_False_False",
                                "1_8_1_False_False"}));
    Run(0.3f);
    EXPECT_EQ(Piles(), "f0=AS,2S f1=AH,2H,3H");
    EXPECT_EQ(Page().score, 55);
}

TEST_F(Collect, ThePlayedOutTableIsWonOneAndAHalfSecondsAfterTheLastRound) {
    Lay(Courts());
    Page().CheckCanAutoCollect();
    Run(0.6f);
    ASSERT_EQ(Page().AutoCompleteHeight(), 63);
    ASSERT_TRUE(backend.Tap(kAuto, nullptr));
    Step();
    ASSERT_TRUE(Page().tagForCheckCollection);
    // Pressed again during the rounds: the mask takes the press, and a press that does
    // reach the page only sets the flag that is set already.
    Run(0.15f);
    EXPECT_TRUE(Page().IsDealMaskOn());
    backend.Tap(kAuto, nullptr);
    Page().OnAutoCompleteRelease();
    std::vector<int> grew;
    size_t size = Page().StepActions->size();
    for (int frame = 1; frame < 60 && Page().tagForCheckCollection; ++frame) {
        Step();
        if (Page().StepActions->size() != size) grew.push_back(frame);
        EXPECT_LE(Page().StepActions->size() - size, 4u) << "one card per column per round";
        size = Page().StepActions->size();
    }
    ASSERT_EQ(Page().StepActions->size(), 12u);
    for (size_t i = 1; i < grew.size(); ++i) EXPECT_GE(grew[i] - grew[i - 1], 6);
    EXPECT_EQ(Page().WinWaitsStarted, 1);
    EXPECT_EQ(Requests("WinPop"), 0);
    Run(1.3f);
    EXPECT_EQ(Requests("WinPop"), 0);
    Run(0.3f);
    EXPECT_EQ(Requests("WinPop"), 1);
}

TEST_F(Collect, TheLookAhead) {
    const std::string rest = " f0=" + Seq('S', 1, 13) + " f2=" + Seq('C', 1, 13) + " f3=" + Seq('D', 1, 13);
    const struct {
        const char* name;
        std::string layout;
        bool possible;
    } cases[] = {
        {"court cards in collectable order", Courts(), true},
        {"face-down cards that come up in order", "f1=" + Seq('H', 1, 9) + " c0=#KH,#QH,#JH,10H" + rest, true},
        {"the waste is played from its top", "f1=" + Seq('H', 1, 7) + " w=9H,8H c0=KH,QH,JH,10H" + rest, true},
        {"a card above a lower one of its suit in the waste", "f1=" + Seq('H', 1, 7) + " w=8H,9H c0=KH,QH,JH,10H" + rest,
         false},
        {"a card above a lower one in a column", "f1=" + Seq('H', 1, 10) + " c0=JH,KH c1=QH" + rest, false},
        {"Aces at the bottom of their columns",
         "c0=" + Seq('H', 1, 13) + " c1=" + Seq('S', 1, 13) + " c2=" + Seq('C', 1, 13) + " c3=" + Seq('D', 1, 13), false},
        {"one suit per column, Ace on top",
         "c0=KH,QH,JH,10H,9H,8H,7H,6H,5H,4H,3H,2H,AH c1=KS,QS,JS,10S,9S,8S,7S,6S,5S,4S,3S,2S,AS "
         "c2=KC,QC,JC,10C,9C,8C,7C,6C,5C,4C,3C,2C,AC c3=KD,QD,JD,10D,9D,8D,7D,6D,5D,4D,3D,2D,AD",
         true},
    };
    for (const auto& c : cases) {
        Lay(c.layout);
        EXPECT_EQ(Page().CanAutoComplete(), c.possible) << c.name;
    }
    // A position that needs a move between columns first: QS must go onto KH.
    const std::string blocked = "f0=" + Seq('S', 1, 10) + " f1=" + Seq('H', 1, 12) + " f2=" + Seq('C', 1, 13) + " f3=" +
                                Seq('D', 1, 13) + " c0=#JS,QS c1=KH c2=KS";
    Lay(blocked);
    const std::string before = Piles();
    EXPECT_FALSE(Page().CanAutoComplete());
    // The look-ahead only reads the table.
    EXPECT_EQ(Piles(), before);
    EXPECT_EQ(Page().StepActions->size(), 0u);
}

TEST_F(Collect, TheButtonSlidesInAndOutOnRealTimeAtTheMomentsItIsAskedAbout) {
    const std::string blocked = "f0=" + Seq('S', 1, 10) + " f1=" + Seq('H', 1, 12) + " f2=" + Seq('C', 1, 13) + " f3=" +
                                Seq('D', 1, 13) + " c0=#JS,QS c1=KH c2=KS";
    Lay(blocked);
    Page().CheckCanAutoCollect();
    Run(0.6f);
    EXPECT_EQ(Page().AutoCompleteHeight(), -63);
    engine::Time::timeScale = 0;  // a paused game still sees the button move
    // A drop that moves cards with the stock empty asks: QS onto KH makes it possible.
    Move("QS", ColumnPoint(1));  // and 0.4 s pass
    const float nearly = Page().AutoCompleteHeight();
    EXPECT_GT(nearly, 0);
    EXPECT_LT(nearly, 63);
    Run(0.2f);
    EXPECT_EQ(Page().AutoCompleteHeight(), 63);
    engine::Time::timeScale = 1;
    // An undo with the stock empty asks again: out of view.
    Undo();
    Run(0.6f);
    EXPECT_EQ(Page().AutoCompleteHeight(), -63);

    // The last card drawn with a move left asks too; undoing that draw fills the stock
    // and slides the button away.
    Lay("s=KS f0=" + Seq('S', 1, 12) + " f1=" + Seq('H', 1, 13) + " f2=" + Seq('C', 1, 13) + " f3=" + Seq('D', 1, 13));
    Page().ClickCardBackToOpen(nullptr);
    Run(0.6f);
    EXPECT_EQ(Page().AutoCompleteHeight(), 63);
    Undo();
    Run(0.6f);
    EXPECT_EQ(Page().AutoCompleteHeight(), -63);
    // With cards in the stock the look-ahead does not act.
    Lay("s=KS c0=KH");
    Page().CheckCanAutoCollect();
    EXPECT_FALSE(engine::Tweens::IsTweening(Page().btnAutoComplete));
}

} // namespace
} // namespace tabletest
