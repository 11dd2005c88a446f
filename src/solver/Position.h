#pragma once
// A table as the game holds it at any moment of play, as plain values: what the
// solver starts from when asked about a game under way, not only a fresh deal.
// Piles are listed bottom first, the last card on top, as the game's lists are.
//
// Text form (one field a line, or fields separated by ';'; cards as "AS", "10H",
// "TD", "KC": number A 2..10 J Q K, or T for 10, and suit S H C D):
//
//   draw 3
//   passes 2            passes left, the current one included; "unlimited"
//   c0 4S 9D | KH QC    face-down cards, "|", then the face-up run
//   c1 |                an empty column
//   ...                 c0..c6, each once
//   stock 5D 2C         bottom first: the last card is drawn next
//   waste 8H JS         bottom first: the last card is the top
//   f0 AS 2S 3S         foundations f0..f3 left to right, Ace first
//
// Every field must be there once. The draw-three waste boundary is the split
// between waste and stock: a recycle turns the waste over, so the stock is the
// waste's continuation in the order the cards come up.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "solver/Deal.h"

namespace solver {

// A pile of up to 24 cards (a column holds at most 6 face-down cards and a
// run of 13; the stock and waste together at most 24), bottom first.
struct CardList {
    static constexpr int kCapacity = 24;
    uint8_t size = 0;
    std::array<uint8_t, kCapacity> card{};

    bool Push(int c) {
        if (size >= kCapacity) return false;
        card[size++] = static_cast<uint8_t>(c);
        return true;
    }
    uint8_t Top() const { return card[size - 1]; }
    uint8_t Pop() { return card[--size]; }
    bool Empty() const { return size == 0; }
    const uint8_t* begin() const { return card.data(); }
    const uint8_t* end() const { return card.data() + size; }
    bool operator==(const CardList& o) const {
        if (size != o.size) return false;
        for (int i = 0; i < size; ++i)
            if (card[i] != o.card[i]) return false;
        return true;
    }
};

struct PositionColumn {
    CardList cards;
    uint8_t faceDown = 0; // the bottom cards lying face down
    bool operator==(const PositionColumn&) const = default;
};

struct Position {
    std::array<PositionColumn, 7> columns{};
    CardList stock;                      // the last is drawn next
    CardList waste;                      // the last is the top
    std::array<CardList, 4> foundations{}; // pile codes 7..10, Ace first
    int draw = 1;                        // 1 or 3
    int passes = -1;                     // -1 unlimited, else passes left (the game's flipCardCount)
    bool operator==(const Position&) const = default;

    int FoundationCards() const;
};

// The table right after the deal, in the game's modes (passes as the game sets
// them: -1 unlimited, else the passes allowed).
Position PositionFromDeal(const Deal& deal, int draw, int passes = -1);

// "" when the position is one the game can reach and the solver can take:
// all 52 cards once, face-up column cards a run (each one lower than the card
// under it, other colour), at most 6 face-down cards under a column, each
// foundation one suit from the Ace, at most 24 cards in stock and waste, draw
// 1 or 3, passes -1 or 1..200. Otherwise one line saying what is wrong.
std::string CheckPosition(const Position& position);

struct PositionParse {
    bool ok = false;
    Position position;
    std::string error; // one line, when !ok
};
// Reads the text form and checks the position (CheckPosition).
PositionParse ParsePosition(std::string_view text);
// The text form, one field a line; `separator` "; " gives it on one line.
std::string FormatPosition(const Position& position, std::string_view separator = "\n");

// "AS", "10H", "KD".
std::string ShortCardText(int card);

} // namespace solver
