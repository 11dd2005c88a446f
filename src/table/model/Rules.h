#pragma once
// Which moves the table allows: what a press picks up, and what a drop or a tap on a
// column or a foundation may put there. The page asks; it never tests a card itself.
#include <cstddef>
#include <span>

#include "table/model/Card.h"
#include "table/model/Pile.h"

namespace table {

// Colour compatibility of two cards. Same parity of number: same colour; different
// parity: different colours. Why that is enough for a drop: a held run alternates in
// colour, so every card of it whose number has the parity of the run's first card
// shares that card's colour, and the others have the other one. The card of the run
// one lower than the target's top has the other parity than the top, so it has the
// opposite colour to the top exactly when this test holds for the top and the run's
// first card.
// (Inline: the move search asks it for every pair of columns.)
inline bool CheckCardsSuit(const Card& one, const Card& two) {
    const bool sameParity = (one.number % 2) == (two.number % 2);
    const bool sameColor = one.IsRed() == two.IsRed();
    return sameParity ? sameColor : !sameColor;
}

// A card onto a foundation whose top is `top` (null: the foundation is empty): an Ace
// onto an empty one, else the next number of the top's suit.
inline bool FitsOnFoundation(const Card& card, const Card* top) {
    if (!top) return card.number == 1;
    return top->suit == card.suit && top->number == card.number - 1;
}
// One card onto a column whose top is `top` (null: empty): one lower than the top and
// of the other colour, or a King onto an empty column.
inline bool FitsOnColumn(const Card& card, const Card* top) {
    if (!top) return card.number == 13;
    return top->number == card.number + 1 && top->IsRed() != card.IsRed();
}

// How many cards of the pile a press picks up from its top: a column gives its whole
// face-up run, the waste and a foundation their top card, the stock none (it is drawn).
std::size_t PickUpCount(Pile pile, std::span<const Card> cards);

// What putting held cards (deepest first, taken from `source`) down on column `column`
// with top `top` (null: empty) does.
struct ColumnDrop {
    enum class Kind {
        Refused,   // no card of the run fits: everything goes back
        NotAKing,  // an empty column takes only a King; counts as handled (no reselect)
        KingBack,  // a King laid back on the column it emptied: no step, no score
        Moves,     // the held cards from position `first` on move; those below go back
    };
    Kind kind = Kind::Refused;
    std::size_t first = 0;
};
ColumnDrop DropOnColumn(std::span<const Card> held, Pile source, int column, const Card* top);

// Only the top held card (the last) can go onto a foundation; onto the foundation it
// came from it goes back.
bool DropOnFoundation(const Card& topHeld, Pile source, int foundation, const Card* top);

} // namespace table
