/*
 * Turns a short line of text into a table model and back, so that tests can state a table in one
 * readable string. TableOf splits the text at spaces into piles and at commas into cards, has
 * CardOf read each card, then sets its face by the pile it lies in. TextOf writes the same
 * notation. Piles left out of the text stay empty, and empty piles are left out when writing.
 */
#pragma once
// Tables written as text for the model tests: "s=3C,4D w=QH c0=#5S,KH f0=AH,2H" (piles
// s, w, c0..c6, f0..f3, bottom card first; ranks A 2..10 J Q K, suits S H C D; '#' face
// down). Stock cards are face down and waste and foundation cards face up whatever the
// mark says.
#include <string>

#include "table/model/TableModel.h"

namespace tablemodeltest {

// The last character is the suit and everything before it the rank, which is how the two digits of
// "#10H" work: face down, rank "10", Heart. The text needs at least a rank and a suit.
inline table::Card CardOf(std::string t) {
    table::Card card{Suit::Spade, 0, true};
    if (!t.empty() && t[0] == '#') {
        card.faceUp = false;
        t = t.substr(1);
    }
    const char suit = t.back();
    const std::string rank = t.substr(0, t.size() - 1);
    card.suit = suit == 'H' ? Suit::Heart : suit == 'C' ? Suit::Club : suit == 'D' ? Suit::Diamond : Suit::Spade;
    // Plain numbers go through std::stoi, so "1S" is an Ace just like "AS", and a rank that is no
    // number throws.
    card.number = rank == "A" ? 1 : rank == "J" ? 11 : rank == "Q" ? 12 : rank == "K" ? 13 : std::stoi(rank);
    return card;
}

inline table::TableModel TableOf(const std::string& text) {
    table::TableModel t;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        // The last pile has no space after it. Its end becomes the text's size, and start then
        // passes that and ends the loop.
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        start = end + 1;
        const size_t eq = part.find('=');
        // Skips parts without a pile name, such as the empty one between two spaces.
        if (eq == std::string::npos) continue;
        const std::string pile = part.substr(0, eq);
        // The digit is used as an index unchecked, so columns must be c0 to c6 and foundations f0
        // to f3.
        std::vector<table::Card>* cards = pile == "s"   ? &t.stock
                                          : pile == "w" ? &t.waste
                                          : pile[0] == 'c' ? &t.columns[pile[1] - '0']
                                                           : &t.foundations[pile[1] - '0'];
        const std::string list = part.substr(eq + 1);
        for (size_t a = 0; a < list.size();) {
            size_t b = list.find(',', a);
            if (b == std::string::npos) b = list.size();
            table::Card card = CardOf(list.substr(a, b - a));
            if (pile == "s") card.faceUp = false;
            else if (pile == "w" || pile[0] == 'f') card.faceUp = true;
            cards->push_back(card);
            a = b + 1;
        }
    }
    return t;
}

inline std::string TextOf(const table::TableModel& t) {
    static const char* ranks[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    // Indexed by the numeric value of Suit, so the order must follow that enum.
    static const char suits[] = {'S', 'H', 'C', 'D'};
    std::string out;
    // Only columns pass marks as true, since the other piles have a fixed face that TableOf
    // restores without a mark.
    auto add = [&](const std::string& name, const std::vector<table::Card>& cards, bool marks) {
        if (cards.empty()) return;
        out += (out.empty() ? "" : " ") + name + "=";
        for (size_t i = 0; i < cards.size(); ++i) {
            const table::Card& c = cards[i];
            out += (i ? "," : "") + std::string(marks && !c.faceUp ? "#" : "") + ranks[c.number] +
                   suits[static_cast<int>(c.suit)];
        }
    };
    add("s", t.stock, false);
    add("w", t.waste, false);
    for (int c = 0; c < 7; ++c) add("c" + std::to_string(c), t.columns[c], true);
    for (int f = 0; f < 4; ++f) add("f" + std::to_string(f), t.foundations[f], false);
    return out;
}

} // namespace tablemodeltest
