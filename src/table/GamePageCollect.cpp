// Automatic collection (a double tap on the table, the auto-complete button) and the
// look-ahead that decides whether the auto-complete button is offered.
//
// The collection runs in rounds from the frame update while tagForCheckCollection is set:
//
//   | checkCollectionDelay | this frame                                                   |
//   |----------------------|--------------------------------------------------------------|
//   | above 0              | counts down by the frame time, nothing else                  |
//   | 0 or less            | one round: the waste top, then columns 0..6, each onto the   |
//   |                      | first foundation that takes it; delay back to 0.1 s; a round |
//   |                      | that moved a card keeps the flag and the input mask on and    |
//   |                      | runs the win test, one that moved nothing ends the collection |
//
// A second start while one runs only sets the flag again: rounds stay 0.1 s apart.
#include <array>

#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "table/GamePage.h"

namespace {
constexpr float kRoundDelay = 0.1f;
constexpr float kShownHeight = 63;
constexpr float kHiddenHeight = -63;
constexpr float kShownAbove = 50;  // anchored heights above this count as in view
} // namespace

void GamePage::OnBgDoubleClick() {
    CheckEffectSetFalse();
    CancelSelectCardList(true);
    tagForCheckCollection = true;
}

void GamePage::OnAutoCompleteRelease() {
    CheckEffectSetFalse();
    CancelSelectCardList(true);
    tagForCheckCollection = true;
}

void GamePage::CollectionRound() {
    if (checkCollectionDelay > 0) {
        checkCollectionDelay -= engine::Time::deltaTime;
        return;
    }
    tagForCheckCollection = false;
    // Cards picked up since the collection started (the first round comes 0.1 s after
    // the start, with input still open) go back first: with a run in the hand, the
    // card under it would be turned up as if uncovered.
    CheckEffectSetFalse();
    CancelSelectCardList(true);
    const size_t before = StepActions->size();
    SetMaskForDealCard(true);
    for (int pile : {-1, 0, 1, 2, 3, 4, 5, 6}) CheckCollectCard(pile);
    SetMaskForDealCard(false);
    checkCollectionDelay = kRoundDelay;
    if (StepActions->size() > before) {
        tagForCheckCollection = true;
        SetMaskForDealCard(true);
        CheckIsWin();
    }
}

void GamePage::CheckCollectCard(int column) {
    std::vector<PokerCard*>* pile = column == -1 ? &OpenCardsList
                                    : column >= 0 && column <= 6 ? &DealCardsTotalList[column]
                                                                 : nullptr;
    if (!pile || pile->empty()) return;
    PokerCard* card = pile->back();
    if (card->IsBack()) return;

    int f = -1;
    for (int i = 0; i < 4 && f < 0; ++i) {
        const auto& foundation = CollectionCardsTotalList[i];
        if (card->CardNumber == 1 ? foundation.empty()
                                  : !foundation.empty() && foundation.back()->CardSuit == card->CardSuit &&
                                        foundation.back()->CardNumber == card->CardNumber - 1)
            f = i;
    }
    if (f < 0) return;

    auto& foundation = CollectionCardsTotalList[f];
    const int depth = card->CardNumber == 1 ? 5 : 5 * static_cast<int>(foundation.size()) + 5;
    // A card still landing or turning from its last move ends that first: its end would
    // otherwise put it back where it came from.
    engine::Tweens::Complete(card->mTransform);
    card->SetCurrentDepth(LiftDepth);
    card->SetISSelectedScale(CollectFaceScale);
    card->CardColumn = 7 + f;
    card->SetParent(selectTransform);
    card->MoveTo(EndPositionGet(f), depth, MoveTime, 0, true);
    foundation.push_back(card);
    pile->pop_back();

    StepAction step;
    step.From = column;
    step.To = 7 + f;
    step.CardCount = 1;
    step.PreCardIsBack = column >= 0 && !pile->empty() && pile->back()->IsBack();
    RecordStep(step);
    const int scoreMode = GameData::Instance().scoreMode;
    ScoreChange(scoreMode == 2 ? 10 : scoreMode == 3 ? 5 : 0);
    PlaySound("collectcard");
    RefreshCollectionListsCollider(7 + f);
    if (column == -1) RefreshOpenListCollider();
    else CheckLastCard();
}

bool GamePage::CanAutoComplete() {
    // One slot per foundation: its suit and top number, -1 while empty.
    auto& slots = PokerCardsForRestartForCheckAuto;
    if (slots.size() != 4) slots.assign(4, PokerCardsForRestart{});
    for (int f = 0; f < 4; ++f) {
        const auto& foundation = CollectionCardsTotalList[f];
        slots[f].CardNumber = foundation.empty() ? -1 : foundation.back()->CardNumber;
        slots[f].CardSuit = foundation.empty() ? Suit::Spade : static_cast<Suit>(foundation.back()->CardSuit);
    }
    auto offer = [&slots](const PokerCard* card) {
        for (auto& slot : slots) {
            if (slot.CardNumber == -1) {
                if (card->CardNumber != 1) continue;
                slot.CardSuit = static_cast<Suit>(card->CardSuit);
                slot.CardNumber = 1;
                return true;
            }
            if (static_cast<int>(slot.CardSuit) == card->CardSuit && card->CardNumber == slot.CardNumber + 1) {
                ++slot.CardNumber;
                return true;
            }
        }
        return false;
    };
    // Positions of the next card to offer; face-down cards count by their face.
    int w = static_cast<int>(OpenCardsList.size()) - 1;
    std::array<int, 7> t{};
    for (int c = 0; c < 7; ++c) t[c] = static_cast<int>(DealCardsTotalList[c].size()) - 1;
    for (bool consumed = true; consumed;) {
        consumed = false;
        if (w >= 0 && offer(OpenCardsList[w])) {
            --w;
            consumed = true;
        }
        for (int c = 0; c < 7; ++c) {
            if (t[c] >= 0 && offer(DealCardsTotalList[c][t[c]])) {
                --t[c];
                consumed = true;
            }
        }
    }
    for (const auto& slot : slots)
        if (slot.CardNumber != 13) return false;
    return true;
}

void GamePage::CheckCanAutoCollect() {
    if (!washedCardsList.empty()) return;
    const bool possible = CanAutoComplete();
    const float height = AutoCompleteHeight();
    if (possible && height <= kShownAbove) {
        if (btnAutoComplete) engine::Tweens::Complete(btnAutoComplete);
        SlideAutoComplete(kShownHeight);
    } else if (!possible && height > kShownAbove) {
        SlideAutoComplete(kHiddenHeight);
    }
}
