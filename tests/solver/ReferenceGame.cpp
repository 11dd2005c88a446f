/*
 * Keeps a card table as vectors whose last element is the top card, and steps it one solver move
 * at a time. A table starts from a deal or a position; Apply then judges each step against the
 * piles the earlier steps left, so steps must come in playing order. A pile move gathers the
 * face-up run, lets the target decide how much of it goes, and ends by turning up whatever card
 * was uncovered. A draw that empties the stock also runs the move search, which changes nothing.
 * ToPosition, Layout and Top only read the piles.
 */
#include "ReferenceGame.h"

#include "solver/Card.h"

namespace reference {

// Zero or less is stored as -1, which Apply takes as unlimited. A positive count includes the pass
// under way, so 3 allows two recycles.
Game::Game(const solver::Deal& deal, int draw, int passes) : draw_(draw), flipCardCount_(passes > 0 ? passes : -1) {
    for (int k = 0; k < 52; ++k) {
        const int id = deal.cards[k];
        stock_.push_back({solver::NumberOf(id), solver::SuitOf(id), true});
    }
    // Cards leave the back of the stock row by row: cards[51] lands face up on column 0, cards[50]
    // to cards[45] face down on columns 1 to 6. The last 24 stay, with cards[23] drawn first.
    for (int r = 0; r < 7; ++r) {
        for (int c = r; c < 7; ++c) {
            Card card = stock_.back();
            stock_.pop_back();
            card.back = c != r;
            columns_[c].push_back(card);
        }
    }
}

Game::Game(const solver::Position& position) : draw_(position.draw), flipCardCount_(position.passes) {
    auto card = [](int id, bool back) { return Card{solver::NumberOf(id), solver::SuitOf(id), back}; };
    for (uint8_t id : position.stock) stock_.push_back(card(id, true));
    for (uint8_t id : position.waste) waste_.push_back(card(id, false));
    for (int c = 0; c < 7; ++c)
        for (int i = 0; i < position.columns[c].cards.size; ++i)
            columns_[c].push_back(card(position.columns[c].cards.card[i], i < position.columns[c].faceDown));
    for (int f = 0; f < 4; ++f)
        for (uint8_t id : position.foundations[f]) foundations_[f].push_back(card(id, false));
    // A position may end a column with a face-down card; the rest of the code expects column tops
    // to be face up.
    TurnUpColumns();
}

solver::Position Game::ToPosition() const {
    solver::Position p;
    p.draw = draw_;
    p.passes = flipCardCount_;
    auto id = [](const Card& c) { return solver::MakeCard(c.suit, c.number); };
    for (const Card& c : stock_) p.stock.Push(id(c));
    for (const Card& c : waste_) p.waste.Push(id(c));
    for (int c = 0; c < 7; ++c)
        for (const Card& card : columns_[c]) {
            p.columns[c].cards.Push(id(card));
            // Only a count of face-down cards is kept, so this relies on them lying below the
            // face-up ones.
            p.columns[c].faceDown = static_cast<uint8_t>(p.columns[c].faceDown + card.back);
        }
    for (int f = 0; f < 4; ++f)
        for (const Card& c : foundations_[f]) p.foundations[f].Push(id(c));
    return p;
}

int Game::FoundationCards() const {
    int n = 0;
    for (const auto& f : foundations_) n += static_cast<int>(f.size());
    return n;
}

const Card* Game::Top(int code) const {
    // The cast lets a const method share Pile's code table; the pile is only read.
    const std::vector<Card>* pile = const_cast<Game*>(this)->Pile(code);
    return pile && !pile->empty() ? &pile->back() : nullptr;
}

void Game::Layout(solver::TableColumn (&columns)[7], uint8_t (&found)[4]) const {
    for (int c = 0; c < 7; ++c) {
        columns[c].size = static_cast<uint8_t>(columns_[c].size());
        columns[c].down = 0;
        for (size_t p = 0; p < columns_[c].size(); ++p) {
            const Card& card = columns_[c][p];
            columns[c].card[p] = static_cast<uint8_t>(solver::MakeCard(card.suit, card.number));
            columns[c].down = static_cast<uint8_t>(columns[c].down + card.back);
        }
    }
    for (int f = 0; f < 4; ++f) found[f] = 0;
    // The result is indexed by suit, not by slot: hearts built up to five in slot 0 give found[1]
    // = 5.
    for (const auto& pile : foundations_)
        if (!pile.empty()) found[pile.back().suit] = static_cast<uint8_t>(pile.back().number);
}

// The stock has no code here, so a code such as -2 yields null, which Apply reports as bad piles.
std::vector<Card>* Game::Pile(int code) {
    if (code == -1) return &waste_;
    if (code >= 0 && code <= 6) return &columns_[code];
    if (code >= 7 && code <= 10) return &foundations_[code - 7];
    return nullptr;
}

// True when both cards could belong to one alternating run: an even gap in number needs equal
// colours, an odd gap different ones. A black 8 agrees with a red 7 and with a black 6.
bool Game::CheckCardsSuit(const Card& one, const Card& two) {
    if (one.number % 2 == two.number % 2) return one.Colour() == two.Colour();
    return one.Colour() != two.Colour();
}

void Game::TurnUpColumns() {
    for (auto& column : columns_)
        if (!column.empty() && column.back().back) column.back().back = false;
}

bool Game::CardCanMove(const Card& card) const {
    for (const auto& column : columns_) {
        if (!column.empty() && column.back().number == card.number + 1 && column.back().Colour() != card.Colour())
            return true;
        if (column.empty() && card.number == 13) return true;
    }
    for (const auto& f : foundations_) {
        if (f.empty() && card.number == 1) return true;
        if (!f.empty() && f.back().suit == card.suit && f.back().number == card.number - 1) return true;
    }
    return false;
}

// The silent search the game runs after the last stock card is drawn.
bool Game::SearchFindsMove() const {
    auto foundationTakes = [&](const Card& card) {
        for (const auto& f : foundations_) {
            if (!f.empty() && f.back().suit == card.suit && f.back().number == card.number - 1) return true;
            if (f.empty() && card.number == 1) return true;
        }
        return false;
    };
    for (const auto& column : columns_)
        if (!column.empty() && foundationTakes(column.back())) return true;
    // Between columns only a whole face-up run counts, judged by its lowest-lying card; moving
    // just part of a run is not seen as a move.
    for (int d = 0; d < 7; ++d) {
        const auto& target = columns_[d];
        for (int s = 0; s < 7; ++s) {
            const auto& source = columns_[s];
            if (s == d || source.empty()) continue;
            if (!target.empty()) {
                const Card& t = target.back();
                if (!CheckCardsSuit(t, source.back())) continue;
                for (size_t i = 0; i < source.size(); ++i) {
                    const Card& c = source[i];
                    if (!c.back && c.number == t.number - 1 && c.Colour() != t.Colour() && (i == 0 || source[i - 1].back))
                        return true;
                    if (!c.back) break;
                }
            } else {
                // Starting at 1 skips a King already at the bottom of its column, since moving it
                // to another empty column uncovers nothing.
                for (size_t i = 1; i < source.size(); ++i)
                    if (!source[i].back && source[i].number == 13) return true;
            }
        }
    }
    if (waste_.empty()) return !stock_.empty();
    const Card& w = waste_.back();
    if (foundationTakes(w)) return true;
    for (const auto& column : columns_) {
        if (!column.empty() && column.back().number == w.number + 1 && column.back().Colour() != w.Colour()) return true;
        if (column.empty() && w.number == 13) return true;
    }
    // With another pass left, buried waste cards count too, but only those that would come to the
    // top, judged against the table as it is now.
    if (flipCardCount_ != 1) {
        std::vector<size_t> candidates;
        const size_t n = waste_.size();
        if (draw_ == 1) {
            for (size_t i = 0; i + 1 < n; ++i) candidates.push_back(i);
        } else {
            // A recycle brings waste_[0] back first, so draws of three show indices 2, 5, 8 and so
            // on, then the last card. For n = 8 that gives 2, 5, 7; the 7 is dropped because it is
            // the waste top, already tested above.
            for (size_t i = 0; i < n / 3; ++i) candidates.push_back(3 * i + 2);
            if (n % 3 != 0) candidates.push_back(n - 1);
            if (!candidates.empty()) candidates.pop_back(); // the last one is not tested
        }
        for (size_t i : candidates)
            if (CardCanMove(waste_[i])) return true;
    }
    return false;
}

// The held cards alternate in colour, so checking the front one settles the colour for the whole
// run; the loop then needs only a card one below the target.
bool Game::Fits(const Card& top, const std::vector<Card>& held) const {
    if (!CheckCardsSuit(top, held.front())) return false;
    for (const Card& c : held)
        if (c.number == top.number - 1) return true;
    return false;
}

std::string Game::Apply(const solver::SolutionMove& move) {
    using solver::MoveKind;
    if (move.kind == MoveKind::Draw) {
        if (stock_.empty()) return "draw from an empty stock";
        const int n = std::min<int>(draw_, static_cast<int>(stock_.size()));
        // The last draw may be short: with two cards left in draw three, the count must be 2.
        if (move.count != n) return "draw count " + std::to_string(move.count) + ", the stock turns " + std::to_string(n);
        for (int i = 0; i < n; ++i) {
            Card c = stock_.back();
            stock_.pop_back();
            c.back = false;
            waste_.push_back(c);
        }
        // The cards have already been turned when this reason is returned; the other refusals
        // leave the table unchanged.
        if (stock_.empty() && !SearchFindsMove()) return "the last draw leaves no move the game's search sees";
        return "";
    }
    if (move.kind == MoveKind::Recycle) {
        if (!stock_.empty()) return "recycle while the stock holds cards";
        if (waste_.empty()) return "recycle of an empty waste";
        if (!(flipCardCount_ == -1 || flipCardCount_ > 1)) return "no pass left";
        // Popping the waste onto the stock reverses it, so the next pass shows the cards in the
        // same order.
        while (!waste_.empty()) {
            Card c = waste_.back();
            waste_.pop_back();
            c.back = true;
            stock_.push_back(c);
        }
        // The count stops at 1, the last pass, and -1 stays as it is.
        if (flipCardCount_ > 1) --flipCardCount_;
        return "";
    }

    std::vector<Card>* from = Pile(move.from);
    std::vector<Card>* to = Pile(move.to);
    if (!from || !to || from == to) return "bad piles";
    if (from->empty()) return "source pile empty";
    // What a press picks up.
    std::vector<Card> held;
    if (move.from <= 6 && move.from >= 0) {
        size_t first = from->size();
        while (first > 0 && !(*from)[first - 1].back) --first;
        held.assign(from->begin() + static_cast<std::ptrdiff_t>(first), from->end());
    } else {
        held.push_back(from->back());
    }
    if (held.empty()) return "nothing face up to pick up";

    size_t moved = 0;
    if (move.to <= 6) {
        if (to->empty()) {
            if (held.front().number != 13) return "only a King onto an empty column";
            moved = held.size();
        } else {
            const Card& top = to->back();
            if (!Fits(top, held)) return "does not fit the column";
            size_t a = 0;
            // With a black 8 as target and red 9, black 8, red 7 held, a becomes 2 and one card
            // moves.
            for (size_t i = 0; i < held.size(); ++i)
                if (held[i].number == top.number - 1) a = i;
            moved = held.size() - a;
        }
    } else {
        // A foundation takes only the top card of the run, and an empty one takes an ace of any
        // suit.
        const Card& c = held.back();
        const bool ok = to->empty() ? c.number == 1 : to->back().suit == c.suit && to->back().number == c.number - 1;
        if (!ok) return "does not fit the foundation";
        moved = 1;
    }
    // The move's count is only compared; the number of cards moved comes from the rules above.
    if (static_cast<int>(moved) != move.count)
        return "the game would move " + std::to_string(moved) + " cards, not " + std::to_string(move.count);
    // The copy must come before the resize, and needs two distinct piles, because a vector may not
    // insert a range of its own elements.
    to->insert(to->end(), from->end() - static_cast<std::ptrdiff_t>(moved), from->end());
    from->resize(from->size() - moved);
    TurnUpColumns();
    return "";
}

} // namespace reference
