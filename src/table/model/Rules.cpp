/*
 * Decides how many cards a press lifts and where they may land, without changing a pile. The count
 * picked up from a pile is the length of the run that the column rule then receives, deepest card
 * first.
 */
#include "table/model/Rules.h"

namespace table {

std::size_t PickUpCount(Pile pile, std::span<const Card> cards) {
    switch (pile.kind) {
    case Pile::Kind::Column: {
        // From the first face-up card to the top: a press anywhere on the run takes it all.
        std::size_t first = 0;
        while (first < cards.size() && !cards[first].faceUp) ++first;
        return cards.size() - first;
    }
    case Pile::Kind::Waste:
    case Pile::Kind::Foundation: return cards.empty() ? 0 : 1;
    case Pile::Kind::Stock: return 0;
    }
    return 0;
}

ColumnDrop DropOnColumn(std::span<const Card> held, Pile source, int column, const Card* top) {
    if (held.empty()) return {};
    if (top) {
        if (!CheckCardsSuit(*top, held.front())) return {};
        // Held 9, 8, 7, 6 over a matching 8: the scan from the end finds the 7 at index 2, so 7
        // and 6 move while 9 and 8 go back.
        for (std::size_t i = held.size(); i > 0; --i)
            if (held[i - 1].number == top->number - 1) return {ColumnDrop::Kind::Moves, i - 1};
        return {};
    }
    if (held.front().number != 13) return {ColumnDrop::Kind::NotAKing, 0};
    if (source == Pile::Column(column)) return {ColumnDrop::Kind::KingBack, 0};
    return {ColumnDrop::Kind::Moves, 0};
}

bool DropOnFoundation(const Card& topHeld, Pile source, int foundation, const Card* top) {
    if (source == Pile::Foundation(foundation)) return false;
    return FitsOnFoundation(topHeld, top);
}

} // namespace table
