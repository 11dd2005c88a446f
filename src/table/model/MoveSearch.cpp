#include "table/model/MoveSearch.h"

#include <array>

#include "table/model/Rules.h"

namespace table {

using Kind = HintMove::Kind;

bool CheckCardCanMove(const TableModel& table, const Card& card) {
    for (const auto& column : table.columns)
        if (FitsOnColumn(card, column.empty() ? nullptr : &column.back())) return true;
    for (const auto& foundation : table.foundations)
        if (FitsOnFoundation(card, foundation.empty() ? nullptr : &foundation.back())) return true;
    return false;
}

namespace {

// Whether one of the cards `at(p)` at the positions a sequence of k cards dealt three at
// a time brings up (every third, then the last one) could move; the last of those
// positions is left out when `skipLast`. No list is built: the search runs often.
template <class At>
bool AnyEveryThird(const TableModel& table, std::size_t k, bool skipLast, At at) {
    std::size_t positions = k / 3 + (k % 3 != 0 ? 1 : 0);
    if (skipLast && positions > 0) --positions;
    for (std::size_t i = 0; i < positions; ++i) {
        const std::size_t p = i < k / 3 ? 3 * i + 2 : k - 1;
        if (CheckCardCanMove(table, at(p))) return true;
    }
    return false;
}

const Card* TopOf(const std::vector<Card>& cards) { return cards.empty() ? nullptr : &cards.back(); }

} // namespace

HintMove SearchMove(const TableModel& table, DrawMode draw, int passes) {
    const bool drawThree = draw == DrawMode::Three;
    const auto& columns = table.columns;
    const auto& foundations = table.foundations;

    // 1. A column top onto a foundation.
    for (int c = 0; c < Pile::Columns; ++c) {
        const Card* top = TopOf(columns[c]);
        if (!top) continue;
        for (int f = 0; f < Pile::Foundations; ++f) {
            const Card* base = TopOf(foundations[f]);
            if (!FitsOnFoundation(*top, base)) continue;
            return {base ? Kind::ColumnToFoundation : Kind::ColumnAceToEmptyFoundation, c, Pile::Foundation(f).Code()};
        }
    }
    // 2. A whole face-up run onto another column; a King run onto an empty column.
    for (int d = 0; d < Pile::Columns; ++d) {
        const Card* top = TopOf(columns[d]);
        for (int s = 0; s < Pile::Columns; ++s) {
            const auto& source = columns[s];
            if (s == d || source.empty()) continue;
            if (top) {
                if (!CheckCardsSuit(*top, source.back())) continue;
                for (std::size_t i = 0; i < source.size(); ++i) {
                    const Card& card = source[i];
                    if (card.faceUp && card.number == top->number - 1 && card.IsRed() != top->IsRed() &&
                        (i == 0 || !source[i - 1].faceUp))
                        return {Kind::ColumnToColumn, s, d};
                }
            } else {
                for (std::size_t i = 1; i < source.size(); ++i)
                    if (source[i].faceUp && source[i].number == 13) return {Kind::KingToEmptyColumn, s, d};
            }
        }
    }
    // 3. The waste top onto a foundation (an empty waste: draw, when the stock has cards).
    const HintMove drawMove{Kind::Draw, Pile::Stock().Code(), Pile::Waste().Code()};
    if (table.waste.empty()) {
        if (!table.stock.empty()) return drawMove;
    } else {
        const Card& w = table.waste.back();
        for (int f = 0; f < Pile::Foundations; ++f) {
            const Card* base = TopOf(foundations[f]);
            if (!FitsOnFoundation(w, base)) continue;
            return {base ? Kind::WasteToFoundation : Kind::WasteAceToEmptyFoundation, -1, Pile::Foundation(f).Code()};
        }
        // 4. The waste top onto a column.
        for (int c = 0; c < Pile::Columns; ++c) {
            const Card* top = TopOf(columns[c]);
            if (!FitsOnColumn(w, top)) continue;
            return {top ? Kind::WasteToColumn : Kind::WasteKingToEmptyColumn, -1, c};
        }
    }
    // 5. A card that drawing or recycling would bring into play.
    const bool passesLeft = passes != 1;
    const auto& waste = table.waste;
    const auto& stock = table.stock;
    if (!waste.empty() && passesLeft) {
        if (drawThree) {
            if (AnyEveryThird(table, waste.size(), true, [&](std::size_t p) -> const Card& { return waste[p]; }))
                return drawMove;
        } else {
            for (std::size_t i = 0; i + 1 < waste.size(); ++i)
                if (CheckCardCanMove(table, waste[i])) return drawMove;
        }
    }
    if (!drawThree) {
        for (const Card& card : stock)
            if (CheckCardCanMove(table, card)) return drawMove;
    } else if (!stock.empty()) {
        // Drawn three at a time from the top: the cards at m-3, m-6, ..., then the bottom.
        const std::size_t m = stock.size();
        for (std::size_t i = 0; i < m / 3; ++i)
            if (CheckCardCanMove(table, stock[m - 3 * i - 3])) return drawMove;
        if (m % 3 != 0 && CheckCardCanMove(table, stock.front())) return drawMove;
    }
    if (drawThree && passesLeft && !stock.empty()) {
        // After the stock is drawn out and recycled: the waste from the bottom up, then
        // the stock from the top down.
        const std::size_t w = waste.size();
        const std::size_t m = stock.size();
        if (AnyEveryThird(table, w + m, true,
                          [&](std::size_t p) -> const Card& { return p < w ? waste[p] : stock[m - 1 - (p - w)]; }))
            return drawMove;
    }
    return {};
}

bool CanAutoComplete(const TableModel& table) {
    // One slot per foundation: its suit and top number, 0 while empty.
    struct Slot {
        Suit suit = Suit::Spade;
        int number = 0;
    };
    std::array<Slot, Pile::Foundations> slots{};
    for (int f = 0; f < Pile::Foundations; ++f)
        if (const Card* top = TopOf(table.foundations[f])) slots[f] = {top->suit, top->number};
    auto offer = [&slots](const Card& card) {
        for (Slot& slot : slots) {
            if (slot.number == 0) {
                if (card.number != 1) continue;
                slot = {card.suit, 1};
                return true;
            }
            if (slot.suit == card.suit && card.number == slot.number + 1) {
                ++slot.number;
                return true;
            }
        }
        return false;
    };
    // Positions of the next card to offer.
    int w = static_cast<int>(table.waste.size()) - 1;
    std::array<int, Pile::Columns> t{};
    for (int c = 0; c < Pile::Columns; ++c) t[c] = static_cast<int>(table.columns[c].size()) - 1;
    for (bool consumed = true; consumed;) {
        consumed = false;
        if (w >= 0 && offer(table.waste[w])) {
            --w;
            consumed = true;
        }
        for (int c = 0; c < Pile::Columns; ++c) {
            if (t[c] >= 0 && offer(table.columns[c][t[c]])) {
                --t[c];
                consumed = true;
            }
        }
    }
    for (const Slot& slot : slots)
        if (slot.number != 13) return false;
    return true;
}

bool RecycleOffered(int passes) { return passes != 1; }

int PassesAfterRecycle(int passes) { return passes > 1 ? passes - 1 : passes; }

int PassesAfterRecycleUndo(int passes, ScoreMode score) {
    return score == ScoreMode::Vegas && passes != -1 ? passes + 1 : passes;
}

bool LostAfterLastDraw(const HintMove& found) { return found.kind == Kind::None; }

bool LostOnHint(const HintMove& found, const TableModel& table, ScoreMode score, bool recycleShown) {
    if (found.kind == Kind::None) return true;
    const bool recycle = found.kind == Kind::Draw && table.stock.empty();
    return recycle && score == ScoreMode::Vegas && !recycleShown;
}

} // namespace table
