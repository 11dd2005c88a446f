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
    // The model says what the top is and where it goes; the node only follows.
    const auto& cards = Model().Cards(*table::Pile::FromCode(column));
    if (cards.empty() || !cards.back().faceUp) return;
    // A card turning up is collected once its face shows.
    if (card->IsBack()) return;
    if (cards.back() != CardOf(*card)) {
        engine::Log::Warning("GamePage: pile " + std::to_string(column) + " shows another top card than the model");
        return;
    }

    // The first foundation, in order, that takes it.
    int f = -1;
    for (int i = 0; i < 4 && f < 0; ++i)
        if (table::FitsOnFoundation(cards.back(), Model().Top(table::Pile::Foundation(i)))) f = i;
    if (f < 0) return;
    const bool underIsBack = column >= 0 && cards.size() >= 2 && !cards[cards.size() - 2].faceUp;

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
    step.PreCardIsBack = underIsBack;
    RecordStep(step);
    ScoreChange(table::MovePoints(Scoring(), *table::Pile::FromCode(column), table::Pile::Foundation(f)));
    PlaySound("collectcard");
    RefreshCollectionListsCollider(7 + f);
    if (column == -1) RefreshOpenListCollider();
    else CheckLastCard();
}

bool GamePage::CanAutoComplete() { return table::CanAutoComplete(Model()); }

void GamePage::CheckCanAutoCollect() {
    if (!washedCardsList.empty()) return;
    // A won table has nothing left to complete.
    const bool possible = !Model().IsWon() && CanAutoComplete();
    const float height = AutoCompleteHeight();
    if (possible && height <= kShownAbove) {
        if (btnAutoComplete) engine::Tweens::Complete(btnAutoComplete);
        SlideAutoComplete(kShownHeight);
    } else if (!possible && height > kShownAbove) {
        SlideAutoComplete(kHiddenHeight);
    }
}
