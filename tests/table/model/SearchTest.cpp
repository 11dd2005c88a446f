// The move search, the auto-complete look-ahead and the loss decisions on values.
#include <gtest/gtest.h>

#include "TableText.h"
#include "table/model/MoveSearch.h"

namespace tablemodeltest {
namespace {

using Kind = table::HintMove::Kind;
using table::DrawMode;
using table::HintMove;

TEST(MoveSearch, FindsTheFirstMoveInSearchOrder) {
    const struct {
        const char* layout;
        DrawMode draw;
        int passes;
        HintMove found;
    } cases[] = {
        // A column top onto a foundation comes before a run onto a column.
        {"c0=2H c1=KS c2=QH f1=AH", DrawMode::One, -1, {Kind::ColumnToFoundation, 0, 8}},
        {"c3=AC c1=KS c2=QH", DrawMode::One, -1, {Kind::ColumnAceToEmptyFoundation, 3, 7}},
        // The whole face-up run, from the card lying on a face-down one.
        {"c1=KS c2=#5D,QH,JC", DrawMode::One, -1, {Kind::ColumnToColumn, 2, 1}},
        // A run whose lower part could go elsewhere but whose bottom cannot is not offered.
        {"c1=QS c2=#5D,QH,JC w=9D", DrawMode::One, -1, {}},
        {"c0= c4=#2D,KH,QS", DrawMode::One, -1, {Kind::KingToEmptyColumn, 4, 0}},
        // A King at the bottom of its column is never offered for an empty one.
        {"c0= c4=KH,QS", DrawMode::One, -1, {}},
        {"w=2C f2=AC", DrawMode::One, -1, {Kind::WasteToFoundation, -1, 9}},
        {"w=AC c0=5H", DrawMode::One, -1, {Kind::WasteAceToEmptyFoundation, -1, 7}},
        {"w=4S c0=5H", DrawMode::One, -1, {Kind::WasteToColumn, -1, 0}},
        {"w=4H c0=5H c1=", DrawMode::One, -1, {}},  // same colour is passed over; 4H is no King
        {"w=KD c0=5H c1=", DrawMode::One, -1, {Kind::WasteKingToEmptyColumn, -1, 1}},
        {"s=9D c0=5H", DrawMode::One, -1, {Kind::Draw, -2, -1}},  // empty waste, a stock
        // Cards that drawing would bring: a stock card that fits.
        {"s=4S,9D w=9H c0=5H", DrawMode::One, -1, {Kind::Draw, -2, -1}},
        {"s=9C,9D w=9H c0=5H", DrawMode::One, -1, {}},
        // A waste card below the top would come again after a recycle, if one is left.
        {"w=4S,9H c0=5H", DrawMode::One, -1, {Kind::Draw, -2, -1}},
        {"w=4S,9H c0=5H", DrawMode::One, 1, {}},
        // Draw three, seven waste cards, no stock: positions 2 and 5 are tested.
        {"w=9D,9D,4S,9D,9D,9D,9D c0=5H", DrawMode::Three, -1, {Kind::Draw, -2, -1}},
        {"w=9D,9D,9D,9D,9D,4S,9D c0=5H", DrawMode::Three, -1, {Kind::Draw, -2, -1}},
        {"w=4S,9D,9D,9D,9D,9D,9D c0=5H", DrawMode::Three, -1, {}},
        {"w=9D,4S,9D,9D,9D,9D,9D c0=5H", DrawMode::Three, -1, {}},
        // Draw three: the stock cards at m-3, m-6, ... and the bottom one.
        {"s=9D,4S,9D,9D w=9H c0=5H", DrawMode::Three, 1, {Kind::Draw, -2, -1}},
        {"s=4S,9D,9D,9D w=9H c0=5H", DrawMode::Three, 1, {Kind::Draw, -2, -1}},
        {"s=9D,9D,4S,9D w=9H c0=5H", DrawMode::Three, 1, {}},
        // ... and after a recycle: the waste, then the stock from its top.
        {"s=9D,9D,4S,9D w=9H c0=5H", DrawMode::Three, -1, {Kind::Draw, -2, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        const HintMove found = table::SearchMove(TableOf(c.layout), c.draw, c.passes);
        EXPECT_EQ(static_cast<int>(found.kind), static_cast<int>(c.found.kind));
        if (found.kind != Kind::None) {
            EXPECT_EQ(found.source, c.found.source);
            EXPECT_EQ(found.target, c.found.target);
        }
    }
}

TEST(MoveSearch, TheLookAheadPlaysOutTheWasteAndTheColumns) {
    const std::string spades = "AS,2S,3S,4S,5S,6S,7S,8S,9S,10S,JS,QS,KS";
    const struct {
        std::string layout;
        bool possible;
    } cases[] = {
        {"f0=" + spades + " f1=AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH f2=AC,2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC,KC "
         "f3=AD,2D,3D,4D,5D,6D,7D,8D,9D,10D,JD,QD,KD",
         true},
        // Face-down cards count by their faces, one card per column a round.
        {"f0=" + spades + " f1=AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH f2=AC,2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC "
         "c0=#KD,#QD,#JD,#10D,#9D,#8D,#7D,#6D,#5D,#4D,#3D,#2D,AD c1=KH c2=KC",
         true},
        // The 9 of hearts above the 8 of hearts in the waste blocks completion.
        {"f0=" + spades + " f1=AH,2H,3H,4H,5H,6H,7H f2=AC,2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC,KC "
         "f3=AD,2D,3D,4D,5D,6D,7D,8D,9D,10D,JD,QD,KD w=KH,QH,JH,10H,8H,9H",
         false},
        // A move between columns would be needed: no.
        {"f0=" + spades + " f1=AH,2H,3H,4H,5H,6H,7H,8H,9H,10H,JH,QH,KH f2=AC,2C,3C,4C,5C,6C,7C,8C,9C,10C,JC,QC,KC "
         "f3=AD,2D,3D,4D,5D,6D,7D,8D,9D,10D,JD c0=QD,KD",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        EXPECT_EQ(table::CanAutoComplete(TableOf(c.layout)), c.possible);
    }
}

TEST(MoveSearch, TheLossDecisions) {
    const auto withStock = TableOf("s=9C w=9H");
    const auto noStock = TableOf("w=9H,4S c0=5H");
    const HintMove draw{Kind::Draw, -2, -1};
    EXPECT_TRUE(table::LostAfterLastDraw({}));
    EXPECT_FALSE(table::LostAfterLastDraw(draw));
    EXPECT_TRUE(table::LostOnHint({}, withStock, table::ScoreMode::Standard, true));
    EXPECT_FALSE(table::LostOnHint(draw, withStock, table::ScoreMode::Vegas, false));
    // In Vegas a recycle with no pass left (its button hidden) is no move.
    EXPECT_TRUE(table::LostOnHint(draw, noStock, table::ScoreMode::Vegas, false));
    EXPECT_FALSE(table::LostOnHint(draw, noStock, table::ScoreMode::Vegas, true));
    EXPECT_FALSE(table::LostOnHint(draw, noStock, table::ScoreMode::Standard, false));
}

} // namespace
} // namespace tablemodeltest
