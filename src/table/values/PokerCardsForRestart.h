#pragma once
// One entry of the deal record: the card at one stock position, bottom first.
// Entry text "12|Heart"; list text: the entries joined by "_" (also the whole
// content of a downloaded winnable deal).
#include "table/values/Suit.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class PokerCardsForRestart {
public:
    int32_t CardNumber = 0; // 1..13
    Suit CardSuit = Suit::Spade;

    PokerCardsForRestart() = default;
    PokerCardsForRestart(Suit suit, int32_t number) : CardNumber(number), CardSuit(suit) {}

    std::string ToString() const;
    // "number|suit"; the suit is a member name or its value. Extra "|" parts are
    // ignored. Empty when the text cannot be read.
    static std::optional<PokerCardsForRestart> StringToPokerCardsForRestart(std::string_view text);

    // The list text; an empty record gives "".
    static std::string JoinList(std::span<const PokerCardsForRestart> record);
    // Reads every "_"-separated piece in order; "" is the empty record. Empty
    // optional when any piece cannot be read.
    static std::optional<std::vector<PokerCardsForRestart>> SplitList(std::string_view text);
    // 52 entries, each of the 52 cards exactly once.
    static bool IsFullDeck(std::span<const PokerCardsForRestart> record);
    // A whole deal from outside (a downloaded file, the command line): the list text,
    // white space around it ignored, holding each of the 52 cards once. Empty otherwise,
    // with `error` (when given) naming the first fault.
    static std::optional<std::vector<PokerCardsForRestart>> ReadDeal(std::string_view text, std::string* error);

    bool operator==(const PokerCardsForRestart&) const = default;
};
