// What the player sees of cards in the hand: the held run's shadow, and the glow round
// the pile a drag is over when that pile would take the cards. Pictures for review go
// to <build>/table-screenshots/.
#include "table/TableFixture.h"

#include <filesystem>

#include "table/DragFeedback.h"

namespace tabletest {
namespace {

class DragLook : public TableTest {
protected:
    DragFeedback::Look Look() {
        EXPECT_NE(Page().dragFeedback, nullptr);
        return Page().dragFeedback ? Page().dragFeedback->Now() : DragFeedback::Look{};
    }
    void Shot(const std::string& name) {
        const auto dir = std::filesystem::path(CARDMERE_BINARY_DIR) / "table-screenshots";
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(backend.Screenshot((dir / name).string(), &error)) << error;
    }
    // Presses at `from` and moves there in a few steps, holding on.
    void HoldAndMove(engine::Vec2 from, engine::Vec2 to) {
        backend.PointerDown(from);
        Step();
        for (int i = 1; i <= 4; ++i) {
            backend.PointerMove(from + (to - from) * (static_cast<float>(i) / 4));
            Step();
        }
        at_ = to;
    }
    void MoveOn(engine::Vec2 to) {
        backend.PointerMove(to);
        Step();
        at_ = to;
    }
    void Release() {
        backend.PointerUp(at_);
        Run(0.3f);
    }
    engine::Vec2 at_{};
};

TEST_F(DragLook, TheShadowFollowsTheHandAndOnlyATakingPileGlows) {
    Boot();
    Lay("c0=KS c1=#9D,QH c2=5C c3=AS c4=JD");
    EXPECT_FALSE(Look().shadow);
    EXPECT_EQ(Look().target, -99);

    // The Q of hearts by its strip over the King of spades: that column glows.
    PokerCard* queen = Card("QH");
    const engine::Vec2 grip = Grip(queen);
    const engine::Vec2 overKing = grip + (Centre(Card("KS")) - Centre(queen)) + engine::Vec2{0, -25};
    HoldAndMove(grip, overKing);
    DragFeedback::Look look = Look();
    EXPECT_TRUE(look.shadow);
    EXPECT_EQ(look.target, 0);
    // The shadow is the held card's outline; the glow the King's face.
    EXPECT_NEAR(look.shadowMax.x - look.shadowMin.x, 80 * GamePage::PickUpScale, 2.0f);
    EXPECT_NEAR((look.glowMin.x + look.glowMax.x) / 2, Centre(Card("KS")).x, 0.5f);
    Shot("drag_over_a_taking_column.png");

    // Over piles that would not take it: the shadow stays, nothing glows.
    struct Over { engine::Vec2 delta; const char* what; };
    const Over refusing[] = {
        {Centre(Card("5C")) - Centre(queen), "the 5 of clubs"},
        {Page().EndPositionGet(1).xy() - Centre(queen), "an empty foundation"},
        {Page().ColumnBase(5).xy() - Centre(queen), "an empty column (not a King)"},
        {engine::Vec2{0, 0}, "its own column"},
    };
    for (const Over& o : refusing) {
        SCOPED_TRACE(o.what);
        MoveOn(grip + o.delta);
        look = Look();
        EXPECT_TRUE(look.shadow);
        EXPECT_EQ(look.target, -99);
    }
    Shot("drag_over_a_refusing_column.png");

    // Dropped where it glowed: the queen moves, and the feedback is gone.
    MoveOn(overKing);
    EXPECT_EQ(Look().target, 0);
    Release();
    EXPECT_EQ(Piles().find("c0=KS,QH"), 0u) << Piles();
    EXPECT_FALSE(Look().shadow);
    EXPECT_EQ(Look().target, -99);

    // The King's run over an empty column, the Ace up to a foundation.
    HoldAndMove(Grip(Card("KS")), Page().ColumnBase(5).xy() + engine::Vec2{0, 45});
    EXPECT_EQ(Look().target, 5);
    Shot("drag_a_king_over_an_empty_column.png");
    Release();
    EXPECT_EQ(Page().DealCardsTotalList[5].size(), 2u) << Piles();
    PokerCard* ace = Card("AS");
    HoldAndMove(Grip(ace), Page().EndPositionGet(2).xy() + engine::Vec2{0, 45});
    EXPECT_EQ(Look().target, 9);
    Shot("drag_an_ace_over_a_foundation.png");
    Release();
    EXPECT_EQ(Page().CollectionCardsTotalList[2].size(), 1u) << Piles();

    // A run picked up by a tap lies in the hand with its shadow, and no pile glows.
    Tap("JD");
    look = Look();
    EXPECT_TRUE(look.shadow);
    EXPECT_EQ(look.target, -99);
    Shot("held_by_a_tap.png");
    Page().CancelSelectCardList(true);
    Step();
    EXPECT_FALSE(Look().shadow);
}

} // namespace
} // namespace tabletest
