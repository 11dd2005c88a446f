#pragma once
// One card of the table as a value: suit, number and which side is up.
#include <cstdint>

#include "table/values/Suit.h"

namespace table {

struct Card {
    Suit suit = Suit::Spade;
    int32_t number = 0;  // 1 Ace .. 13 King
    bool faceUp = false;

    // Hearts and diamonds are red, spades and clubs black; no other notion of colour.
    bool IsRed() const { return suit == Suit::Heart || suit == Suit::Diamond; }
    bool SameCard(const Card& other) const { return suit == other.suit && number == other.number; }
    bool operator==(const Card&) const = default;
};

} // namespace table
