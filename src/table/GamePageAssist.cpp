// The assists of the table: the move search, and the places where the automatic
// collection, the hint display, undo and the saved game plug in.
#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "table/GamePage.h"

using Kind = HintMove::Kind;

// --- move search ------------------------------------------------------------------------------------

bool GamePage::CheckCardCanMove(PokerCard* tempCard) {
    // Tests the card on its own: it must be one lower and of the other colour than a column's top,
    // or one higher in the same suit than a foundation's top. Whether the card can be reached is
    // not checked, so SearchMove passes in only cards that drawing or recycling would bring up.
    if (!tempCard) return false;
    for (const auto& column : DealCardsTotalList) {
        if (column.empty()) {
            if (tempCard->CardNumber == 13) return true;
        } else if (column.back()->CardNumber == tempCard->CardNumber + 1 &&
                   column.back()->CardColor != tempCard->CardColor) {
            return true;
        }
    }
    for (const auto& foundation : CollectionCardsTotalList) {
        if (foundation.empty()) {
            if (tempCard->CardNumber == 1) return true;
        } else if (foundation.back()->CardSuit == tempCard->CardSuit &&
                   foundation.back()->CardNumber == tempCard->CardNumber - 1) {
            return true;
        }
    }
    return false;
}

// Returns the first move found, so the order of the steps is the order of preference. Source and
// target are pile codes: columns 0 to 6, foundations 7 to 10, the waste -1, the stock -2.
HintMove GamePage::SearchMove() const {
    // CheckCardCanMove is not const; it only compares cards, so calling it through this cast
    // changes nothing.
    auto* self = const_cast<GamePage*>(this);
    const GameData& gd = GameData::Instance();
    const bool drawThree = gd.cardMode == 3;

    // 1. A column top onto a foundation.
    for (int c = 0; c < 7; ++c) {
        const auto& column = DealCardsTotalList[c];
        if (column.empty()) continue;
        const PokerCard* top = column.back();
        for (int f = 0; f < 4; ++f) {
            const auto& foundation = CollectionCardsTotalList[f];
            if (!foundation.empty() && foundation.back()->CardSuit == top->CardSuit &&
                foundation.back()->CardNumber == top->CardNumber - 1)
                return {Kind::ColumnToFoundation, c, 7 + f};
            // The lowest-numbered empty foundation is taken: with 7 and 8 begun, an Ace gets
            // target 9.
            if (foundation.empty() && top->CardNumber == 1) return {Kind::ColumnAceToEmptyFoundation, c, 7 + f};
        }
    }
    // 2. A whole face-up run onto another column; a King run onto an empty column.
    for (int d = 0; d < 7; ++d) {
        const auto& target = DealCardsTotalList[d];
        for (int s = 0; s < 7; ++s) {
            const auto& source = DealCardsTotalList[s];
            if (s == d || source.empty()) continue;
            if (!target.empty()) {
                const PokerCard* top = target.back();
                if (!CheckCardsSuit(*top, *source.back())) continue;
                for (size_t i = 0; i < source.size(); ++i) {
                    const PokerCard* card = source[i];
                    // The card must start its face-up run, at the column's bottom or right above a
                    // face-down card. With 9, 8, 7 face up, the 9 may go onto a 10, but the 8 is
                    // not offered to another 9: splitting a run would let hints move cards to and
                    // fro.
                    if (!card->IsBack() && card->CardNumber == top->CardNumber - 1 && card->CardColor != top->CardColor &&
                        (i == 0 || source[i - 1]->IsBack()))
                        return {Kind::ColumnToColumn, s, d};
                }
            } else {
                // Starts at 1 because a King already at the bottom of its column would only leave
                // another column empty in exchange.
                for (size_t i = 1; i < source.size(); ++i)
                    if (!source[i]->IsBack() && source[i]->CardNumber == 13) return {Kind::KingToEmptyColumn, s, d};
            }
        }
    }
    // 3. The waste top onto a foundation (an empty waste: draw, when the stock has cards).
    if (OpenCardsList.empty()) {
        // Returned without looking at what the stock holds. With both lists empty the search falls
        // through the later steps, which then have no candidates.
        if (!washedCardsList.empty()) return {Kind::Draw, -2, -1};
    } else {
        const PokerCard* w = OpenCardsList.back();
        for (int f = 0; f < 4; ++f) {
            const auto& foundation = CollectionCardsTotalList[f];
            if (!foundation.empty() && foundation.back()->CardSuit == w->CardSuit &&
                foundation.back()->CardNumber == w->CardNumber - 1)
                return {Kind::WasteToFoundation, -1, 7 + f};
            if (foundation.empty() && w->CardNumber == 1) return {Kind::WasteAceToEmptyFoundation, -1, 7 + f};
        }
        // 4. The waste top onto a column.
        for (int c = 0; c < 7; ++c) {
            const auto& column = DealCardsTotalList[c];
            if (!column.empty()) {
                // For example a black 8 on a red 9. Columns are tried from 0, so a King takes the
                // first empty one.
                if (column.back()->CardNumber == w->CardNumber + 1 && column.back()->CardColor != w->CardColor)
                    return {Kind::WasteToColumn, -1, c};
            } else if (w->CardNumber == 13) {
                return {Kind::WasteKingToEmptyColumn, -1, c};
            }
        }
    }
    // 5. A card that drawing or recycling would bring into play.
    const HintMove draw{Kind::Draw, -2, -1};
    auto anyMoves = [&](const std::vector<PokerCard*>& candidates, bool skipLast) {
        // skipLast leaves out a card that an earlier step has already tested. The empty check
        // matters because size() - 1 would wrap round to a huge count.
        const size_t count = skipLast && !candidates.empty() ? candidates.size() - 1 : candidates.size();
        for (size_t i = 0; i < count; ++i)
            if (self->CheckCardCanMove(candidates[i])) return true;
        return false;
    };
    // Every third card of a sequence dealt three at a time, then its last card.
    auto everyThird = [](const std::vector<PokerCard*>& sequence) {
        std::vector<PokerCard*> out;
        const size_t k = sequence.size();
        // With 8 cards this picks indices 2 and 5, and the leftover pair then adds index 7.
        for (size_t i = 0; i < k / 3; ++i) out.push_back(sequence[3 * i + 2]);
        if (k % 3 != 0) out.push_back(sequence.back());
        return out;
    };
    // A flipCardCount of 1 shuts out both searches that need the waste turned over, leaving just
    // the cards still in the stock.
    const bool passesLeft = gd.flipCardCount != 1;
    if (!OpenCardsList.empty() && passesLeft) {
        if (!drawThree) {
            // Drawing singly, every waste card comes up again after a recycle. The last one is the
            // waste top, which steps 3 and 4 have tried.
            if (anyMoves(OpenCardsList, true)) return draw;
        } else if (anyMoves(everyThird(OpenCardsList), true)) {
            return draw;
        }
    }
    if (!drawThree) {
        if (anyMoves(washedCardsList, false)) return draw;
    } else if (!washedCardsList.empty()) {
        const size_t m = washedCardsList.size();
        std::vector<PokerCard*> candidates;
        // The stock's top is its back, so each draw of three shows the third card from the end.
        // With 8 cards these are indices 5 and 2, and the last short draw ends on index 0.
        for (size_t i = 0; i < m / 3; ++i) candidates.push_back(washedCardsList[m - 3 * i - 3]);
        if (m % 3 != 0) candidates.push_back(washedCardsList.front());
        if (anyMoves(candidates, false)) return draw;
    }
    if (drawThree && passesLeft && !washedCardsList.empty()) {
        std::vector<PokerCard*> sequence(OpenCardsList.begin(), OpenCardsList.end());
        // Joins the waste, bottom first, to the stock, top first: the order in which the next pass
        // deals them. The groups of three can shift: with 5 waste and 6 stock cards, index 5 is
        // the present stock top, which this pass would bury. The last card is skipped, being the
        // stock's front, tested just above.
        sequence.insert(sequence.end(), washedCardsList.rbegin(), washedCardsList.rend());
        if (anyMoves(everyThird(sequence), true)) return draw;
    }
    return {};
}

void GamePage::OperateHint(bool showHint) {
    // Once a move is known the search is not repeated until haveCanMoveCards is cleared, as Hint
    // does before it calls this. With showHint false only the flag is set.
    if (haveCanMoveCards) return;
    const HintMove move = SearchMove();
    if (move.kind == Kind::None) return;
    haveCanMoveCards = true;
    if (showHint) ShowHint(move);
}

// --- hooks of the automatic collection, the hint display, undo and the saved game: empty for now ---

void GamePage::ShowHint(const HintMove&) {}
void GamePage::OnHintRelease() {}
void GamePage::Hint() {}
void GamePage::CheckEffectSetFalse() {}
void GamePage::OnBgDoubleClick() {}
void GamePage::OnAutoCompleteRelease() {}
void GamePage::CheckCollectCard(int) {}
void GamePage::CheckCanAutoCollect() {}
void GamePage::CollectionRound() {}
void GamePage::OnPopStepRelease() {}
void GamePage::GameDataSave() {}
void GamePage::GameDataGet() {}
