// The hint button: what each found move shows (mask, raised cards, copies, pulses, the
// source in the hand), the tap that completes it, the end of the display, and the loss
// when nothing is found.
#include "AssistFixture.h"

namespace tabletest {
namespace {

class Hints : public AssistTest {
protected:
    // The cards shown, as short names.
    Lines Shown() {
        Lines out;
        for (PokerCard* c : Page().hint().checkedCardsList) out.push_back(Short(*c));
        return out;
    }
    void ExpectNoDisplay(const std::string& after) {
        EXPECT_FALSE(Page().IsHintMaskOn()) << after;
        EXPECT_TRUE(Copies().empty()) << after;
        EXPECT_TRUE(Pulses().empty()) << after;
        EXPECT_TRUE(Page().hint().checkedCardsList.empty()) << after;
        for (PokerCard* c : {Card("9S"), Card("8H")}) {
            EXPECT_FALSE(c->isChecking) << after;
            EXPECT_FALSE(c->CardScaleEff->enabled()) << after;
        }
    }
};

TEST_F(Hints, EachFoundMoveHasItsDisplay) {
    const struct {
        const char* layout;
        bool mask;
        const char* held;  // the source, picked up
        Lines copies;
        Lines pulses;
        Lines shown;
    } cases[] = {
        {"c0=2H f0=AH c1=KC", true, "h=2H", {"Heart1Hint"}, {}, {"2H", "AH"}},
        {"c0=#5C,AS c1=KC", false, "h=AS", {}, {"f0"}, {"AS"}},
        {"c0=9S c1=#5C,8H,7S", true, "h=8H,7S", {"Spade9Hint"}, {}, {"9S", "8H", "7S"}},
        {"c0=#3D,KH,QS c1=5D", false, "h=KH,QS", {}, {"c2"}, {"KH", "QS"}},
        {"c0=9S f2=AC w=2C", true, "h=2C", {"Club1Hint"}, {}, {"AC", "2C"}},
        {"c0=9S w=AD", false, "h=AD", {}, {"f0"}, {"AD"}},
        {"c0=10S,9D w=8S", true, "h=8S", {"Spade10Hint", "Diamond9Hint"}, {}, {"8S", "10S", "9D"}},
        {"c0=9S c1=5H w=KD", false, "h=KD", {}, {"c2"}, {"KD"}},
        {"c0=9S s=3C", false, "", {}, {}, {"#3C"}},
        {"c0=9S w=AH,2C", false, "", {}, {"recycle"}, {}},
    };
    for (const auto& c : cases) {
        Lay(c.layout);
        const std::string before = Piles();
        std::vector<int> depths;
        Page().OnHintRelease();
        Step();
        EXPECT_EQ(Page().IsHintMaskOn(), c.mask) << c.layout;
        const std::string piles = Piles();
        const size_t h = piles.find("h=");
        EXPECT_EQ(h == std::string::npos ? "" : piles.substr(h), c.held) << c.layout;
        EXPECT_EQ(Copies(), c.copies) << c.layout;
        EXPECT_EQ(Pulses(), c.pulses) << c.layout;
        EXPECT_EQ(Shown(), c.shown) << c.layout;
        for (PokerCard* s : Page().hint().checkedCardsList) {
            EXPECT_TRUE(s->isChecking);
            EXPECT_GT(s->CurrentDepth(), GamePage::LiftDepth) << Short(*s);
        }
        for (PokerCard* held : Page().SelectedCardsList) {
            EXPECT_EQ(held->mTransform->Parent(), Page().selectTransform);
            EXPECT_TRUE(held->DragEnabled() && held->DragIsEnable());
        }
        if (std::string(c.shown.empty() ? "" : c.shown[0]) == "#3C") {
            EXPECT_TRUE(Card("3C")->CardScaleEff->enabled()) << "the stock's top card pulses";
        }
        // Copies stand where their cards lie, drawn above the mask, and take no touches.
        for (int i = 0; i < Page().checkTransform->ChildCount(); ++i) {
            PokerCard* copy = Page().checkTransform->GetChild(i)->GetComponent<PokerCard>();
            ASSERT_NE(copy, nullptr);
            EXPECT_FALSE(copy->FaceButtonEnabled());
            EXPECT_FALSE(copy->IsBack());
        }
        EXPECT_EQ(SoundCount("hintgame"), 1) << c.layout;
        audio->Clear();

        Page().CheckEffectSetFalse();
        Step();
        EXPECT_FALSE(Page().IsHintMaskOn());
        EXPECT_TRUE(Copies().empty()) << c.layout;
        EXPECT_TRUE(Pulses().empty()) << c.layout;
        EXPECT_TRUE(Page().hint().checkedCardsList.empty());
        for (PokerCard* s : Page().SelectedCardsList) EXPECT_LT(s->CurrentDepth(), GamePage::LiftDepth);
        Page().CancelSelectCardList(true);
        EXPECT_EQ(Piles(), before) << c.layout;
    }
    // The slots are put back at their resting scales.
    EXPECT_NEAR(Page().CollectPositions[0]->LocalScale().x, 0.75f, 1e-6);
    EXPECT_NEAR(Page().CardDealPositions[2]->LocalScale().x, 0.9f, 1e-6);
    EXPECT_NEAR(Page().btnResetBackCards->LocalScale().x, 0.9f, 1e-6);
}

TEST_F(Hints, OneTapOnTheTargetCompletesTheMove) {
    // Onto a column: the copy lies over 9S, the tap reaches the card under the mask.
    Lay("c0=9S c1=#5C,8H,7S");
    Page().OnHintRelease();
    Step();
    TapAt(Grip(Card("9S")));
    Run(0.4f);
    EXPECT_EQ(Piles(), "c0=9S,8H,7S c1=5C");
    EXPECT_FALSE(Page().IsHintMaskOn());
    // Onto a foundation card.
    Lay("c0=2H f0=AH c1=KC");
    Page().OnHintRelease();
    Step();
    TapAt(Centre(Card("AH")));
    Run(0.4f);
    EXPECT_EQ(Piles(), "c1=KC f0=AH,2H");
    // A King onto the empty column whose slot pulses.
    Lay("c0=#3D,KH,QS c1=5D");
    Page().OnHintRelease();
    Step();
    TapAt(Page().CardDealPositions[2]->Position().xy());
    Run(0.4f);
    EXPECT_EQ(Piles(), "c0=3D c1=5D c2=KH,QS");
    EXPECT_TRUE(Pulses().empty());
}

TEST_F(Hints, AMaskedHintStaysAndOnlyItsSoundPlaysAgain) {
    Lay("c0=9S c1=#5C,8H,7S");
    Page().OnHintRelease();
    Step();
    const int depth = Card("8H")->CurrentDepth();
    Page().OnHintRelease();
    Step();
    EXPECT_EQ(Copies(), Lines{"Spade9Hint"});
    EXPECT_EQ(Piles(), "c0=9S c1=#5C h=8H,7S");
    EXPECT_EQ(Card("8H")->CurrentDepth(), depth);
    EXPECT_EQ(SoundCount("hintgame"), 2);
}

TEST_F(Hints, ASecondHintEndsAnUnmaskedDisplayFirst) {
    Lay("c0=#5C,AS c1=9S,8H");
    Page().OnHintRelease();
    Step();
    ASSERT_EQ(Pulses(), Lines{"f0"});
    const int depth = Card("AS")->CurrentDepth();
    Page().OnHintRelease();
    Step();
    // The same display once, not one on top of the other.
    EXPECT_EQ(Piles(), "c0=#5C c1=9S,8H h=AS");
    EXPECT_EQ(Shown(), Lines{"AS"});
    EXPECT_EQ(Card("AS")->CurrentDepth(), depth);
    EXPECT_EQ(Pulses(), Lines{"f0"});
}

TEST_F(Hints, TheDisplayEndsAtEveryActionOnTheTable) {
    const struct {
        const char* name;
        std::function<void()> act;
    } events[] = {
        {"a press on a card", [this] { Card("KC")->OnSeclected(); }},
        {"a tap on the background", [this] { Page().OnBgClick({0, -200}); }},
        {"a tap on an empty column's slot", [this] { Page().OnCardAreaRelease(3); }},
        {"a tap on a foundation slot", [this] { Page().OnCollectAreaRelease(2); }},
        {"a draw", [this] { Page().ClickCardBackToOpen(nullptr); }},
        {"a recycle", [this] { Page().OnResetBackCardsRelease(); }},
        {"an undo", [this] { Undo(); }},
        {"a double tap", [this] { Page().OnBgDoubleClick(); }},
        {"the auto-complete button", [this] { Page().OnAutoCompleteRelease(); }},
    };
    for (const auto& e : events) {
        Lay("s=2D c0=9S c1=#5C,8H,7S c2=KC");
        Page().OnHintRelease();
        Step();
        ASSERT_TRUE(Page().IsHintMaskOn()) << e.name;
        e.act();
        Step();
        ExpectNoDisplay(e.name);
        CloseDialogs();
    }
}

TEST_F(Hints, NothingFoundLosesTheGameWithoutTheHintSound) {
    Lay("w=2C c0=KS c1=7D");
    Page().OnHintRelease();
    EXPECT_EQ(Requests("GameOverPop"), 1);
    EXPECT_EQ(SoundCount("hintgame"), 0);
    CloseDialogs();
    // Vegas with the recycle button gone: a card that only a recycle would bring is no move.
    Mode(3);
    Data().flipCardCount = 2;
    Lay("c0=9S w=AH,2C");
    Page().btnResetBackCards->SetActive(false);
    Page().OnHintRelease();
    EXPECT_EQ(Requests("GameOverPop"), 2);
    EXPECT_EQ(SoundCount("hintgame"), 0);
    EXPECT_TRUE(Pulses().empty());
    CloseDialogs();
    // With the button there, the same table hints at the recycle.
    Page().btnResetBackCards->SetActive(true);
    Page().OnHintRelease();
    EXPECT_EQ(Requests("GameOverPop"), 2);
    EXPECT_EQ(Pulses(), Lines{"recycle"});
    EXPECT_EQ(SoundCount("hintgame"), 1);
}

TEST_F(Hints, AFoundationComesBeforeAColumnAndAColumnBeforeTheWaste) {
    using Kind = HintMove::Kind;
    const struct {
        const char* layout;
        HintMove expected;
    } cases[] = {
        {"c0=2H c1=#5C,8H c2=9S f0=AH w=AD", {Kind::ColumnToFoundation, 0, 7}},
        {"c0=3C c1=#5C,8H c2=9S f0=AH w=AD", {Kind::ColumnToColumn, 1, 2}},
        {"c0=3C c1=#5C,8H c2=10S f0=AH w=AD", {Kind::WasteAceToEmptyFoundation, -1, 8}},
        {"c0=3C c1=#5C,8H c2=10D f0=AH w=9S s=4D", {Kind::WasteToColumn, -1, 2}},
    };
    for (const auto& c : cases) {
        Lay(c.layout);
        EXPECT_EQ(Page().SearchMove(), c.expected) << c.layout;
    }
}

TEST_F(Hints, DrawThreeLooksAtTheCardsEachPassWouldDeal) {
    using Kind = HintMove::Kind;
    Mode(2, 3);
    const struct {
        const char* layout;
        int passes;
        Kind expected;
    } cases[] = {
        // No pass left: only this pass counts. A stock of 7 (bottom first) deals
        // positions 4, 1 and then 0 onto the waste's top.
        {"w=2D s=2S,3S,4S,5S,JS,6S,7S c0=QH", 1, Kind::Draw},
        {"w=2D s=2S,JS,4S,5S,6S,7S,8S c0=QH", 1, Kind::Draw},
        {"w=2D s=JS,2S,4S,5S,6S,7S,8S c0=QH", 1, Kind::Draw},
        {"w=2D s=2S,3S,4S,JS,6S,7S,8S c0=QH", 1, Kind::None},
        // Passes left: after a recycle the waste and the stock come as one sequence
        // (4S 5S 3S JS 2S here), dealt from position 2 on.
        {"w=4S,5S s=2S,JS,3S c0=QH", -1, Kind::None},
        {"w=4S,5S s=2S,3S,JS c0=QH", -1, Kind::Draw},
    };
    for (const auto& c : cases) {
        Data().flipCardCount = c.passes;
        Lay(c.layout);
        EXPECT_EQ(Page().SearchMove().kind, c.expected) << c.layout;
    }
}

} // namespace
} // namespace tabletest
