/*
 * Plays moves on a Position the way the player's presses do. Held gives the cards a pile offers
 * and Taken how many of them the target accepts; ApplyMove and LegalMoves both ask these two, so a
 * listed move is one ApplyMove takes. PlayLine runs a whole line through ApplyMove on its own copy
 * and stops at the first refusal.
 */
#include "solver/Rules.h"

#include <algorithm>

#include "solver/Card.h"

namespace solver {
namespace {

// An empty foundation takes any Ace, whatever its slot. The test for empty comes first because Top
// on an empty pile would read outside the array.
bool FitsFoundation(const CardList& f, int card) {
    return f.Empty() ? NumberOf(card) == 1 : SuitOf(f.Top()) == SuitOf(card) && NumberOf(f.Top()) + 1 == NumberOf(card);
}

// The cards a press on the pile picks up: a column's face-up run, else the top.
int Held(const Position& p, int code, uint8_t (&held)[24]) {
    if (code >= 0 && code <= 6) {
        const PositionColumn& c = p.columns[code];
        int n = 0;
        for (int i = c.faceDown; i < c.cards.size; ++i) held[n++] = c.cards.card[i];
        return n;
    }
    const CardList* pile = code == kPileWaste ? &p.waste : code >= 7 && code <= 10 ? &p.foundations[code - 7] : nullptr;
    if (!pile || pile->Empty()) return 0;
    held[0] = pile->Top();
    return 1;
}

// How many of the held cards the target takes; 0 when it takes none.
int Taken(const Position& p, const uint8_t* held, int n, int to) {
    if (to >= 7 && to <= 10) return FitsFoundation(p.foundations[to - 7], held[n - 1]) ? 1 : 0;
    const CardList& t = p.columns[to].cards;
    if (t.Empty()) return NumberOf(held[0]) == 13 ? n : 0;
    const int top = t.Top();
    // Held cards are listed bottom first, and the one that fits goes with all above it: 9S 8H 7C
    // held over 9C gives i = 1 and moves 2 cards.
    for (int i = 0; i < n; ++i)
        if (NumberOf(held[i]) + 1 == NumberOf(top) && IsRed(held[i]) != IsRed(top)) return n - i;
    return 0;
}

CardList& Pile(Position& p, int code) {
    if (code == kPileWaste) return p.waste;
    if (code >= 7) return p.foundations[code - 7];
    return p.columns[code].cards;
}

} // namespace

// A column of 3 cards, all face down, ends with 2 down; an emptied column ends with 0.
void TurnUpTops(Position& p) {
    for (PositionColumn& c : p.columns)
        if (c.faceDown > 0 && c.faceDown >= c.cards.size) c.faceDown = static_cast<uint8_t>(c.cards.size ? c.cards.size - 1 : 0);
}

// A refused move changes nothing but the tops turned up here: its checks come before the first
// card moves.
std::string ApplyMove(Position& p, const SolutionMove& m) {
    TurnUpTops(p);
    if (m.kind == MoveKind::Draw) {
        if (p.stock.Empty()) return "draw from an empty stock";
        // The last draw may be short: draw 3 on 2 cards turns 2.
        const int n = std::min<int>(p.draw, p.stock.size);
        if (m.count != n) return "the stock turns " + std::to_string(n) + " cards, not " + std::to_string(m.count);
        for (int i = 0; i < n; ++i) p.waste.Push(p.stock.Pop());
        return "";
    }
    if (m.kind == MoveKind::Recycle) {
        if (!p.stock.Empty()) return "recycle while the stock holds cards";
        if (p.waste.Empty()) return "recycle of an empty waste";
        // passes counts the current one, so 1 means this is the last.
        if (p.passes != -1 && p.passes <= 1) return "no pass left";
        while (!p.waste.Empty()) p.stock.Push(p.waste.Pop());
        if (p.passes > 1) --p.passes;
        return "";
    }
    const bool fromOk = m.from == kPileWaste || (m.from >= 0 && m.from <= 10);
    if (!fromOk || m.to < 0 || m.to > 10 || m.from == m.to) return "no such piles";
    uint8_t held[24];
    const int n = Held(p, m.from, held);
    if (n == 0) return "nothing to pick up there";
    const int taken = Taken(p, held, n, m.to);
    if (taken == 0) return "the target does not take the card";
    if (taken != m.count) return "the game would move " + std::to_string(taken) + " cards, not " + std::to_string(m.count);
    CardList& from = Pile(p, m.from);
    CardList& to = Pile(p, m.to);
    // Copied from the bottom up to keep the run's order, and before size is cut; from and to
    // differ, as checked above.
    for (int i = from.size - taken; i < from.size; ++i) to.Push(from.card[i]);
    from.size = static_cast<uint8_t>(from.size - taken);
    TurnUpTops(p);
    return "";
}

void LegalMoves(const Position& p, std::vector<SolutionMove>& out) {
    out.clear();
    Position q = p;
    TurnUpTops(q);
    if (!q.stock.Empty()) out.push_back({MoveKind::Draw, kPileStock, kPileWaste, std::min<int>(q.draw, q.stock.size)});
    if (q.stock.Empty() && !q.waste.Empty() && (q.passes == -1 || q.passes > 1))
        out.push_back({MoveKind::Recycle, kPileStock, kPileStock, 0});
    for (int from = kPileWaste; from <= 10; ++from) {
        uint8_t held[24];
        const int n = Held(q, from, held);
        if (n == 0) continue;
        // An Ace on a foundation may also go to an empty one, so the list can hold moves that gain
        // nothing.
        for (int to = 0; to <= 10; ++to) {
            if (to == from) continue;
            const int taken = Taken(q, held, n, to);
            if (taken) out.push_back({MoveKind::Move, from, to, taken});
        }
    }
}

std::string PlayLine(Position p, const std::vector<SolutionMove>& line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const std::string why = ApplyMove(p, line[i]);
        if (!why.empty()) return "move " + std::to_string(i + 1) + " " + line[i].Text() + ": " + why;
    }
    if (p.FoundationCards() != 52) return "the line ends with " + std::to_string(p.FoundationCards()) + " cards up";
    return "";
}

} // namespace solver
