#include "solver/Deadlock.h"

#include <algorithm>
#include <iterator>

#include "solver/Card.h"

namespace solver {

// Each card still to go up first goes up after the lower cards of its suit. A
// card that can leave its column only upwards goes up before every card under
// it, which it covers until then. A card leaves sideways only onto a parent (one
// higher, the other colour) that is a column top by then, and a parent cannot be
// one before the card leaves while it
// - lies under the card, or
// - lies face down under a card that can only go up and must go up after the card
//   (the card leaves no later than it goes up), or
// - is in the talon or on a foundation while neither of its own parents can be one
//   (it can only come out onto one of them).
// Kings are left out: they may leave for an empty column.
bool OrderDeadlocked(const TableColumn (&columns)[7], const uint8_t (&found)[4]) {
    uint64_t up = 0;
    for (int s = 0; s < 4; ++s)
        for (int n = 1; n <= found[s]; ++n) up |= uint64_t{1} << MakeCard(s, n);
    int8_t column[52], place[52];
    std::fill(std::begin(column), std::end(column), int8_t{-1});
    for (int i = 0; i < 7; ++i)
        for (int p = 0; p < columns[i].size; ++p) {
            column[columns[i].card[p]] = static_cast<int8_t>(i);
            place[columns[i].card[p]] = static_cast<int8_t>(p);
        }
    uint64_t after[52]; // after[c]: the cards that must first go up after c does
    for (int card = 0; card < 52; ++card)
        after[card] = NumberOf(card) < 13 && !(up >> card & 1) ? uint64_t{1} << (card + 1) : 0;
    uint64_t upOnly = 0;

    auto blocked = [&](auto&& self, int parent, int card) -> bool {
        const int where = column[parent];
        if (where < 0) {
            if (NumberOf(parent) == 13) return false;
            const int n = NumberOf(parent) + 1;
            for (int s = IsRed(parent) ? 0 : 1; s < 4; s += 2)
                if (!self(self, MakeCard(s, n), card)) return false;
            return true;
        }
        const TableColumn& c = columns[where];
        const int p = place[parent];
        if (where == column[card] && p < place[card]) return true;
        if (p >= c.down) return false;
        for (int z = p + 1; z < c.size; ++z) {
            const int over = c.card[z];
            if ((upOnly >> over & 1) && (after[card] >> over & 1)) return true;
        }
        return false;
    };

    for (bool changed = true; changed;) {
        for (int k = 0; k < 52; ++k)
            for (int i = 0; i < 52; ++i)
                if (after[i] >> k & 1) after[i] |= after[k];
        for (int i = 0; i < 52; ++i)
            if (after[i] >> i & 1) return true;
        changed = false;
        for (const TableColumn& c : columns) {
            // Only face-down cards and the base of the face-up run leave on their own.
            for (int p = 1; p < c.size && p <= c.down; ++p) {
                const int card = c.card[p];
                if ((upOnly >> card & 1) || NumberOf(card) == 13) continue;
                const int n = NumberOf(card) + 1;
                bool stuck = true;
                for (int s = IsRed(card) ? 0 : 1; s < 4 && stuck; s += 2) stuck = blocked(blocked, MakeCard(s, n), card);
                if (!stuck) continue;
                upOnly |= uint64_t{1} << card;
                for (int q = 0; q < p; ++q) after[card] |= uint64_t{1} << c.card[q];
                changed = true;
            }
        }
    }
    return false;
}

} // namespace solver
