// The rules on values: colour compatibility, drops on columns and foundations, pick-up,
// the score table and the pass limits.
#include <gtest/gtest.h>

#include "TableText.h"
#include "table/model/MoveSearch.h"
#include "table/model/Rules.h"
#include "table/model/Scoring.h"

namespace tablemodeltest {
namespace {

using table::ColumnDrop;
using table::Pile;

TEST(Rules, CheckCardsSuitTellsWhetherTheRunsMatchingCardHasTheOtherColour) {
    const struct {
        const char* top;
        const char* first;
        bool result;
    } cases[] = {
        {"8H", "7S", true},   // one lower, other colour
        {"8H", "7D", false},  // one lower, same colour
        {"8H", "6H", true},   // same parity, same colour: the 7 above it is black
        {"8H", "6C", false},  // same parity, other colour: the 7 above it is red
        {"KD", "5H", true},   // the Queen above the 5 is black
        {"KD", "5S", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " / " + c.first);
        EXPECT_EQ(table::CheckCardsSuit(CardOf(c.top), CardOf(c.first)), c.result);
    }
}

TEST(Rules, DropsOnAColumnByTargetKind) {
    const struct {
        const char* held;  // deepest first
        int source;        // pile code
        int column;
        const char* top;   // "" for an empty column
        ColumnDrop::Kind kind;
        size_t first;
    } cases[] = {
        {"7S", 3, 1, "8H", ColumnDrop::Kind::Moves, 0},
        {"9C,8D,7S", 3, 1, "8H", ColumnDrop::Kind::Moves, 2},   // only the part that fits
        {"10H,9C,8D,7S", 3, 1, "8H", ColumnDrop::Kind::Moves, 3},
        {"7D", 3, 1, "8H", ColumnDrop::Kind::Refused, 0},       // same colour
        {"5S", -1, 1, "8H", ColumnDrop::Kind::Refused, 0},      // no card one lower
        {"QH", -1, 1, "", ColumnDrop::Kind::NotAKing, 0},       // an empty column wants a King
        {"KH,QS", 4, 4, "", ColumnDrop::Kind::KingBack, 0},     // laid back where it was
        {"KH,QS", 4, 2, "", ColumnDrop::Kind::Moves, 0},
        {"KD", 8, 0, "", ColumnDrop::Kind::Moves, 0},           // from a foundation
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.held) + " onto " + c.top);
        std::vector<table::Card> held;
        const std::string list = c.held;
        for (size_t a = 0; a < list.size();) {
            size_t b = list.find(',', a);
            if (b == std::string::npos) b = list.size();
            held.push_back(CardOf(list.substr(a, b - a)));
            a = b + 1;
        }
        const table::Card top = *c.top ? CardOf(c.top) : table::Card{};
        const ColumnDrop drop = table::DropOnColumn(held, *Pile::FromCode(c.source), c.column, *c.top ? &top : nullptr);
        EXPECT_EQ(drop.kind, c.kind);
        if (drop.kind == ColumnDrop::Kind::Moves) {
            EXPECT_EQ(drop.first, c.first);
        }
    }
}

TEST(Rules, DropsOnAFoundation) {
    const table::Card ace = CardOf("AH");
    const table::Card two = CardOf("2H");
    EXPECT_TRUE(table::DropOnFoundation(ace, Pile::Waste(), 0, nullptr));
    EXPECT_FALSE(table::DropOnFoundation(two, Pile::Waste(), 0, nullptr));
    EXPECT_TRUE(table::DropOnFoundation(two, Pile::Column(2), 1, &ace));
    const table::Card twoSpades = CardOf("2S");
    EXPECT_FALSE(table::DropOnFoundation(twoSpades, Pile::Column(2), 1, &ace));
    // An Ace may go from one foundation to another, not back onto its own.
    EXPECT_TRUE(table::DropOnFoundation(ace, Pile::Foundation(0), 2, nullptr));
    EXPECT_FALSE(table::DropOnFoundation(ace, Pile::Foundation(2), 2, nullptr));
}

TEST(Rules, APressPicksTheFaceUpRunOrATopCard) {
    const auto t = TableOf("s=4C,5C w=2D,3D c0=#9S,#8H,7C,6D c1=#KS f0=AH,2H");
    EXPECT_EQ(table::PickUpCount(Pile::Column(0), t.columns[0]), 2u);
    EXPECT_EQ(table::PickUpCount(Pile::Column(1), t.columns[1]), 0u);
    EXPECT_EQ(table::PickUpCount(Pile::Column(2), t.columns[2]), 0u);
    EXPECT_EQ(table::PickUpCount(Pile::Waste(), t.waste), 1u);
    EXPECT_EQ(table::PickUpCount(Pile::Foundation(0), t.foundations[0]), 1u);
    EXPECT_EQ(table::PickUpCount(Pile::Stock(), t.stock), 0u);
}

TEST(Rules, PileCodesConvertBothWays) {
    for (int code = -2; code <= 10; ++code) {
        const auto pile = Pile::FromCode(code);
        ASSERT_TRUE(pile.has_value()) << code;
        EXPECT_EQ(pile->Code(), code);
    }
    EXPECT_FALSE(Pile::FromCode(-3).has_value());
    EXPECT_FALSE(Pile::FromCode(11).has_value());
    EXPECT_FALSE(Pile::FromCode(-99).has_value());
    EXPECT_TRUE(Pile::FromCode(6)->IsColumn());
    EXPECT_TRUE(Pile::FromCode(7)->IsFoundation());
}

TEST(Scoring, EveryStepScoresByTheTableOfItsMode) {
    using table::ScoreMode;
    const struct {
        const char* step;
        int none, standard, vegas;
    } cases[] = {
        {"-2_-1_3_False_False", 0, 0, 0},   // a draw
        {"-2_-2_0_False_True", 0, 0, 0},    // a recycle
        {"-1_3_1_False_False", 0, 5, 0},    // waste onto a column
        {"2_5_3_False_False", 0, 0, 0},     // a run between columns
        {"2_5_3_True_False", 0, 5, 0},      // ... that turned a card up
        {"8_1_1_False_False", 0, -10, -5},  // a foundation card back onto a column
        {"-1_9_1_False_False", 0, 10, 5},   // onto a foundation
        {"4_7_1_True_False", 0, 15, 5},     // ... from a column, turning a card up
        {"7_9_1_False_False", 0, 0, 0},     // an Ace carried between foundations
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const StepAction step = *StepAction::StringToStepAction(c.step);
        EXPECT_EQ(table::StepPoints(ScoreMode::None, step), c.none);
        EXPECT_EQ(table::StepPoints(ScoreMode::Standard, step), c.standard);
        EXPECT_EQ(table::StepPoints(ScoreMode::Vegas, step), c.vegas);
    }
}

TEST(Modes, StoredValuesBecomeModesAndStartValues) {
    EXPECT_EQ(table::DrawModeFromStored(3), table::DrawMode::Three);
    EXPECT_EQ(table::DrawModeFromStored(1), table::DrawMode::One);
    EXPECT_EQ(table::DrawModeFromStored(7), table::DrawMode::One);
    EXPECT_EQ(table::ScoreModeFromStored(3), table::ScoreMode::Vegas);
    EXPECT_EQ(table::ScoreModeFromStored(0), table::ScoreMode::None);
    EXPECT_EQ(table::StartScore(3), -52);
    EXPECT_EQ(table::StartScore(2), 0);
    EXPECT_FALSE(table::StartScore(0).has_value());
    EXPECT_EQ(table::StartPasses(3, 3), 3);
    EXPECT_EQ(table::StartPasses(1, 3), 1);
    EXPECT_EQ(table::StartPasses(3, 2), -1);
    EXPECT_EQ(table::StartPasses(0, 0), -1);
}

TEST(Modes, OnlyTheStoredModesNameAMode) {
    EXPECT_EQ(table::StoredDraw(1), table::DrawMode::One);
    EXPECT_EQ(table::StoredDraw(3), table::DrawMode::Three);
    EXPECT_FALSE(table::StoredDraw(2).has_value());
    EXPECT_FALSE(table::StoredDraw(0).has_value());
    EXPECT_EQ(table::StoredScore(1), table::ScoreMode::None);
    EXPECT_EQ(table::StoredScore(3), table::ScoreMode::Vegas);
    EXPECT_FALSE(table::StoredScore(4).has_value());
    EXPECT_FALSE(table::StoredScore(-1).has_value());
    EXPECT_EQ(table::Stored(table::StoredDraw(3).value()), 3);
    EXPECT_EQ(table::Stored(table::ScoreMode::Standard), 2);
}

TEST(Passes, RecyclesAreOfferedUntilTheLastPass) {
    EXPECT_TRUE(table::RecycleOffered(-1));
    EXPECT_TRUE(table::RecycleOffered(3));
    EXPECT_TRUE(table::RecycleOffered(2));
    EXPECT_FALSE(table::RecycleOffered(1));
    EXPECT_EQ(table::PassesAfterRecycle(3), 2);
    EXPECT_EQ(table::PassesAfterRecycle(2), 1);
    EXPECT_EQ(table::PassesAfterRecycle(1), 1);
    EXPECT_EQ(table::PassesAfterRecycle(-1), -1);
    EXPECT_EQ(table::PassesAfterRecycleUndo(1, table::ScoreMode::Vegas), 2);
    EXPECT_EQ(table::PassesAfterRecycleUndo(-1, table::ScoreMode::Vegas), -1);
    EXPECT_EQ(table::PassesAfterRecycleUndo(1, table::ScoreMode::Standard), 1);
}

} // namespace
} // namespace tablemodeltest
