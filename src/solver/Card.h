#pragma once
// Card ids used throughout the solver: suit * 13 + number - 1, with the suits in
// the game's order (Spade 0, Heart 1, Club 2, Diamond 3). Hearts and diamonds are red.
#include <cstdint>
#include <string>
#include <string_view>

namespace solver {

constexpr int kCardCount = 52;
constexpr int kColumns = 7;
constexpr int kFoundations = 4;
constexpr int kStockAfterDeal = 24;

// Pile codes shared with the game: stock, waste, columns 0..6, foundations 7..10.
constexpr int kPileStock = -2;
constexpr int kPileWaste = -1;
constexpr int kPileFoundation0 = 7;

constexpr int MakeCard(int suit, int number) { return suit * 13 + number - 1; }

// Looked up rather than divided: the search asks for these all the time.
struct CardParts {
    uint8_t suit[64];
    uint8_t number[64];
};
inline constexpr CardParts kCardParts = [] {
    CardParts t{};
    for (int card = 0; card < 64; ++card) {
        t.suit[card] = static_cast<uint8_t>(card / 13);
        t.number[card] = static_cast<uint8_t>(card % 13 + 1);
    }
    return t;
}();
constexpr int SuitOf(int card) { return kCardParts.suit[card]; }
constexpr int NumberOf(int card) { return kCardParts.number[card]; }
constexpr bool IsRed(int card) { return (SuitOf(card) & 1) != 0; }
// The other suit of the same colour: spades and clubs, hearts and diamonds.
constexpr int SameColourSuit(int suit) { return suit ^ 2; }
// The four Kings as a mask of card ids.
constexpr uint64_t kKings = uint64_t{1} << 12 | uint64_t{1} << 25 | uint64_t{1} << 38 | uint64_t{1} << 51;

const char* SuitName(int suit);
// "12|Heart": the deal record's entry text.
std::string CardText(int card);
// A piece of refused input for an error line: quoted, cut short, printable only.
std::string QuotedInput(std::string_view text);

} // namespace solver
