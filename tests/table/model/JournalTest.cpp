// Journal steps on the table model: applying one and taking it back, the deal, and the
// win test.
#include <gtest/gtest.h>

#include "TableText.h"

namespace tablemodeltest {
namespace {

using table::DrawMode;

// The parse result is dereferenced unchecked, so every step text handed in has to be a valid
// record.
StepAction Step(const char* text) { return *StepAction::StringToStepAction(text); }

// Layout texts list each pile bottom to top, with # marking a face-down card. In a step, codes -2
// and -1 are the stock and waste, 0 to 6 the columns and 7 to 10 the foundations f0 to f3. Cards
// are drawn one at a time from the stock's end, so drawing three from 2C,3C,4C,5C leaves 3C on top
// of the waste.
TEST(Journal, EachStepAppliesAndTakesBackToTheTableBefore) {
    const struct {
        const char* before;
        const char* step;
        DrawMode draw;
        const char* after;
    } cases[] = {
        {"s=2C,3C,4C w=AD", "-2_-1_1_False_False", DrawMode::One, "s=2C,3C w=AD,4C"},
        {"s=2C,3C,4C,5C w=AD", "-2_-1_3_False_False", DrawMode::Three, "s=2C w=AD,5C,4C,3C"},
        {"s=3C,4C", "-2_-1_2_False_False", DrawMode::Three, "w=4C,3C"},
        {"w=2C,3C,4C", "-2_-2_0_False_True", DrawMode::One, "s=4C,3C,2C"},
        {"w=7S c2=8H", "-1_2_1_False_False", DrawMode::One, "c2=8H,7S"},
        {"c0=#9S,#4D,KH,QS c3=", "0_3_2_True_False", DrawMode::One, "c0=#9S,4D c3=KH,QS"},
        {"c0=#9S,10H,9C,8D c1=9S", "0_1_2_False_False", DrawMode::One, "c0=#9S,10H c1=9S,9C,8D"},
        {"c4=#2S,AH f1=", "4_8_1_True_False", DrawMode::One, "c4=2S f1=AH"},
        {"w=AD f0=", "-1_7_1_False_False", DrawMode::One, "f0=AD"},
        {"c5=8C f2=AH,2H,3H,4H,5H,6H,7H", "9_5_1_False_False", DrawMode::One, "c5=8C,7H f2=AH,2H,3H,4H,5H,6H"},
        {"f0=AS", "7_10_1_False_False", DrawMode::One, "f3=AS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.step);
        const table::TableModel before = TableOf(c.before);
        table::TableModel t = before;
        ASSERT_TRUE(t.Apply(Step(c.step), c.draw));
        EXPECT_EQ(TextOf(t), c.after);
        bool turnedDown = false;
        ASSERT_TRUE(t.TakeBack(Step(c.step), c.draw, &turnedDown));
        // Compared with the text of the parsed table, not with c.before: empty piles are left out
        // when a table is written, so "c3=" would not come back.
        EXPECT_EQ(TextOf(t), TextOf(before));
        // The flag reports whether the take-back laid the uncovered card face down again, which
        // has to agree with the record.
        EXPECT_EQ(turnedDown, Step(c.step).PreCardIsBack);
    }
}

TEST(Journal, AStepThatDoesNotMatchTheTableIsNotTakenBack) {
    const struct {
        const char* record;
        const char* layout;
    } cases[] = {
        {"0_1_3_False_False", "c0=6S c1=5D"},  // column 1 holds one card
        {"-1_8_1_False_False", "c0=6S f0=AS"}, // an empty foundation
        {"7_1_1_False_False", "c1=5D f0=AS"},  // 5D does not fit on foundation 0
        {"9_10_1_False_False", "f0=AS f3=2S"}, // nor 2S on an empty one
        {"-2_-1_1_False_False", "s=9C c0=6S"}, // an empty waste
        {"-2_-2_0_False_True", "s=9C w=KH"},   // a stock to give back, but a waste too
        {"-1_-2_1_False_False", "s=9C w=KH"},  // no such step
        {"-2_4_1_False_False", "s=9C c4=KH"},
        {"3_3_1_False_False", "c3=KH"},
        {"0_1_0_False_False", "c1=5D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        table::TableModel t = TableOf(c.layout);
        EXPECT_FALSE(t.TakeBack(Step(c.record), DrawMode::One));
        // A refusal has to leave every pile as it was, with no half-made move.
        EXPECT_EQ(TextOf(t), TextOf(TableOf(c.layout)));
    }
}

// The draw mode, not the count in the record, decides how many cards go back: the record says 3,
// yet only 5C returns to the stock.
TEST(Journal, TakingBackADrawOfThreeInDrawOneModeReturnsOneCard) {
    table::TableModel t = TableOf("s=2C w=3C,4C,5C");
    ASSERT_TRUE(t.TakeBack(Step("-2_-1_3_False_False"), DrawMode::One));
    EXPECT_EQ(TextOf(t), "s=2C,5C w=3C,4C");
}

TEST(Journal, ARecycleNeedsAnEmptyStockAndSomeWaste) {
    table::TableModel t = TableOf("s=2C w=3C");
    EXPECT_FALSE(t.Apply(Step("-2_-2_0_False_True"), DrawMode::One));
    // With both piles empty there is nothing to turn over, so this is refused as well.
    t = TableOf("");
    EXPECT_FALSE(t.Apply(Step("-2_-2_0_False_True"), DrawMode::One));
}

TEST(Journal, TheDealLaysTwentyEightCardsWithTheLastOfEachColumnFaceUp) {
    std::vector<PokerCardsForRestart> record;
    // Card n of suit s lands at entry 13 * s + n - 1, so entry 23 is the Jack of hearts (13 + 10)
    // and entry 51 the King of diamonds (39 + 12).
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) record.emplace_back(static_cast<Suit>(s), n);
    table::TableModel t = table::TableModel::FromRecord(record);
    EXPECT_TRUE(t.IsFullDeck());
    ASSERT_TRUE(t.Deal());
    // The columns take 1 + 2 + ... + 7 = 28 cards, entries 51 down to 24, which leaves entries 0
    // to 23.
    EXPECT_EQ(t.stock.size(), 24u);
    EXPECT_EQ(t.stock.back(), (table::Card{Suit::Heart, 11, false}));  // entry 23 is drawn first
    for (int c = 0; c < 7; ++c) {
        ASSERT_EQ(t.columns[c].size(), static_cast<size_t>(c + 1));
        for (int r = 0; r <= c; ++r) EXPECT_EQ(t.columns[c][r].faceUp, r == c);
    }
    // Entry 51 (the King of diamonds) is dealt first, onto column 0.
    EXPECT_EQ(t.columns[0][0], (table::Card{Suit::Diamond, 13, true}));
    EXPECT_TRUE(t.IsFullDeck());
    // A table already dealt refuses a second deal.
    EXPECT_FALSE(t.Deal());
}

TEST(Journal, TheGameIsWonWithThirteenCardsOnEachFoundation) {
    table::TableModel t;
    for (int f = 0; f < 4; ++f)
        for (int n = 1; n <= 13; ++n) t.foundations[f].push_back({static_cast<Suit>(f), n, true});
    EXPECT_TRUE(t.IsWon());
    // The King is copied before it is popped, so all 52 cards stay on the table and only the
    // foundation's count of 12 stops the win.
    t.columns[0].push_back(t.foundations[3].back());
    t.foundations[3].pop_back();
    EXPECT_FALSE(t.IsWon());
}

} // namespace
} // namespace tablemodeltest
