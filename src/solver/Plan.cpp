/*
 * Replays a plan on a copy of the position and writes it out as game moves, refusing a step that
 * does not fit the table. Foundation and column steps give one move each; a talon step first gives
 * the draws and recycles that bring its card to the waste top. TurnUp runs after each step, which
 * keeps a face-up card on top of any non-empty column. Success requires full foundations, and a
 * failure leaves the output empty.
 */
#include "solver/Plan.h"

#include <algorithm>
#include <array>

#include "solver/Card.h"

namespace solver {
namespace {

struct Table {
    std::vector<int> stock; // back() is the top
    std::vector<int> waste; // back() is the top
    std::array<std::vector<int>, 7> column;
    std::array<int, 7> down{};
    std::array<int, 4> slotSuit{-1, -1, -1, -1};
    std::array<int, 4> slotCount{};

    // A suit that already has a slot can only go on there; otherwise an Ace takes the lowest free
    // one. If the first Ace up is a Club, it gets slot 0, written as pile 7.
    int SlotFor(int card) const {
        for (int f = 0; f < 4; ++f)
            if (slotSuit[f] == SuitOf(card)) return slotCount[f] == NumberOf(card) - 1 ? f : -1;
        if (NumberOf(card) != 1) return -1;
        for (int f = 0; f < 4; ++f)
            if (slotSuit[f] < 0) return f;
        return -1;
    }
    void ToSlot(int f, int card) {
        slotSuit[f] = SuitOf(card);
        ++slotCount[f];
    }
    bool Fits(int column, int card) const {
        const auto& c = this->column[column];
        if (c.empty()) return NumberOf(card) == 13;
        const int top = c.back();
        return NumberOf(top) == NumberOf(card) + 1 && IsRed(top) != IsRed(card);
    }
    // A column left with nothing but face-down cards shows its top: 3 cards with 2 down lose one,
    // size and down are both 2, and down drops to 1.
    void TurnUp() {
        for (int c = 0; c < 7; ++c)
            if (!column[c].empty() && down[c] == static_cast<int>(column[c].size())) --down[c];
    }
};

} // namespace

bool WriteSolution(const Position& start, const std::vector<PlanStep>& plan, std::vector<SolutionMove>& out) {
    out.clear();
    const int draw = start.draw;
    Table t;
    for (int c = 0; c < 7; ++c) {
        t.column[c].assign(start.columns[c].cards.begin(), start.columns[c].cards.end());
        t.down[c] = start.columns[c].faceDown;
    }
    t.stock.assign(start.stock.begin(), start.stock.end());
    t.waste.assign(start.waste.begin(), start.waste.end());
    for (int f = 0; f < 4; ++f) {
        t.slotCount[f] = start.foundations[f].size;
        t.slotSuit[f] = start.foundations[f].Empty() ? -1 : SuitOf(start.foundations[f].card[0]);
    }
    t.TurnUp();

    auto fail = [&] {
        out.clear();
        return false;
    };
    for (const PlanStep& step : plan) {
        switch (step.kind) {
        case PlanStep::ColumnToFoundation: {
            auto& c = t.column[step.from];
            if (static_cast<int>(c.size()) <= t.down[step.from]) return fail();
            const int card = c.back();
            const int f = t.SlotFor(card);
            if (f < 0) return fail();
            c.pop_back();
            t.ToSlot(f, card);
            out.push_back({MoveKind::Move, step.from, kPileFoundation0 + f, 1});
            break;
        }
        case PlanStep::ColumnToColumn: {
            auto& s = t.column[step.from];
            const int size = static_cast<int>(s.size());
            // Index of the lowest card moved. A count larger than the column makes it negative,
            // which the face-down test refuses before s[first] is read.
            const int first = size - step.count;
            if (step.from == step.to || step.count < 1 || first < t.down[step.from]) return fail();
            if (!t.Fits(step.to, s[first])) return fail();
            // Onto an empty column the game takes only the whole face-up run.
            if (t.column[step.to].empty() && first != t.down[step.from]) return fail();
            // Source and target are known to differ here, as insert needs: a vector may not be
            // given a range of its own elements.
            t.column[step.to].insert(t.column[step.to].end(), s.begin() + first, s.end());
            s.resize(first);
            out.push_back({MoveKind::Move, step.from, step.to, step.count});
            break;
        }
        case PlanStep::TalonToFoundation:
        case PlanStep::TalonToColumn: {
            // Draw, recycling when the stock runs out, until the card is the waste top.
            int recycles = 0;
            while (t.waste.empty() || t.waste.back() != step.card) {
                if (!t.stock.empty()) {
                    const int n = std::min<int>(draw, static_cast<int>(t.stock.size()));
                    for (int i = 0; i < n; ++i) {
                        t.waste.push_back(t.stock.back());
                        t.stock.pop_back();
                    }
                    out.push_back({MoveKind::Draw, kPileStock, kPileWaste, n});
                } else if (!t.waste.empty() && recycles < 2) {
                    // Moving the cards back top first restores the earlier drawing order. The
                    // limit of two recycles ends the search for a card that never comes to the
                    // waste top, which would otherwise loop forever.
                    while (!t.waste.empty()) {
                        t.stock.push_back(t.waste.back());
                        t.waste.pop_back();
                    }
                    ++recycles;
                    out.push_back({MoveKind::Recycle, kPileStock, kPileStock, 0});
                } else {
                    return fail();
                }
            }
            const int card = step.card;
            if (step.kind == PlanStep::TalonToFoundation) {
                const int f = t.SlotFor(card);
                if (f < 0) return fail();
                t.ToSlot(f, card);
                out.push_back({MoveKind::Move, kPileWaste, kPileFoundation0 + f, 1});
            } else {
                if (!t.Fits(step.to, card)) return fail();
                t.column[step.to].push_back(card);
                out.push_back({MoveKind::Move, kPileWaste, step.to, 1});
            }
            t.waste.pop_back();
            break;
        }
        case PlanStep::FoundationToColumn: {
            // Here step.from is a suit, not a pile; its slot must be looked up because slots are
            // handed out as Aces arrive.
            int f = 0;
            while (f < 4 && t.slotSuit[f] != step.from) ++f;
            if (f == 4 || t.slotCount[f] == 0) return fail();
            const int card = MakeCard(step.from, t.slotCount[f]);
            if (!t.Fits(step.to, card)) return fail();
            // An emptied slot gives up its suit, so the next Ace of any suit may take it.
            if (--t.slotCount[f] == 0) t.slotSuit[f] = -1;
            t.column[step.to].push_back(card);
            out.push_back({MoveKind::Move, kPileFoundation0 + f, step.to, 1});
            break;
        }
        }
        t.TurnUp();
    }
    // A plan whose steps all fit but which stops short of 52 cards up is a failure too.
    for (int f = 0; f < 4; ++f)
        if (t.slotCount[f] != 13) return fail();
    return true;
}

} // namespace solver
