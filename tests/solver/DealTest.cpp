/*
 * Checks the text form of a deal, the order in which a deal is laid out on the table, and the
 * seeded shuffle. Texts are parsed into a deal and formatted back, so reader and writer are held
 * to each other, and a table of damaged texts pins the error messages. The layout test uses cards
 * numbered by their own index, which makes each table place show where its card came from. The
 * shuffle is tied to one recorded deal, so a change in the generator or in the card order shows up
 * there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "SeededDeal.h"
#include "solver/Card.h"
#include "solver/Deal.h"

namespace {

// All 52 cards by suit (Spade, Heart, Club, Diamond) and then from 1 to 13, so card n of a suit is
// entry suit * 13 + n - 1, counted from 0. The refusal cases rely on "1|Spade" being first and
// "13|Diamond" last.
std::string OrderedDeal() {
    std::string text;
    for (int suit = 0; suit < 4; ++suit)
        for (int n = 1; n <= 13; ++n) text += (text.empty() ? "" : "_") + solver::CardText(solver::MakeCard(suit, n));
    return text;
}

TEST(DealParse, ReadsTheListFormAndWritesItBack) {
    const std::string text = solver::FormatDeal(tools::SeededDeal(7));
    const solver::DealParse parsed = solver::ParseDeal(text);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(solver::FormatDeal(parsed.deal), text);
    // 52 entries have 51 separators between them and none at the end.
    EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 51);
}

TEST(DealParse, TakesSuitValuesAndSurroundingWhiteSpace) {
    std::string text = OrderedDeal();
    // Only the first entry changes, from "1|Spade" to "1|0"; the formatter must write the name
    // again.
    const std::string numeric = "1|0" + text.substr(text.find('_'));
    const solver::DealParse parsed = solver::ParseDeal("  " + numeric + "\r\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(solver::FormatDeal(parsed.deal), text);
    EXPECT_EQ(parsed.deal.cards[0], solver::MakeCard(0, 1));
    EXPECT_EQ(parsed.deal.cards[51], solver::MakeCard(3, 13));
}

TEST(DealParse, RefusesBadTexts) {
    const std::string good = OrderedDeal();
    const std::string last = "_13|Diamond";
    const std::string without = good.substr(0, good.size() - last.size());
    // Works on a copy of the good text. The searched piece has to be there, since replace throws
    // when find returns npos.
    auto replaceFirst = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // Each message is a piece to look for, not the whole error. In the duplicate case the last
    // entry becomes the king of clubs, already at 2 * 13 + 12 = 38. The control-byte string gives
    // its length, 7, because a plain literal would end at the zero byte.
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } cases[] = {
        {"empty", "", "empty"},
        {"51 entries", without, "51 entries"},
        {"53 entries", good + "_1|Spade", "53 entries"},
        {"trailing separator", without + "_", "expected number|suit"},
        {"duplicate card", without + "_13|Club", "duplicate of entry 38"},
        {"suit name case", replaceFirst("13|Diamond", "13|diamond"), "suit must be"},
        {"suit value 4", replaceFirst("13|Diamond", "13|4"), "suit must be"},
        {"no bar", replaceFirst("13|Diamond", "13Diamond"), "expected number|suit"},
        {"number 0", replaceFirst("1|Spade", "0|Spade"), "number must be 1..13"},
        {"number 14", replaceFirst("13|Diamond", "14|Diamond"), "number must be 1..13"},
        {"number not decimal", replaceFirst("1|Spade", "A|Spade"), "number must be 1..13"},
        {"signed number", replaceFirst("1|Spade", "+1|Spade"), "number must be 1..13"},
        {"huge number", replaceFirst("1|Spade", "99999999999999999999|Spade"), "number must be 1..13"},
        {"space inside", replaceFirst("1|Spade", "1| Spade"), "suit must be"},
        {"control bytes", replaceFirst("1|Spade", std::string("1|Sp\0de", 7)), "suit must be"},
    };
    for (const auto& c : cases) {
        const solver::DealParse parsed = solver::ParseDeal(c.text);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_NE(parsed.error.find(c.message), std::string::npos) << c.name << ": " << parsed.error;
    }
}

TEST(DealOut, FollowsTheGamesDealingOrder) {
    solver::Deal deal;
    for (int k = 0; k < 52; ++k) deal.cards[k] = static_cast<uint8_t>(k);
    const solver::DealtTable t = solver::DealOut(deal);
    // Cards are dealt from the end of the list, row by row, each row starting one column further
    // right. Row 0 takes 51 to 45 and row 1 takes 44 to 39; after 28 cards the last one dealt is
    // 24. Entries 23 to 0 remain as the stock.
    EXPECT_EQ(t.column[0][0], 51);     // the stock top lands face up on column 0
    EXPECT_EQ(t.column[6][0], 45);     // row 0 ends on column 6
    EXPECT_EQ(t.column[1][1], 44);     // row 1 starts on column 1
    EXPECT_EQ(t.column[6][6], 24);     // the last card dealt
    EXPECT_EQ(t.stockDrawOrder[0], 23); // drawn first
    EXPECT_EQ(t.stockDrawOrder[23], 0);
}

TEST(SeededDeal, IsTheGamesShuffleOfTheSeed) {
    for (uint64_t seed : {0ull, 1ull, 123456789ull}) {
        const solver::Deal deal = tools::SeededDeal(seed);
        std::set<int> cards(deal.cards.begin(), deal.cards.end());
        // The set drops duplicates, so 52 distinct values mean that the shuffle lost no card and
        // repeated none.
        EXPECT_EQ(cards.size(), 52u);
        EXPECT_EQ(solver::FormatDeal(tools::SeededDeal(seed)), solver::FormatDeal(deal));
    }
    EXPECT_NE(solver::FormatDeal(tools::SeededDeal(1)), solver::FormatDeal(tools::SeededDeal(2)));
    // The game's shuffle on a generator seeded with 1 must give the same record.
    EXPECT_EQ(solver::FormatDeal(tools::SeededDeal(1)),
              "10|Spade_9|Diamond_1|Spade_10|Heart_13|Club_7|Club_11|Club_7|Diamond_7|Heart_6|Diamond_11|Heart_"
              "9|Club_3|Spade_4|Club_13|Diamond_10|Club_5|Club_2|Club_8|Heart_4|Heart_13|Heart_5|Diamond_10|"
              "Diamond_12|Club_5|Spade_6|Club_12|Heart_11|Diamond_6|Heart_4|Spade_2|Heart_1|Club_6|Spade_1|"
              "Diamond_8|Spade_5|Heart_3|Diamond_3|Heart_7|Spade_3|Club_2|Diamond_12|Spade_8|Diamond_9|Spade_8|"
              "Club_11|Spade_2|Spade_12|Diamond_9|Heart_4|Diamond_1|Heart_13|Spade");
}

} // namespace
