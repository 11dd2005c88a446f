// Automatic collection (a double tap on the table, the auto-complete button) and whether
// the auto-complete button is offered.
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
#include "table/AutoCollector.h"

#include "card/object/PokerCard.h"
#include "data/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "table/GamePage.h"
#include "table/model/Rules.h"
#include "table/model/Scoring.h"

namespace {
constexpr float kRoundDelay = 0.1f;
constexpr float kShownHeight = 63;
constexpr float kHiddenHeight = -63;
constexpr float kShownAbove = 50;  // anchored heights above this count as in view
} // namespace

void AutoCollector::OnBgDoubleClick() {
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    page_.tagForCheckCollection = true;
}

void AutoCollector::OnAutoCompleteRelease() {
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    page_.tagForCheckCollection = true;
}

void AutoCollector::CollectionRound() {
    if (checkCollectionDelay > 0) {
        checkCollectionDelay -= engine::Time::deltaTime;
        return;
    }
    page_.tagForCheckCollection = false;
    // Cards picked up since the collection started (the first round comes 0.1 s after
    // the start, with input still open) go back first: with a run in the hand, the
    // card under it would be turned up as if uncovered.
    page_.CheckEffectSetFalse();
    page_.CancelSelectCardList(true);
    const size_t before = page_.StepActions->size();
    page_.SetMaskForDealCard(true);
    for (int pile : {-1, 0, 1, 2, 3, 4, 5, 6}) CheckCollectCard(pile);
    page_.SetMaskForDealCard(false);
    checkCollectionDelay = kRoundDelay;
    if (page_.StepActions->size() > before) {
        page_.tagForCheckCollection = true;
        page_.SetMaskForDealCard(true);
        page_.CheckIsWin();
    }
}

void AutoCollector::CheckCollectCard(int column) {
    std::vector<PokerCard*>* pile = column == -1 ? &page_.OpenCardsList
                                    : column >= 0 && column <= 6 ? &page_.DealCardsTotalList[column]
                                                                 : nullptr;
    if (!pile || pile->empty()) return;
    PokerCard* card = pile->back();
    // The model says what the top is and where it goes; the node only follows.
    const auto& cards = page_.Model().Cards(*table::Pile::FromCode(column));
    if (cards.empty() || !cards.back().faceUp) return;
    // A card turning up is collected once its face shows.
    if (card->IsBack()) return;
    if (cards.back() != GamePage::CardOf(*card)) {
        engine::Log::Warning("GamePage: pile " + std::to_string(column) + " shows another top card than the model");
        return;
    }

    // The first foundation, in order, that takes it.
    int f = -1;
    for (int i = 0; i < 4 && f < 0; ++i)
        if (table::FitsOnFoundation(cards.back(), page_.Model().Top(table::Pile::Foundation(i)))) f = i;
    if (f < 0) return;
    const bool underIsBack = column >= 0 && cards.size() >= 2 && !cards[cards.size() - 2].faceUp;

    auto& foundation = page_.CollectionCardsTotalList[f];
    const int depth = card->CardNumber == 1 ? 5 : 5 * static_cast<int>(foundation.size()) + 5;
    // A card still landing or turning from its last move ends that first: its end would
    // otherwise put it back where it came from.
    engine::Tweens::Complete(card->mTransform);
    card->SetCurrentDepth(GamePage::LiftDepth);
    card->SetISSelectedScale(GamePage::CollectFaceScale);
    card->CardColumn = 7 + f;
    card->SetParent(page_.selectTransform);
    card->MoveTo(page_.EndPositionGet(f), depth, GamePage::MoveTime, 0, true);
    foundation.push_back(card);
    pile->pop_back();

    StepAction step;
    step.From = column;
    step.To = 7 + f;
    step.CardCount = 1;
    step.PreCardIsBack = underIsBack;
    page_.RecordStep(step);
    page_.ScoreChange(table::MovePoints(GamePage::Scoring(), *table::Pile::FromCode(column), table::Pile::Foundation(f)));
    page_.PlaySound("collectcard");
    page_.RefreshCollectionListsCollider(7 + f);
    if (column == -1) page_.RefreshOpenListCollider();
    else page_.CheckLastCard();
}

void AutoCollector::CheckCanAutoCollect() {
    if (!page_.washedCardsList.empty()) return;
    // A won table has nothing left to complete.
    const bool possible = !page_.Model().IsWon() && page_.CanAutoComplete();
    const float height = page_.AutoCompleteHeight();
    if (possible && height <= kShownAbove) {
        if (page_.btnAutoComplete) engine::Tweens::Complete(page_.btnAutoComplete);
        page_.SlideAutoComplete(kShownHeight);
    } else if (!possible && height > kShownAbove) {
        page_.SlideAutoComplete(kHiddenHeight);
    }
}
