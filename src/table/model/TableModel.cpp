/*
 * Holds the piles and changes them by journal steps, forwards and backwards. A table starts as a
 * stock built from a record, is dealt into the columns, and then takes steps. Two helpers do the
 * carrying: one keeps the order of the cards, for moves between piles, and one reverses it, for
 * draws and recycles. Applying and taking back test the step before moving cards, so a refused
 * step leaves the table as it was.
 */
#include "table/model/TableModel.h"

#include <bitset>

#include "table/model/Rules.h"

namespace table {

// Shares the lookup of the const overload. Casting const away is allowed because this overload
// runs only on a non-const table.
std::vector<Card>& TableModel::Cards(Pile pile) {
    return const_cast<std::vector<Card>&>(static_cast<const TableModel*>(this)->Cards(pile));
}

const std::vector<Card>& TableModel::Cards(Pile pile) const {
    switch (pile.kind) {
    case Pile::Kind::Stock: return stock;
    case Pile::Kind::Waste: return waste;
    case Pile::Kind::Column: return columns[static_cast<std::size_t>(pile.index)];
    case Pile::Kind::Foundation: return foundations[static_cast<std::size_t>(pile.index)];
    }
    return stock;
}

// The pointer leads into the pile's vector, so it must not be kept across a change to that pile.
const Card* TableModel::Top(Pile pile) const {
    const auto& cards = Cards(pile);
    return cards.empty() ? nullptr : &cards.back();
}

TableModel TableModel::FromRecord(std::span<const PokerCardsForRestart> record) {
    TableModel t;
    for (const auto& entry : record) t.stock.push_back({entry.CardSuit, entry.CardNumber, false});
    return t;
}

bool TableModel::Deal() {
    if (stock.size() != 52) return false;
    // Row 0 gives a card to all 7 columns, row 1 to columns 1..6, and so on: 7 + 6 + 5 + 4 + 3 + 2
    // + 1 = 28 cards, which leaves 24 in the stock. Cards are appended, so the columns are
    // expected to be empty.
    for (int r = 0; r < Pile::Columns; ++r) {
        for (int c = r; c < Pile::Columns; ++c) {
            Card card = stock.back();
            stock.pop_back();
            // Column c gets its last card in row c, and only that one is face up.
            card.faceUp = c == r;
            columns[static_cast<std::size_t>(c)].push_back(card);
        }
    }
    return true;
}

namespace {

// Moves the top n cards of one pile onto another, in their order, with the face the
// target pile shows.
void MoveTop(std::vector<Card>& from, std::vector<Card>& to, std::size_t n, bool faceUp) {
    // The caller must have checked that the pile holds n cards, since the unsigned subtraction
    // would wrap otherwise. The two piles must also be different vectors.
    for (std::size_t i = from.size() - n; i < from.size(); ++i) {
        Card card = from[i];
        card.faceUp = faceUp;
        to.push_back(card);
    }
    from.resize(from.size() - n);
}

// Cards one at a time from the top of one pile onto another: the order reverses.
void DealOver(std::vector<Card>& from, std::vector<Card>& to, std::size_t n, bool faceUp) {
    // Stops when the pile runs out, so n may be larger than the pile: a draw of 3 from a stock of
    // 2 moves 2.
    for (std::size_t i = 0; i < n && !from.empty(); ++i) {
        Card card = from.back();
        from.pop_back();
        card.faceUp = faceUp;
        to.push_back(card);
    }
}

} // namespace

bool TableModel::Apply(const StepAction& step, DrawMode) {
    // Handled before the pile codes are read, because a recycle carries the stock as both source
    // and target and would fail the test for equal piles.
    if (step.IsResetWashedList) {
        if (!stock.empty() || waste.empty()) return false;
        DealOver(waste, stock, waste.size(), false);
        return true;
    }
    const auto from = Pile::FromCode(step.From);
    const auto to = Pile::FromCode(step.To);
    if (!from || !to || *from == *to || step.CardCount < 1) return false;
    auto& source = Cards(*from);
    auto& target = Cards(*to);
    const auto n = static_cast<std::size_t>(step.CardCount);
    if (from->IsStock() && to->IsWaste()) {
        if (source.empty()) return false;
        DealOver(source, target, n, true);
        return true;
    }
    if (!to->IsColumn() && !to->IsFoundation()) return false;
    // Only the number of cards is tested here. Whether suit and number fit the target is decided
    // by the rules before the step is made.
    if (source.size() < n || (to->IsFoundation() && n != 1)) return false;
    MoveTop(source, target, n, true);
    // Turns up the card the move uncovered, whatever the step's PreCardIsBack says; that flag
    // matters when the step is taken back.
    TurnUpColumns();
    return true;
}

bool TableModel::TakeBack(const StepAction& step, DrawMode draw, bool* turnedDown) {
    if (turnedDown) *turnedDown = false;
    if (step.IsResetWashedList) {
        if (!waste.empty() || stock.empty()) return false;
        // Reversing the pile a second time restores the waste in its old order.
        DealOver(stock, waste, stock.size(), true);
        return true;
    }
    const auto from = Pile::FromCode(step.From);
    const auto to = Pile::FromCode(step.To);
    if (!from || !to || *from == *to || step.CardCount < 1) return false;
    auto& back = Cards(*from);
    auto& now = Cards(*to);
    if (from->IsStock() && to->IsWaste()) {
        if (now.empty()) return false;
        // Dealing over again undoes the reversal of the draw: stock tops A, B, C with C uppermost
        // lay on the waste as C, B, A and return as A, B, C.
        DealOver(now, back, draw == DrawMode::Three ? static_cast<std::size_t>(step.CardCount) : 1, false);
        return true;
    }
    // Runs go back between columns only; every other step moved one card.
    const bool run = from->IsColumn() && to->IsColumn();
    if (!run && !(to->IsColumn() || to->IsFoundation())) return false;
    if (!run && !from->IsWaste() && !from->IsColumn() && !from->IsFoundation()) return false;
    const std::size_t n = run ? static_cast<std::size_t>(step.CardCount) : 1;
    if (now.size() < n) return false;
    // The returning card must continue its old foundation: a 5 goes back only on a 4 of its suit.
    // This is tested before any card or face changes.
    if (from->IsFoundation() && !FitsOnFoundation(now.back(), Top(*from))) return false;
    // Must happen before the cards return. At this point the last card of the source column is the
    // one the step turned up; after MoveTop it would be a returned card.
    if (from->IsColumn() && step.PreCardIsBack && !back.empty()) {
        back.back().faceUp = false;
        if (turnedDown) *turnedDown = true;
    }
    MoveTop(now, back, n, true);
    return true;
}

// Empty columns and face-up tops are skipped, so a second call in a row turns nothing and returns
// 0.
int TableModel::TurnUpColumns() {
    int turned = 0;
    for (auto& column : columns) {
        if (column.empty() || column.back().faceUp) continue;
        column.back().faceUp = true;
        ++turned;
    }
    return turned;
}

bool TableModel::IsWon() const {
    // Only the sizes are compared; suits and order are not looked at.
    for (const auto& f : foundations)
        if (f.size() != 13) return false;
    return true;
}

std::size_t TableModel::CardCount() const {
    std::size_t n = stock.size() + waste.size();
    for (const auto& c : columns) n += c.size();
    for (const auto& f : foundations) n += f.size();
    return n;
}

bool TableModel::IsFullDeck() const {
    // With exactly 52 cards, finding no invalid card and no duplicate is enough to prove that none
    // is missing.
    if (CardCount() != 52) return false;
    std::bitset<52> seen;
    // One bit set is shared by all calls, so a card that lies in two different piles is caught as
    // well. Suit 3, number 13 gives the highest bit, 3 * 13 + 13 - 1 = 51.
    auto mark = [&seen](const std::vector<Card>& cards) {
        for (const Card& c : cards) {
            const int suit = static_cast<int>(c.suit);
            if (suit < 0 || suit > 3 || c.number < 1 || c.number > 13) return false;
            const auto bit = static_cast<std::size_t>(suit * 13 + c.number - 1);
            if (seen.test(bit)) return false;
            seen.set(bit);
        }
        return true;
    };
    if (!mark(stock) || !mark(waste)) return false;
    for (const auto& c : columns)
        if (!mark(c)) return false;
    for (const auto& f : foundations)
        if (!mark(f)) return false;
    return true;
}

} // namespace table
