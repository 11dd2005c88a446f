// The card object: faces and names, face scale, selection, flights and turns.
#include "CardFixture.h"

#include "card/effects/ScaleSpecial.h"
#include "card/input/ButtonPress.h"
#include "card/object/PokerCardDrag.h"
#include "engine/ui/Button.h"

namespace cardtest {
namespace {

using engine::Vec3;

std::string SpriteName(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->Name() : std::string("<none>");
}

// In these cases the number decides the suit picture: 11 and 13 have one of their own, such as
// card_heart13, while 1 and 10 use the plain suit. The rank picture depends on the colour and the
// number. A new card starts face down, with its background node inactive and its back node active.
// The column -2 comes from Make, not from Initialize.
TEST_F(CardTest, InitializeNamesTheCardAndPicksItsImages) {
    const struct {
        Suit suit;
        int number;
        const char* name;
        const char* color;
        const char* rank;
        const char* suitImage;
    } cases[] = {
        {Suit::Heart, 13, "Heart13", "Red", "card_Red13", "card_heart13"},
        {Suit::Club, 10, "Club10", "Black", "card_Black10", "card_club"},
        {Suit::Spade, 1, "Spade1", "Black", "card_Black1", "card_spade"},
        {Suit::Diamond, 11, "Diamond11", "Red", "card_Red11", "card_diamond11"},
    };
    for (const auto& c : cases) {
        PokerCard* card = Make(c.suit, c.number);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->mTransform->name, c.name);
        EXPECT_EQ(card->CardColor, c.color);
        EXPECT_EQ(SpriteName(card->CardNumberSprite), c.rank);
        EXPECT_EQ(SpriteName(card->CardSuitSprite), c.suitImage);
        EXPECT_EQ(SpriteName(card->CardBackSprite), "bg_cardback_0");
        EXPECT_TRUE(card->IsBack());
        EXPECT_FALSE(card->CardBgSprite->node()->ActiveSelf());
        EXPECT_TRUE(card->CardBackSprite->node()->ActiveSelf());
        EXPECT_EQ(card->CardColumn, -2);
    }
}

// The choice is stored before the card is made, because the card picks its back while it is being
// set up. 5 gives bg_cardback_5; 42 gives the default, bg_cardback_0.
TEST_F(CardTest, TheBackFollowsTheSavedChoiceAndFallsBackOnABadValue) {
    GameData::Instance().CardBackNew = 5;
    EXPECT_EQ(SpriteName(Make(Suit::Spade, 2)->CardBackSprite), "bg_cardback_5");
    GameData::Instance().CardBackNew = 42;
    EXPECT_EQ(SpriteName(Make(Suit::Spade, 3)->CardBackSprite), "bg_cardback_0");
}

// The same call is made face down and then face up, so the difference comes from the side showing.
// The rank has a separate position for each scale, (-18.5, 32.6) at 0.75 and (-26, 44) at 0.9,
// while the background itself is scaled.
TEST_F(CardTest, FaceScaleMovesTheRankAndIgnoresFaceDownCards) {
    PokerCard* card = Make(Suit::Heart, 5);
    card->SetISSelectedScale(0.75f);
    EXPECT_EQ(card->CardNumberSprite->node()->LocalScale().x, 1.0f);
    card->SetIsBack(false);
    card->SetISSelectedScale(0.75f);
    EXPECT_EQ(card->CardNumberSprite->node()->LocalPosition(), Vec3(-18.5f, 32.6f, 0));
    EXPECT_EQ(card->CardBgSprite->node()->LocalScale(), Vec3(0.75f, 0.75f, 0.75f));
    card->SetISSelectedScale(0.9f);
    EXPECT_EQ(card->CardNumberSprite->node()->LocalPosition(), Vec3(-26, 44, 0));
}

TEST_F(CardTest, SelectionRaisesTheDepthAndScalesOnlyFaceUpCards) {
    PokerCard* down = Make(Suit::Club, 4);
    down->SetCurrentDepth(10);
    down->SetIsSelecting(true);
    // Selecting adds 350 to the depth, so 10 becomes 360, even for a face-down card; just the
    // enlargement is skipped.
    EXPECT_EQ(down->CurrentDepth(), 360);
    Run(0.2f);
    EXPECT_EQ(down->mTransform->LocalScale().x, 1.0f);

    PokerCard* up = Make(Suit::Club, 5);
    up->SetIsBack(false);
    up->SetCurrentDepth(20);
    engine::Time::timeScale = 0;  // selection tweens run on real time
    up->SetIsSelecting(true);
    Run(0.2f);
    EXPECT_FLOAT_EQ(up->mTransform->LocalScale().x, 1.2f);
    up->SetIsSelecting(false);
    Run(0.2f);
    EXPECT_FLOAT_EQ(up->mTransform->LocalScale().x, 1.0f);
    // Deselecting takes the 350 off again: 20 went to 370 and returns to 20.
    EXPECT_EQ(up->CurrentDepth(), 20);

    // Deselecting a card at 350 or less leaves its number alone.
    up->SetCurrentDepth(350);
    // The offset is removed just from depths above 350, so 350 itself stays. This keeps a card
    // that was not raised from dropping to 0.
    up->SetIsSelecting(false);
    EXPECT_EQ(up->CurrentDepth(), 350);
    // Turning a card face down clears the selection.
    up->SetIsSelecting(true);
    up->SetIsBack(true);
    EXPECT_FALSE(up->IsSelecting());
}

// A card changes its target at once but its position, depth and parent over the flight. It starts
// under the flight container and must end under the pile named by its CardColumn, so the column
// has to be set before the move.
TEST_F(CardTest, MoveToLandsOnRealTimeAndKeepsTheDepthOnRequest) {
    PokerCard* card = Make(Suit::Diamond, 7);
    card->SetCurrentDepth(55);
    card->SetParent(table.flight);
    card->CardColumn = 3;
    engine::Time::timeScale = 0;
    // The times 0.1 and 0.05 add up to 0.15 s. The card is still on its way after 0.1 s and has
    // landed after four more frames, at about 0.167 s. KeepDepth leaves the depth at 55, while the
    // second move below passes 25 and ends with that.
    card->MoveTo({100, -40, 0}, PokerCard::KeepDepth, 0.1f, 0.05f, true);
    EXPECT_EQ(card->TargetPosition(), Vec3(100, -40, 0));  // the resting place is known at once
    Run(0.1f);
    EXPECT_NE(card->CurentPosition(), Vec3(100, -40, 0));
    Run(0.07f);
    EXPECT_EQ(card->CurentPosition(), Vec3(100, -40, 0));
    EXPECT_EQ(card->mTransform->LocalPosition(), Vec3(100, -40, 0));
    EXPECT_EQ(card->CurrentDepth(), 55);
    EXPECT_EQ(card->mTransform->Parent(), table.piles[3]);

    card->MoveTo({0, 0, 0}, 25, 0.1f, 0, false);
    Run(0.15f);
    EXPECT_EQ(card->CurrentDepth(), 25);
}

TEST_F(CardTest, DealCardTurnsUpAndRestsBySecondsAfterItsDelay) {
    PokerCard* card = Make(Suit::Spade, 9);
    card->CardColumn = 2;
    card->SetParent(table.flight);
    const float delay = 0.3f;
    // The result is the length of the flight alone, 0.03 s, without the 0.3 s delay.
    EXPECT_FLOAT_EQ(card->DealCard({50, 20, 0}, delay, true, 15), 0.03f);
    // Frames of 5 ms are needed to look inside the flight: its half is 15 ms, shorter than a
    // default frame of 1/60 s.
    const float dt = 0.005f;
    // Stops at 0.31 s, after the flight has begun but before its middle at 0.315 s, so the card is
    // still face down and silent.
    Run(delay + 0.01f, dt);
    EXPECT_TRUE(card->IsBack());
    EXPECT_TRUE(sounds.empty());
    Run(0.01f, dt);  // past delay + 0.015: the flick sounds, the face shows
    EXPECT_FALSE(card->IsBack());
    EXPECT_EQ(sounds.size(), 1u);
    Run(0.015f, dt);  // delay + 0.035
    EXPECT_EQ(card->CurentPosition(), Vec3(50, 20, 0));
    EXPECT_EQ(card->CurrentDepth(), 15);
    EXPECT_EQ(card->mTransform->Parent(), table.piles[2]);
    EXPECT_FLOAT_EQ(card->Content->LocalScale().x, 1.0f);
    EXPECT_FALSE(card->IsTurning());
    // Still one sound after landing: the flick belongs to the turn, and coming to rest adds none.
    EXPECT_EQ(sounds.size(), 1u);
}

// Four turns are checked: up and down in place, then down and up while moving. The first three
// read the state before and after a change of phase, with margins of about one 0.01 s frame; the
// last reads just the end.
TEST_F(CardTest, TurnsChangeTheFaceAtTheSwapAndFinishWithBothSidesWhole) {
    const float dt = 0.01f;
    // In place, up: face down until time + delay, turning until twice the time + delay.
    PokerCard* up = Make(Suit::Heart, 3, 0);
    up->BackToOpen(0.1f, 0.05f);
    // With a time of 0.1 and a delay of 0.05, the side changes at 0.15 s and the turn ends at 0.25
    // s. The checks fall at 0.14, 0.16 and 0.26 s.
    Run(0.14f, dt);
    EXPECT_TRUE(up->IsBack());
    Run(0.02f, dt);
    EXPECT_FALSE(up->IsBack());
    EXPECT_TRUE(up->IsTurning());
    Run(0.1f, dt);
    EXPECT_FALSE(up->IsTurning());
    EXPECT_FLOAT_EQ(up->Content->LocalScale().x, 1.0f);
    EXPECT_FALSE(up->CardBackSprite->node()->ActiveSelf());

    // In place, down: the face goes, nothing shows, then the back; the back takes no clicks.
    up->SetBackButtonEnabled(true);
    up->OpenToBack(0.1f, 0);
    // Turning down in place, IsBack becomes true at the end and not in the middle: it is still
    // false at 0.15 s and true at 0.21 s, after both halves of 0.1 s. Code that asks for IsBack
    // during this turn still gets a face-up card.
    Run(0.15f, dt);
    EXPECT_FALSE(up->IsBack());
    Run(0.06f, dt);
    EXPECT_TRUE(up->IsBack());
    // The button was switched on before the turn, so finding it off shows that the turn itself did
    // it.
    EXPECT_FALSE(up->BackButtonEnabled());
    EXPECT_FLOAT_EQ(up->Content->LocalScale().x, 1.0f);

    // Moving, down, with a callback that runs before the card joins its pile.
    PokerCard* mover = Make(Suit::Club, 8, -1);
    mover->SetIsBack(false);
    mover->CardColumn = -2;
    bool called = false;
    engine::Node* parentAtCallback = nullptr;
    mover->OpenToBack({-312, -80, 0}, 40, 0.1f, 0.1f, [&] {
        called = true;
        parentAtCallback = mover->mTransform->Parent();
    });
    // At 0.21 s the delay and the first half are over: the card counts as face down and has its
    // new depth, but the callback is still to come. It has run by 0.31 s, after the second half.
    Run(0.21f, dt);
    EXPECT_TRUE(mover->IsBack());
    EXPECT_EQ(mover->CurrentDepth(), 40);
    EXPECT_FALSE(called);
    Run(0.1f, dt);
    EXPECT_TRUE(called);
    // The callback sees the card still under its old pile, -1, although CardColumn was set to -2
    // before the flight. The move to the new parent follows, so a callback must not rely on the
    // new pile.
    EXPECT_EQ(parentAtCallback, table.piles[-1]);
    EXPECT_EQ(mover->mTransform->Parent(), table.piles[-2]);
    EXPECT_FLOAT_EQ(mover->CardBackSprite->node()->LocalScale().x, 1.0f);

    // Moving, up: the draw flight.
    mover->CardColumn = -1;
    // A null callback is accepted. With no delay both halves are over after 0.2 s, so one run of
    // 0.21 s is enough.
    mover->BackToOpen({-312, 50, 0}, 15, 0.1f, 0, nullptr);
    Run(0.21f, dt);
    EXPECT_FALSE(mover->IsBack());
    EXPECT_EQ(mover->CurentPosition(), Vec3(-312, 50, 0));
    EXPECT_EQ(mover->CurrentDepth(), 15);
    EXPECT_EQ(mover->mTransform->Parent(), table.piles[-1]);
}

// The callbacks write to one list, so the comparisons check the order of press and release as well
// as their number. The card lies at the centre of its pile, which is why a press at (0, 0) hits
// it.
TEST_F(CardTest, PressesAndClicksReachTheCallbacks) {
    PokerCard* card = Make(Suit::Spade, 12, 4);
    std::vector<std::string> calls;
    card->OnCardSelectedAction = [&](PokerCard*) { calls.push_back("selected"); };
    card->OnCardReleaseAction = [&](PokerCard* c) { calls.push_back(c->DragOrNot ? "release dragged" : "release"); };
    card->OnCardBackPressAction = [&](PokerCard*) { calls.push_back("back"); };

    // Face down: a click on the back draws.
    card->SetBackButtonEnabled(true);
    backend.PointerDown({0, 0});
    Step();
    backend.PointerUp({0, 0});
    Step();
    EXPECT_EQ(calls, std::vector<std::string>{"back"});

    // Face up, out of play: the press is reported, but not as the table's pressed card.
    calls.clear();
    card->SetIsBack(false);
    backend.PointerDown({0, 0});
    Step();
    backend.PointerUp({0, 0});
    Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"selected", "release"}));
    EXPECT_EQ(table.pressed, nullptr);

    card->IsInGamePool = true;
    // Called directly rather than through a pointer press. With IsInGamePool set, the card passes
    // itself to the table's SetPressedCard.
    card->OnSeclected();
    EXPECT_EQ(table.pressed, card);

    // A switched-off face takes no press.
    calls.clear();
    card->SetFaceButtonEnabled(false);
    // Drag is switched off together with the face button, and then neither the press nor the
    // release is reported.
    card->SetDragEnabled(false);
    backend.PointerDown({0, 0});
    Step();
    backend.PointerUp({0, 0});
    Step();
    EXPECT_TRUE(calls.empty());
}

TEST_F(CardTest, AHintGhostTakesNoTouches) {
    PokerCard* ghost = Make(Suit::Heart, 9);
    ghost->SetIsBack(false);
    ghost->CheckHint({10, 20, 0}, table.flight, {1.2f, 1.2f, 1});
    EXPECT_EQ(ghost->mTransform->Parent(), table.flight);
    EXPECT_EQ(ghost->CurentPosition(), Vec3(10, 20, 0));
    // The point is the card's own centre, so the miss is due to the image refusing hits and not to
    // a wrong position.
    EXPECT_FALSE(ghost->CardBgSprite->RaycastHit({10, 20}));
    EXPECT_FALSE(ghost->FaceButtonEnabled());
    EXPECT_FALSE(ghost->BackButtonEnabled());
}

} // namespace
} // namespace cardtest
