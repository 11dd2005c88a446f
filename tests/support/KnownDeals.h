#pragma once
// Known deals of the journeys: records put in place before a new game, so that it deals
// them instead of a shuffle.
#include <string>
#include <vector>

#include "table/values/PokerCardsForRestart.h"

namespace testsupport {

using Record = std::vector<PokerCardsForRestart>;

// The record entry dealt to row r of column c (the deal goes row by row from entry 51).
inline int EntryOf(int r, int c) {
    int entry = 51;
    for (int row = 0; row <= 6; ++row)
        for (int col = row; col <= 6; ++col, --entry)
            if (row == r && col == c) return entry;
    return -1;
}

// Played out by taps alone, one card at a time: the stock draws the spades A..K and
// then the hearts A..J, each straight to its foundation; then each column gives its
// cards up from the top, in order: clubs A..7 (column 6), 8..K (5), diamonds A..5 (4),
// 6..9 (3), 10..Q (2), K of diamonds over Q of hearts (1), K of hearts (0).
inline Record EasyDeal() {
    Record r(52);
    for (int e = 11; e <= 23; ++e) r[e] = {Suit::Spade, 24 - e};
    for (int e = 0; e <= 10; ++e) r[e] = {Suit::Heart, 11 - e};
    auto column = [&](int c, Suit suit, int topNumber) {
        for (int row = 0; row <= c; ++row) r[EntryOf(row, c)] = {suit, topNumber + (c - row)};
    };
    column(6, Suit::Club, 1);     // row 6 (top) A, row 0 (bottom) 7
    column(5, Suit::Club, 8);
    column(4, Suit::Diamond, 1);
    column(3, Suit::Diamond, 6);
    column(2, Suit::Diamond, 10);
    r[EntryOf(1, 1)] = {Suit::Diamond, 13};
    r[EntryOf(0, 1)] = {Suit::Heart, 12};
    r[EntryOf(0, 0)] = {Suit::Heart, 13};
    return r;
}

// Nothing ever moves: every ace and queen lies face down, the column tops are the four
// twos and three kings, and none of the other cards fits on a two or a king. Drawing the
// last stock card ends the game.
inline Record DeadDeal() {
    Record r(52);
    std::vector<PokerCardsForRestart> hidden, rest;
    for (int s = 0; s < 4; ++s) {
        hidden.push_back({static_cast<Suit>(s), 1});
        hidden.push_back({static_cast<Suit>(s), 12});
    }
    const PokerCardsForRestart tops[7] = {{Suit::Spade, 2}, {Suit::Heart, 2}, {Suit::Club, 2}, {Suit::Diamond, 2},
                                          {Suit::Spade, 13}, {Suit::Heart, 13}, {Suit::Club, 13}};
    rest.push_back({Suit::Diamond, 13});
    for (int n = 3; n <= 11; ++n)
        for (int s = 0; s < 4; ++s) rest.push_back({static_cast<Suit>(s), n});
    // Face-down places first take the aces and queens, then some of the rest.
    size_t h = 0, k = 0;
    for (int c = 0; c < 7; ++c) {
        r[EntryOf(c, c)] = tops[c];
        for (int row = 0; row < c; ++row) r[EntryOf(row, c)] = h < hidden.size() ? hidden[h++] : rest[k++];
    }
    for (int e = 0; e <= 23; ++e) r[e] = rest[k++];
    return r;
}

inline std::string CardName(const PokerCardsForRestart& c) { return std::string(EnumName(c.CardSuit)) + std::to_string(c.CardNumber); }

} // namespace testsupport
