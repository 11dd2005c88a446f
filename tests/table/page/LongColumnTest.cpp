// A long column at the bottom of the table: its face-up cards draw closer until its last
// card is whole on screen, at every window shape, and spread again as it shortens;
// presses and drops go to the cards where they are shown. Pictures for review go to
// <build>/table-screenshots/.
#include "table/TableFixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Screen.h"
#include "table/ColumnFan.h"

namespace tabletest {
namespace {

// Column 7: seven cards face down under a King-to-2 run, 19 cards; an Ace of clubs
// that fits on the 2, and the Ace of diamonds that takes the 2.
constexpr const char* kLongColumn =
    "c0=AC c6=#AS,#2S,#3S,#4S,#6S,#7S,#8S,KS,QH,JC,10D,9S,8H,7C,6D,5S,4H,3C,2D f0=AD";

class LongColumn : public TableTest {
protected:
    void TearDown() override {
        backend.SetScreenSize(1280, 768);
        TableTest::TearDown();
    }
    void Size(int w, int h) {
        backend.SetScreenSize(w, h);
        Run(0.3f);
    }
    std::string Shot(const std::string& name) {
        const auto dir = std::filesystem::path(CARDMERE_BINARY_DIR) / "table-screenshots";
        std::filesystem::create_directories(dir);
        const std::string file = (dir / name).string();
        std::string error;
        EXPECT_TRUE(backend.Screenshot(file, &error)) << error;
        return file;
    }
    // The box of a card's face on screen (design units).
    static void Box(const PokerCard* card, engine::Vec2& lo, engine::Vec2& hi) {
        const engine::Node* face = card->CardBgSprite->node();
        engine::Vec2 min, size;
        card->CardBgSprite->LocalRect(min, size);
        const engine::Affine m = face->WorldMatrix();
        lo = m.Apply(min);
        hi = m.Apply(min + size);
    }
    // The table's bottom edge: the screen's, or the felt's where the screen is taller.
    static float Bottom() {
        const engine::Node* felt = Find("Canvas/GamePage/bg");
        EXPECT_NE(felt, nullptr);
        engine::Vec2 min, size;
        felt->GetComponent<engine::Image>()->LocalRect(min, size);
        return std::max(-engine::Screen::DesignSize().y / 2, felt->WorldMatrix().Apply(min).y);
    }
    const std::vector<PokerCard*>& Column(int c) { return Page().DealCardsTotalList[c]; }
    // The steps between the face-up cards of a column, top of one to top of the next.
    std::vector<float> FaceUpSteps(int c) {
        std::vector<float> out;
        const auto& column = Column(c);
        for (size_t i = 0; i + 1 < column.size(); ++i)
            if (!column[i]->IsBack()) out.push_back(Centre(column[i]).y - Centre(column[i + 1]).y);
        return out;
    }
    // Whole on screen, each face-up card as far from the next as the others, never closer
    // than a rank needs, and 22 apart wherever the column fits so.
    void ExpectWholeAndEven(int c, const std::string& where) {
        SCOPED_TRACE(where);
        engine::Vec2 lo, hi;
        Box(Column(c).back(), lo, hi);
        EXPECT_GE(lo.y, Bottom() - 0.01f) << "the last card runs off the bottom edge";
        const std::vector<float> steps = FaceUpSteps(c);
        ASSERT_FALSE(steps.empty());
        for (float s : steps) {
            EXPECT_NEAR(s, steps.front(), 0.01f);
            EXPECT_GE(s, ColumnFan::MinFaceUp - 0.01f);
            EXPECT_LE(s, ColumnFan::FaceUp + 0.01f);
        }
        // Just enough: at one more unit apart the last card would not fit.
        if (steps.front() < ColumnFan::FaceUp - 0.01f) {
            EXPECT_LT(lo.y - static_cast<float>(steps.size()), Bottom());
        }
    }
};

TEST_F(LongColumn, TheLastCardIsWholeAtEveryWindowShape) {
    Boot();
    struct Case { int w, h; const char* name; bool tight; };
    const Case cases[] = {
        {800, 480, "long_column_800x480.png", true},
        {1280, 768, "long_column_1280x768.png", true},     // the same shape, larger
        {1920, 1080, "long_column_1920x1080.png", true},   // wider: the same height of table
        {2400, 1080, "long_column_2400x1080.png", true},
        {1024, 768, "long_column_1024x768.png", false},    // taller: room for 22 apart
        {1080, 1920, "long_column_1080x1920.png", false},
    };
    Size(800, 480);
    Lay(kLongColumn);
    Run(0.3f);
    for (const Case& c : cases) {
        Size(c.w, c.h);
        ExpectWholeAndEven(6, c.name);
        EXPECT_EQ(FaceUpSteps(6).front() < ColumnFan::FaceUp - 0.01f, c.tight) << c.name;
        Shot(c.name);
    }
    // On the tall screen the felt grows to the screen's edge: a column one card longer
    // still lies 22 apart, whole on the screen.
    Drag(Grip(Card("AC")), {Page().ColumnBase(6).x, -120});
    Run(0.3f);
    ASSERT_EQ(Column(6).size(), 20u);
    ExpectWholeAndEven(6, "20 cards at 1080x1920");
    EXPECT_NEAR(FaceUpSteps(6).front(), ColumnFan::FaceUp, 0.01f);
    Shot("long_column_20_cards_1080x1920.png");
}

// The longest column play can make, six face down under a King-to-Ace run: the ranks
// keep their least room and the face-down cards close up for the rest.
TEST_F(LongColumn, TheLongestColumnOfPlayFitsToo) {
    Boot();
    Size(800, 480);
    Lay("c6=#AS,#2S,#3S,#4S,#6S,#7S,KS,QH,JC,10D,9S,8H,7C,6D,5S,4H,3C,2D,AH");
    Run(0.3f);
    ExpectWholeAndEven(6, "19 cards, 13 face up");
    EXPECT_NEAR(FaceUpSteps(6).front(), ColumnFan::MinFaceUp, 0.01f);
    const auto& column = Column(6);
    const float down = Centre(column[0]).y - Centre(column[1]).y;
    EXPECT_LT(down, ColumnFan::FaceDown);
    EXPECT_GE(down, ColumnFan::MinFaceDown);
    Shot("longest_column_800x480.png");
}

TEST_F(LongColumn, PressesAndDropsGoToTheCardsShown) {
    Boot();
    Size(800, 480);
    Lay(kLongColumn);
    Run(0.3f);
    const float step = FaceUpSteps(6).front();
    ASSERT_LT(step, ColumnFan::FaceUp);

    // A press on the strip of the 7 of clubs that shows (below the 8 of hearts' strip)
    // is a press on the 7; the whole run comes up, and a drop back leaves it as it was.
    PokerCard* seven = Card("7C");
    engine::Vec2 lo, hi;
    Box(seven, lo, hi);
    const engine::Vec2 strip{Centre(seven).x, hi.y - step / 2};
    backend.PointerDown(strip);
    Step();
    EXPECT_EQ(Page().SelectedCardTransform, seven->mTransform);
    EXPECT_EQ(Page().SelectedCardsList.size(), 12u);
    EXPECT_NE(Page().dragFeedback, nullptr);
    backend.PointerUp(strip);
    Run(0.3f);
    Page().CancelSelectCardList(true);
    Run(0.3f);
    EXPECT_NEAR(FaceUpSteps(6).front(), step, 0.01f);
    ExpectWholeAndEven(6, "after the press");

    // The Ace of clubs dragged onto the 2: it lands whole on screen, and the column
    // draws a little closer for it.
    Drag(Grip(Card("AC")), {Page().ColumnBase(6).x, -120});
    Run(0.3f);
    ASSERT_EQ(Column(6).size(), 20u);
    EXPECT_EQ(Short(*Column(6).back()), "AC");
    ExpectWholeAndEven(6, "with the Ace on it");
    EXPECT_LT(FaceUpSteps(6).front(), step);
    Shot("long_column_20_cards_800x480.png");

    // Shorter again, the column spreads: the Ace up to a foundation, then the 2 too.
    Drag(Grip(Card("AC")), FoundationPoint(1));
    Run(0.3f);
    EXPECT_EQ(Page().CollectionCardsTotalList[1].size(), 1u) << Piles();
    EXPECT_NEAR(FaceUpSteps(6).front(), step, 0.01f);
    Drag(Grip(Card("2D")), FoundationPoint(0));
    Run(0.3f);
    ASSERT_EQ(Column(6).size(), 18u);
    EXPECT_GT(FaceUpSteps(6).front(), step + 0.5f);
    ExpectWholeAndEven(6, "without the 2");

    // Undone, the 2 flies straight to its place in the closer column.
    Page().OnPopStepRelease();
    const engine::Vec3 back = Card("2D")->TargetPosition();
    EXPECT_NEAR(back.y, Page().ColumnBase(6).y - 7 * ColumnFan::FaceDown - 11 * step, 0.01f);
    Run(0.3f);
    ExpectWholeAndEven(6, "the 2 back");
    EXPECT_NEAR(FaceUpSteps(6).front(), step, 0.01f);
    Drag(Grip(Card("2D")), FoundationPoint(0));
    Run(0.3f);

    // A tap on the 3's strip picks the run up by the 3, and a tap on column 1's slot
    // takes the King's run there: 22 apart again on an empty column with room.
    Tap("3C");
    Page().OnCardAreaRelease(1);
    Run(0.3f);
    EXPECT_EQ(Column(1).size(), 11u);
    ExpectWholeAndEven(1, "the run on column 2");
    EXPECT_NEAR(FaceUpSteps(1).front(), ColumnFan::FaceUp, 0.01f);
}

} // namespace
} // namespace tabletest
