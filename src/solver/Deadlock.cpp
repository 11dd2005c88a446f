#include "solver/Deadlock.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "solver/Card.h"

namespace solver {
namespace {

constexpr uint64_t kSuit = 0x1FFF;

uint64_t Bit(int card) { return uint64_t{1} << card; }

// Each card's two parents (one higher, the other colour); Kings have none.
struct Parents {
    uint8_t of[52][2];
};
constexpr Parents kParents = [] {
    Parents t{};
    for (int card = 0; card < 52; ++card) {
        const int n = NumberOf(card) == 13 ? 13 : NumberOf(card) + 1;
        t.of[card][0] = static_cast<uint8_t>(MakeCard(IsRed(card) ? 0 : 1, n));
        t.of[card][1] = static_cast<uint8_t>(MakeCard(IsRed(card) ? 2 : 3, n));
    }
    return t;
}();
// The cards a card higher in a face-up run stays on until it leaves its place:
// the one right under it, and below that as long as each card in between
// leaves its own place only upwards (a lower one that may move sideways can
// take it along, away from the cards under that one).
uint64_t Attached(const TableColumn& c, int place, uint64_t stuck, const uint64_t (&under)[52]) {
    uint64_t cards = uint64_t{1} << c.card[place - 1];
    for (int q = place - 1; q > 0 && (stuck >> c.card[q] & 1); --q) {
        if (q <= c.down) return cards | under[c.card[q]];
        cards |= uint64_t{1} << c.card[q - 1];
    }
    return cards;
}

// The other card of the same colour and number.
int Twin(int card) { return card < 26 ? card + 26 : card - 26; }

// Every card of a suit from the lowest of that suit in `cards` upwards.
uint64_t UpFrom(uint64_t cards) {
    uint64_t out = 0;
    for (int s = 0; s < 4; ++s) {
        const uint64_t g = cards >> (13 * s) & kSuit;
        if (g) out |= (kSuit & ~((g & (~g + 1)) - 1)) << (13 * s);
    }
    return out;
}

} // namespace

// Each card still to go up first goes up after the lower cards of its suit. A
// card that can leave its place only upwards goes up before the card under it,
// and a face-down card or the base of the face-up run before every card under
// it: it covers them until then. A card leaves sideways only onto a parent (one
// higher, the other colour) that is a column top by then, and a parent cannot be
// one before the card leaves while it
// - stays under the card until then (see Attached), or
// - lies face down under a card that can only go up and must go up after the card
//   (the card leaves no later than it goes up), or
// - is in the talon or on a foundation while neither of its own parents can be one
//   (it can only come out onto one of them), or
// - is held by the card's twin (see `held`).
// Kings are left out: they may leave for an empty column.
//
// The facts only grow, so they are gathered until nothing changes, and the
// order has a cycle when a card that must go up before others comes back to itself.
bool OrderDeadlocked(const TableColumn (&columns)[7], const uint8_t (&found)[4]) {
    uint64_t under[52]; // column cards: the cards under each in its column
    int8_t column[52], place[52];
    std::fill(std::begin(column), std::end(column), int8_t{-1});
    uint64_t inColumns = 0;
    for (int i = 0; i < 7; ++i) {
        const TableColumn& c = columns[i];
        uint64_t below = 0;
        for (int p = 0; p < c.size; ++p) {
            under[c.card[p]] = below;
            below |= Bit(c.card[p]);
            column[c.card[p]] = static_cast<int8_t>(i);
            place[c.card[p]] = static_cast<int8_t>(p);
        }
        inColumns |= below;
    }
    uint64_t up = 0;
    for (int s = 0; s < 4; ++s) up |= ((uint64_t{1} << found[s]) - 1) << (13 * s);

    // Where a card could be a column top at the soonest: itself when in a column,
    // else wherever its parents could (it comes out only onto one of them); a
    // King out of the columns can always come to an empty one.
    constexpr uint64_t kAnywhere = uint64_t{1} << 63;
    uint64_t spots[52];
    for (int n = 13; n >= 1; --n)
        for (int s = 0; s < 4; ++s) {
            const int card = MakeCard(s, n);
            if (inColumns >> card & 1)
                spots[card] = Bit(card);
            else if (n == 13)
                spots[card] = kAnywhere;
            else
                spots[card] = spots[kParents.of[card][0]] | spots[kParents.of[card][1]];
        }

    // The column cards that may turn out to leave only upwards, and where
    // each of their parents could be a column top. Marked: a card whose twin
    // lies on one of their parents, or above it where the twin leaves only by
    // moving itself (see `held` below).
    struct Candidate {
        uint64_t wanted[2];
        uint8_t card, down;
        uint8_t column, place;
        int8_t holdable; // the parent the twin may hold: 0 or 1, 2 either, -1 none
    };
    Candidate candidates[52];
    int count = 0;
    for (int i = 0; i < 7; ++i) {
        const TableColumn& c = columns[i];
        for (int p = 1; p < c.size; ++p) {
            const int card = c.card[p];
            if (kKings >> card & 1) continue;
            const uint64_t a = spots[kParents.of[card][0]], b = spots[kParents.of[card][1]];
            const int twin = Twin(card);
            int8_t holdable = -1;
            if (p <= c.down && column[twin] >= 0 && place[twin] > 0) {
                const int on = columns[column[twin]].card[place[twin] - 1];
                if (on == kParents.of[card][0]) holdable = 0;
                if (on == kParents.of[card][1]) holdable = 1;
            }
            if (p < c.down && column[twin] == i && place[twin] > p && place[twin] <= c.down) holdable = 2;
            const bool open0 = a & kAnywhere, open1 = b & kAnywhere;
            if (holdable == -1 ? (open0 || open1) : holdable == 2 ? (open0 && open1) : (holdable == 0 ? open1 : open0))
                continue;
            candidates[count++] = {{a, b}, static_cast<uint8_t>(card), c.down, static_cast<uint8_t>(i),
                                   static_cast<uint8_t>(p), holdable};
        }
    }

    uint64_t before[52] = {}; // before[c]: cards c must go up before, besides its suit's next
    uint64_t stuck = 0;       // cards that leave their place only upwards
    uint64_t covers = 0;      // those of them that cover every card under them
    uint64_t covered = 0;     // the cards under those

    // The cards that must go up after those in `cards`, and those themselves.
    auto close = [&](uint64_t cards) {
        for (uint64_t done = 0;;) {
            cards = UpFrom(cards);
            const uint64_t fresh = cards & stuck & ~done;
            if (!fresh) return cards;
            done |= fresh;
            for (uint64_t b = fresh; b; b &= b - 1) cards |= before[std::countr_zero(b)];
        }
    };
    auto after = [&](int card) {
        return close((kKings >> card & 1 ? 0 : Bit(card + 1)) | before[card]) & ~up;
    };

    // When some card under a card must go up before its twin, the twin cannot
    // go up before the card leaves. A twin lying on one of their two parents
    // then stays there while the other parent cannot be a top, and so does a
    // twin lying above the card, which must leave first and so takes one of
    // them: when one parent is closed to the card, the twin holds the other.
    auto held = [&](const Candidate& k) { return close(under[k.card]) >> Twin(k.card) & 1; };

    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < count;) {
            const Candidate k = candidates[i];
            auto open = [&](uint64_t closed, int parent) { return (k.wanted[parent] & ~closed) != 0; };
            // Whether some parent may still be a top before the card leaves.
            auto someOpen = [&](uint64_t closed) {
                switch (k.holdable) {
                case 2: return open(closed, 0) && open(closed, 1);
                case 0: return open(closed, 1);
                case 1: return open(closed, 0);
                default: return open(closed, 0) || open(closed, 1);
                }
            };
            // A spot is closed when it stays under the card until the card leaves,
            // or lies face down under a covering card that goes up after this one.
            uint64_t closed = k.place <= k.down ? under[k.card] : Attached(columns[k.column], k.place, stuck, under);
            if (someOpen(closed)) {
                if (someOpen(closed | covered)) {
                    ++i;
                    continue;
                }
                const uint64_t later = after(k.card) & covers;
                for (uint64_t b = later; b; b &= b - 1) closed |= under[std::countr_zero(b)];
                if (someOpen(closed)) {
                    ++i;
                    continue;
                }
            }
            if (k.holdable >= 0 && (open(closed, 0) || open(closed, 1)) && !held(k)) {
                ++i;
                continue;
            }
            changed = true;
            stuck |= Bit(k.card);
            if (k.place > k.down) {
                // Higher in the run it may travel with a lower card, but it
                // stays on the card right under it until it goes up.
                before[k.card] |= Bit(columns[k.column].card[k.place - 1]);
            } else {
                covers |= Bit(k.card);
                covered |= under[k.card];
                before[k.card] |= under[k.card];
            }
            candidates[i] = candidates[--count];
        }
    }
    for (uint64_t b = stuck; b; b &= b - 1) {
        const int card = std::countr_zero(b);
        if (after(card) >> card & 1) return true;
    }
    return false;
}

} // namespace solver
