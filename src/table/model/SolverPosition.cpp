/*
 * Converts between the game's table and the solver's position, and replays solver moves under the
 * game's rules. Going to the solver, each pile is copied with a check of its cards and faces, then
 * the whole position is checked. Going back, a move first becomes a journal step, which is then
 * applied to the table, and a whole line repeats this until a move is refused or the moves run
 * out. Problems are reported as text, and in the replay functions an empty string means success.
 */
#include "table/model/SolverPosition.h"

#include <algorithm>

#include "solver/Card.h"
#include "table/model/MoveSearch.h"
#include "table/model/Rules.h"

namespace table {
namespace {

bool ValidCard(const Card& card) {
    const int suit = static_cast<int>(card.suit);
    return suit >= 0 && suit <= 3 && card.number >= 1 && card.number <= 13;
}

int IdOf(const Card& card) { return solver::MakeCard(static_cast<int>(card.suit), card.number); }

Card CardOfId(int id, bool faceUp) { return {static_cast<Suit>(solver::SuitOf(id)), solver::NumberOf(id), faceUp}; }

std::string PileName(Pile pile) {
    switch (pile.kind) {
    case Pile::Kind::Stock: return "the stock";
    case Pile::Kind::Waste: return "the waste";
    case Pile::Kind::Column: return "column " + std::to_string(pile.index);
    case Pile::Kind::Foundation: return "foundation " + std::to_string(pile.index);
    }
    return "?";
}

// Copies a pile whose every card must show `faceUp`.
bool CopyPile(const std::vector<Card>& cards, Pile pile, bool faceUp, solver::CardList& out, std::string& error) {
    // Cards are pushed bottom first onto whatever the list already holds, which lets a column be
    // copied in two calls. On failure the cards pushed so far stay in the list.
    for (const Card& card : cards) {
        if (!ValidCard(card)) {
            error = PileName(pile) + " holds a card that is none (suit " + std::to_string(static_cast<int>(card.suit)) +
                    ", number " + std::to_string(card.number) + ")";
            return false;
        }
        // The face is tested after the card itself, because the message needs a valid id to name
        // the card.
        if (card.faceUp != faceUp) {
            error = PileName(pile) + " holds " + solver::ShortCardText(IdOf(card)) + (faceUp ? " face down" : " face up");
            return false;
        }
        if (!out.Push(IdOf(card))) {
            error = PileName(pile) + " holds more than " + std::to_string(solver::CardList::kCapacity) + " cards";
            return false;
        }
    }
    return true;
}

} // namespace

// An early return leaves ok false and the position filled only up to the pile that failed, so the
// position may be used only when ok is true.
TablePosition PositionOf(const TableModel& table, DrawMode draw, int passes) {
    TablePosition out;
    solver::Position& p = out.position;
    p.draw = draw == DrawMode::Three ? 3 : 1;
    p.passes = passes;
    if (!CopyPile(table.stock, Pile::Stock(), false, p.stock, out.error)) return out;
    if (!CopyPile(table.waste, Pile::Waste(), true, p.waste, out.error)) return out;
    for (int f = 0; f < Pile::Foundations; ++f)
        if (!CopyPile(table.foundations[static_cast<size_t>(f)], Pile::Foundation(f), true, p.foundations[static_cast<size_t>(f)],
                      out.error))
            return out;
    for (int c = 0; c < Pile::Columns; ++c) {
        const auto& cards = table.columns[static_cast<size_t>(c)];
        // Counts the face-down cards at the bottom: down, down, up, up gives 2. A column with no
        // face-up card gives its full size, and the second copy below is then empty.
        size_t down = 0;
        while (down < cards.size() && !cards[down].faceUp) ++down;
        const std::span<const Card> all(cards);
        solver::PositionColumn& column = p.columns[static_cast<size_t>(c)];
        if (!CopyPile({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(down)}, Pile::Column(c), false, column.cards,
                      out.error))
            return out;
        // Everything above the first face-up card must be face up too.
        if (!CopyPile({all.begin() + static_cast<std::ptrdiff_t>(down), all.end()}, Pile::Column(c), true, column.cards,
                      out.error))
            return out;
        column.faceDown = static_cast<uint8_t>(down);
    }
    // The copies test one card at a time; what concerns the position as a whole is left to this
    // check, and its empty answer is what sets ok.
    out.error = solver::CheckPosition(p);
    out.ok = out.error.empty();
    return out;
}

// Faces are not stored per card in a position, so they come from the pile: stock down, waste and
// foundations up. In a column with faceDown 2, the cards at index 0 and 1 are down and the rest
// up.
TableModel TableOf(const solver::Position& p) {
    TableModel t;
    for (uint8_t id : p.stock) t.stock.push_back(CardOfId(id, false));
    for (uint8_t id : p.waste) t.waste.push_back(CardOfId(id, true));
    for (size_t f = 0; f < t.foundations.size(); ++f)
        for (uint8_t id : p.foundations[f]) t.foundations[f].push_back(CardOfId(id, true));
    for (size_t c = 0; c < t.columns.size(); ++c) {
        const solver::PositionColumn& column = p.columns[c];
        for (int i = 0; i < column.cards.size; ++i)
            t.columns[c].push_back(CardOfId(column.cards.card[static_cast<size_t>(i)], i >= column.faceDown));
    }
    return t;
}

std::optional<StepAction> StepOfMove(const TableModel& table, DrawMode draw, int passes, const solver::SolutionMove& move,
                                     std::string* why) {
    // The reason is optional for the caller, so the text is stored only when a target was given.
    auto refuse = [why](std::string text) -> std::optional<StepAction> {
        if (why) *why = std::move(text);
        return std::nullopt;
    };
    StepAction step;
    switch (move.kind) {
    case solver::MoveKind::Draw: {
        if (table.stock.empty()) return refuse("draw from an empty stock");
        // Draw three turns what is left when fewer than three remain: a stock of 2 gives n = 2,
        // and a move that says 3 is refused.
        const int n = draw == DrawMode::Three ? std::min<int>(3, static_cast<int>(table.stock.size())) : 1;
        if (move.count != n) return refuse("the stock turns " + std::to_string(n) + " cards, not " + std::to_string(move.count));
        step.From = -2;
        step.To = -1;
        step.CardCount = n;
        return step;
    }
    case solver::MoveKind::Recycle:
        // The button stands where the stock lies: it is reached once the stock is empty,
        // and it is hidden on the last pass.
        if (!table.stock.empty()) return refuse("recycle while the stock holds cards");
        if (table.waste.empty()) return refuse("recycle of an empty waste");
        if (!RecycleOffered(passes)) return refuse("no pass left");
        // The flag marks a recycle; both codes name the stock, a pair that TableModel::Apply would
        // refuse without it.
        step.IsResetWashedList = true;
        step.From = -2;
        step.To = -2;
        step.CardCount = 0;
        return step;
    case solver::MoveKind::Move: break;
    }
    const auto from = Pile::FromCode(move.from);
    const auto to = Pile::FromCode(move.to);
    // The null tests come first, so the piles are read only when both codes were understood. The
    // stock is no source here, since taking from it is a draw, and only columns and foundations
    // are targets.
    if (!from || !to || from->IsStock() || (!to->IsColumn() && !to->IsFoundation()) || *from == *to)
        return refuse("no such move " + move.Text());
    const std::vector<Card>& source = table.Cards(*from);
    const size_t n = PickUpCount(*from, source);
    // Past this line the held run has at least one card, which held.back() needs for a foundation
    // drop.
    if (n == 0) return refuse("nothing to pick up on " + PileName(*from));
    // The run is a view into the source pile, not a copy, and stays good because the table is not
    // changed here.
    const std::span<const Card> held(source.data() + (source.size() - n), n);
    size_t moved = 0;
    if (to->IsColumn()) {
        const ColumnDrop drop = DropOnColumn(held, *from, to->index, table.Top(*to));
        if (drop.kind != ColumnDrop::Kind::Moves) return refuse(PileName(*to) + " does not take the cards");
        // The run from drop.first to its end moves: 4 held cards with first = 2 move 2.
        moved = n - drop.first;
    } else {
        if (!DropOnFoundation(held.back(), *from, to->index, table.Top(*to)))
            return refuse(PileName(*to) + " does not take the card");
        moved = 1;
    }
    // The drop rule alone decides how many cards move. A solver move with another count would
    // leave a different table, so it is refused even when its piles are right.
    if (static_cast<int>(moved) != move.count)
        return refuse("the game would move " + std::to_string(moved) + " cards, not " + std::to_string(move.count));
    step.From = move.from;
    step.To = move.to;
    step.CardCount = static_cast<int>(moved);
    // The card left on top of the source column is face down until the move turns it up.
    if (from->IsColumn() && source.size() > moved) step.PreCardIsBack = !source[source.size() - moved - 1].faceUp;
    return step;
}

// The step is worked out in full before the table is touched, and the pass is used up only after
// the step was applied. A refusal at either point therefore leaves both table and passes as they
// were.
std::string MakeMove(TableModel& table, DrawMode draw, int& passes, const solver::SolutionMove& move) {
    std::string why;
    const auto step = StepOfMove(table, draw, passes, move, &why);
    if (!step) return why;
    if (!table.Apply(*step, draw)) return "the table model does not take the step " + step->ToString();
    if (step->IsResetWashedList) passes = PassesAfterRecycle(passes);
    return "";
}

// Table and passes are taken by value, so the replay works on its own copies. Moves are numbered
// from 1 in the message, and an empty line succeeds only on a table that is already won.
std::string PlayLineOnTable(TableModel table, DrawMode draw, int passes, std::span<const solver::SolutionMove> line) {
    for (size_t i = 0; i < line.size(); ++i) {
        const std::string why = MakeMove(table, draw, passes, line[i]);
        if (!why.empty()) return "move " + std::to_string(i + 1) + " " + line[i].Text() + ": " + why;
    }
    if (!table.IsWon()) return "the line ends before every card is on a foundation";
    return "";
}

bool LineWinsOnTable(const solver::Position& position, const std::vector<solver::SolutionMove>& line) {
    // A draw value other than 3 is played as draw one.
    return PlayLineOnTable(TableOf(position), position.draw == 3 ? DrawMode::Three : DrawMode::One, position.passes, line)
        .empty();
}

} // namespace table
