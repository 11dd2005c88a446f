/*
 * Checks the text form of a card order, from single entries through the underscore-joined list to
 * the test for a complete deck. One ordered deck of 52 cards feeds the list and deck tests, so
 * both start from known content. The parsers report bad text through an empty result, which is
 * distinct from a valid list with no entries.
 */
#include "table/values/PokerCardsForRestart.h"

#include <gtest/gtest.h>

namespace {
// Suits run in the outer loop and numbers in the inner one, so the order begins 1|Spade, 2|Spade.
std::vector<PokerCardsForRestart> OrderedDeck() {
    std::vector<PokerCardsForRestart> deck;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= 13; ++n) deck.emplace_back(static_cast<Suit>(s), n);
    return deck;
}
}

TEST(PokerCardsForRestart, EntryTextIsNumberBarSuitName) {
    EXPECT_EQ(PokerCardsForRestart(Suit::Spade, 1).ToString(), "1|Spade");
    EXPECT_EQ(PokerCardsForRestart(Suit::Diamond, 13).ToString(), "13|Diamond");
    // Reading is looser than writing: a suit may be given by its number (2 is Club), a third field
    // is ignored and a trailing newline is tolerated.
    const struct { const char* text; Suit suit; int number; } cases[] = {
        {"12|Heart", Suit::Heart, 12}, {"7|2", Suit::Club, 7}, {"1|Diamond|x", Suit::Diamond, 1}, {"13|Spade\n", Suit::Spade, 13}};
    for (const auto& c : cases) {
        const auto e = PokerCardsForRestart::StringToPokerCardsForRestart(c.text);
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(*e, PokerCardsForRestart(c.suit, c.number)) << c.text;
    }
    // Names must match in case and spelling, and suit numbers end at 3, so 12|4 is refused.
    for (const char* bad : {"", "12", "12|", "|Heart", "12|heart", "12|Hearts", "12|4", "12|-1", "x|Heart", "1.0|Club"})
        EXPECT_FALSE(PokerCardsForRestart::StringToPokerCardsForRestart(bad)) << bad;
}

TEST(PokerCardsForRestart, ListFormJoinsWithUnderscoresAndReadsBack) {
    const auto deck = OrderedDeck();
    const std::string text = PokerCardsForRestart::JoinList(deck);
    EXPECT_EQ(std::count(text.begin(), text.end(), '_'), 51);
    EXPECT_NE(text.back(), '_');
    EXPECT_EQ(text.substr(0, 16), "1|Spade_2|Spade_");
    EXPECT_EQ(PokerCardsForRestart::SplitList(text), deck);

    EXPECT_EQ(PokerCardsForRestart::JoinList({}), "");
    EXPECT_EQ(PokerCardsForRestart::SplitList("")->size(), 0u);
    EXPECT_EQ(PokerCardsForRestart::SplitList("12|Heart_1|Spade_7|Club")->size(), 3u);
    // One bad or empty entry refuses the whole list.
    for (const char* bad : {"12|Heart_", "_12|Heart", "12|Heart__1|Spade", "12|Heart_1|Spider"})
        EXPECT_FALSE(PokerCardsForRestart::SplitList(bad)) << bad;
}

TEST(PokerCardsForRestart, FullDeckMeansFiftyTwoDistinctCards) {
    auto deck = OrderedDeck();
    EXPECT_TRUE(PokerCardsForRestart::IsFullDeck(deck));
    std::reverse(deck.begin(), deck.end());
    EXPECT_TRUE(PokerCardsForRestart::IsFullDeck(deck));

    auto duplicate = deck;
    // Still 52 entries, so only a check for distinct cards can catch this.
    duplicate[10] = duplicate[11];
    EXPECT_FALSE(PokerCardsForRestart::IsFullDeck(duplicate));
    auto outOfRange = deck;
    outOfRange[0].CardNumber = 14;
    EXPECT_FALSE(PokerCardsForRestart::IsFullDeck(outOfRange));
    EXPECT_FALSE(PokerCardsForRestart::IsFullDeck(std::vector(deck.begin(), deck.end() - 1)));
    auto longer = deck;
    longer.push_back(deck[0]);
    EXPECT_FALSE(PokerCardsForRestart::IsFullDeck(longer));
}
